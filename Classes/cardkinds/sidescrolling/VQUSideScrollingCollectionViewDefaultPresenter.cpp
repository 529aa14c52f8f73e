/*
 * Keeps a table of presenter makers by class name and supplies the base behaviour of the
 * presenters made from it. Title, subtitle, item count and tap destination are read from the
 * card's content and fall back to empty values when it is missing. The log names, the cell
 * handling and the show and tap events have no default: reaching one of them here prints a message
 * and aborts.
 */
#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewDefaultPresenter.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/sidescrolling/VQFPeravoItemsSideScrollingCardContentDataSource.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "platform/foundation/ResetRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {
// Built on first use, so a registration made during static initialization finds it ready, and
// never destroyed, so it stays valid while the program exits.
std::map<std::string, VQUSideScrollingCollectionViewDefaultPresenter::Maker, std::less<>>& sideScrollingPresenterMakers() {
    static auto* table = new std::map<std::string, VQUSideScrollingCollectionViewDefaultPresenter::Maker, std::less<>>;
    return *table;
}

[[maybe_unused]] const bool kSideScrollingPresenterReset =
    platform::ResetRegistry::add(&VQUSideScrollingCollectionViewDefaultPresenter::resetForTesting);

// A member a presenter kind must supply was not: a programming error, never a data error.
[[noreturn]] void sideScrollingPresenterMustOverride(const char* message) {
    // Abort does not promise to flush streams, hence the explicit flush. As this function never
    // returns, the string members below need no return statement.
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
    std::abort();
}

constexpr const char* kOverrideProperty = "Subclass should override this property.";
constexpr const char* kOverrideFunction = "Subclass should override this function.";
constexpr const char* kOverrideFunctionUnstopped = "Subclass should override this function";
} // namespace

VQUSideScrollingCollectionViewDefaultPresenter::VQUSideScrollingCollectionViewDefaultPresenter(
    const ContentPtr& contentDataSource, const ControllerPtr& cardController, const ViewControllerPtr& presentingViewController)
    : contentDataSource_(contentDataSource), cardController_(cardController),
      presentingViewController_(presentingViewController) {}

void VQUSideScrollingCollectionViewDefaultPresenter::registerPresenterClass(const std::string& className, Maker maker) {
    // Registering a name again replaces its maker; an empty maker removes the name.
    if (maker)
        sideScrollingPresenterMakers()[className] = std::move(maker);
    else
        sideScrollingPresenterMakers().erase(className);
}

std::shared_ptr<VQUSideScrollingCollectionViewDefaultPresenter>
VQUSideScrollingCollectionViewDefaultPresenter::presenterWithClassName(const std::string& className,
                                                                       const ContentPtr& contentDataSource,
                                                                       const ControllerPtr& cardController,
                                                                       const ViewControllerPtr& presentingViewController) {
    // Uses find because operator[] would add an empty maker for each unknown name. Null tells the
    // caller that no such kind is registered.
    auto found = sideScrollingPresenterMakers().find(className);
    if (found == sideScrollingPresenterMakers().end()) return nullptr;
    return found->second(contentDataSource, cardController, presentingViewController);
}

// Afterwards every lookup gives null until the presenter kinds are registered again.
void VQUSideScrollingCollectionViewDefaultPresenter::resetForTesting() { sideScrollingPresenterMakers().clear(); }

std::string VQUSideScrollingCollectionViewDefaultPresenter::logEventBody() const {
    sideScrollingPresenterMustOverride(kOverrideProperty);
}

std::string VQUSideScrollingCollectionViewDefaultPresenter::logEventTitle() const {
    sideScrollingPresenterMustOverride(kOverrideProperty);
}

std::string VQUSideScrollingCollectionViewDefaultPresenter::logEventFooter() const {
    sideScrollingPresenterMustOverride(kOverrideProperty);
}

// No value of its own: only presenters with a view-all cell log it, and they supply it.
std::string VQUSideScrollingCollectionViewDefaultPresenter::logEventViewAll() const {
    sideScrollingPresenterMustOverride(kOverrideProperty);
}

void VQUSideScrollingCollectionViewDefaultPresenter::configureCardTitle(VQUCardTitleConfiguration& configuration) {
    auto content = contentDataSource();
    // Both texts are always set, to an empty string if need be, so nothing from an earlier use of
    // the configuration remains. The accessory type is touched only for a tappable title.
    configuration.setTitleText(content ? content->title().value_or("") : "");
    configuration.setSubtitleText(content ? content->subtitle().value_or("") : "");
    if (isCardTitleTappable()) configuration.setAccessoryType(1);
}

std::optional<std::string> VQUSideScrollingCollectionViewDefaultPresenter::showCompleteListDestinationString() const {
    auto content = contentDataSource();
    // No content and content without a tap destination give the same answer, none.
    if (!content || !content->tapDestination()) return std::nullopt;
    return content->tapDestination()->actionURLString();
}

// The row calls this for each cell it serves, so a kind with nothing to record still needs an
// override with an empty body.
void VQUSideScrollingCollectionViewDefaultPresenter::didShowCell(long) { sideScrollingPresenterMustOverride(kOverrideFunction); }

void VQUSideScrollingCollectionViewDefaultPresenter::didTapCell(long) { sideScrollingPresenterMustOverride(kOverrideFunction); }

// Called when a row receives a presenter it did not have before, ahead of any dequeue.
void VQUSideScrollingCollectionViewDefaultPresenter::registerCollectionViewCellClasses(platform::CollectionView&) {
    sideScrollingPresenterMustOverride(kOverrideFunctionUnstopped);
}

// A card without an item list shows no cells.
long VQUSideScrollingCollectionViewDefaultPresenter::numberOfItems() const {
    auto content = contentDataSource();
    // This count bounds the indexes the strip passes to the cell members: a total of 5 means 0 to
    // 4.
    return content && content->items() ? long(content->items()->totalCount()) : 0;
}

// The identifier must be one the same presenter registered in registerCollectionViewCellClasses,
// since the row dequeues with it directly.
std::string VQUSideScrollingCollectionViewDefaultPresenter::collectionViewCellReuseIdentifierForIndex(long) {
    sideScrollingPresenterMustOverride(kOverrideFunctionUnstopped);
}

// The row calls this only for a VQUInnerCardCollectionViewCell, after giving that cell its
// presenter.
void VQUSideScrollingCollectionViewDefaultPresenter::configureCollectionViewCell(long, platform::CollectionViewCell&) {
    sideScrollingPresenterMustOverride(kOverrideFunctionUnstopped);
}
