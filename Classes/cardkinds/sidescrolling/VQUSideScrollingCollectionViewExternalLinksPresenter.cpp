/*
 * Shows a card's external links as tiles and reacts to them. The constructor may move the
 * remembered link to the front, so this happens before the strip asks for its first tile. From
 * then on filling, showing and tapping a tile all go through linkAtIndex, which answers null for
 * whatever cannot be shown. A tap is logged and stored in the user defaults before the link is
 * opened, and the constructor of a later presenter reads it back under the same key.
 */
#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewExternalLinksPresenter.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/analytics/LifeTimeValueManager.h"
#include "Classes/cardkinds/sidescrolling/VQFPeravoItemsSideScrollingCardContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUExternalLinkSideScrollingCollectionViewCell.h"
#include "Classes/cardkinds/sidescrolling/VQUPeravoItemsSideScrollingCardController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/CollectionView.h"

namespace {

// Gives 0 when there is no manager, so events are still logged with a value. A link without an ID
// is looked up under an empty one.
std::int64_t linkStripLifetimeValue(const PeravoExternalLink& link, LifeTimeValueManager::LTVAction action) {
    auto manager = LifeTimeValueManager::sharedInstance();
    return manager ? manager->LTValue(LifeTimeValueManager::LTVType::pr, link.ID().value_or(""), action) : 0;
}

} // namespace

VQUSideScrollingCollectionViewExternalLinksPresenter::VQUSideScrollingCollectionViewExternalLinksPresenter(
    const ContentPtr& contentDataSource, const ControllerPtr& cardController, const ViewControllerPtr& presentingViewController)
    : VQUSideScrollingCollectionViewDefaultPresenter(contentDataSource, cardController, presentingViewController) {
    // Uses the constructor's argument, which is still held here. Without a card name, or on a card
    // that does not ask for the recent tap first, the order of the links is left alone.
    if (!contentDataSource || !contentDataSource->cardName() || !contentDataSource->recentTapFirst()) return;
    const auto remembered = platform::UserDefaults::standardUserDefaults().stringForKey(
        rememberedTapKey(contentDataSource->cardTypeString(), contentDataSource->cardName()));
    if (remembered) contentDataSource->promoteExternalLinkWithID(*remembered);
}

void VQUSideScrollingCollectionViewExternalLinksPresenter::install() {
    registerPresenterClass(kClassName, [](const ContentPtr& content, const ControllerPtr& card, const ViewControllerPtr& page) {
        return std::make_shared<VQUSideScrollingCollectionViewExternalLinksPresenter>(content, card, page);
    });
}

// Reading in the constructor and writing on a tap both go through this key, so changing its form
// loses the taps already stored. Type "links" with name "top" gives "links+top"; a missing or
// empty name gives just "links", without the plus sign.
std::string
VQUSideScrollingCollectionViewExternalLinksPresenter::rememberedTapKey(const std::optional<std::string>& cardTypeString,
                                                                       const std::optional<std::string>& cardName) {
    std::string key = cardTypeString.value_or("");
    if (cardName && !cardName->empty()) key += "+" + *cardName;
    return key;
}

void VQUSideScrollingCollectionViewExternalLinksPresenter::configureCardTitle(VQUCardTitleConfiguration& configuration) {
    VQUSideScrollingCollectionViewDefaultPresenter::configureCardTitle(configuration);
    configuration.setTitleFont(VQUIAppearanceFontColorClass::font(8, 6));
    auto content = contentDataSource();
    // Content that is gone is treated like content that wants the arrow, giving 2.
    configuration.setAccessoryType(!content || content->showTitleArrow() ? 2 : 0);
}

void VQUSideScrollingCollectionViewExternalLinksPresenter::showCompleteList() {
    auto content = contentDataSource();
    // A destination without an action URL counts as none, so the call ends without opening
    // anything.
    if (!content || !content->tapDestination() || !content->tapDestination()->actionURLString()) return;
    if (const auto& open = VQUCardPageHooks::current().openExternalLink) open(content->tapDestination(), {});
}

void VQUSideScrollingCollectionViewExternalLinksPresenter::registerCollectionViewCellClasses(platform::CollectionView& view) {
    view.registerCellFactory(kCellIdentifier, [](platform::Rect frame) {
        return std::make_shared<VQUExternalLinkSideScrollingCollectionViewCell>(frame);
    });
}

std::string VQUSideScrollingCollectionViewExternalLinksPresenter::collectionViewCellReuseIdentifierForIndex(long) {
    return kCellIdentifier;
}

std::shared_ptr<PeravoExternalLink> VQUSideScrollingCollectionViewExternalLinksPresenter::linkAtIndex(long index) const {
    auto content = contentDataSource();
    // The negative check has to come before the casts to size_t below, where -1 would turn into a
    // huge index.
    if (!content || !content->items() || index < 0) return nullptr;
    // Only the plain array form of the data is read; a list held in any other form yields no
    // links. An element of another class also ends as null, through the cast at the end.
    const auto* objects = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&content->items()->dataObjects());
    if (!objects || std::size_t(index) >= objects->size()) return nullptr;
    return std::dynamic_pointer_cast<PeravoExternalLink>((*objects)[std::size_t(index)]);
}

// A tile past the links or of another class is left as it is.
void VQUSideScrollingCollectionViewExternalLinksPresenter::configureCollectionViewCell(long index,
                                                                                       platform::CollectionViewCell& cell) {
    auto* tile = dynamic_cast<VQUGenericSideScrollingCollectionViewCell*>(&cell);
    auto link = linkAtIndex(index);
    if (!tile || !link) return;
    const auto url = link->imageURL();
    if (url && !url->empty()) tile->itemImageView()->setImageURL(url, iconWidth());
    tile->titleLabel()->setText(link->title().value_or(""));
    tile->subtitleLabel()->setText(link->subtitle().value_or(""));
    tile->setNeedsLayout();
}

void VQUSideScrollingCollectionViewExternalLinksPresenter::didShowCell(long index) {
    auto link = linkAtIndex(index);
    auto card = cardController();
    // Both are needed: without a link there is nothing to report, and without the card there is
    // nobody to report to.
    if (!link || !card) return;
    card->logExternalRowItemDisplay(link, "premiumRow", index,
                                    platform::Dictionary{{"value", platform::Value(static_cast<long long>(linkStripLifetimeValue(
                                                                       *link, LifeTimeValueManager::LTVAction::d)))}});
}

bool VQUSideScrollingCollectionViewExternalLinksPresenter::logAndRememberTapAtIndex(long index) {
    auto link = linkAtIndex(index);
    if (!link) return false;
    // Logging needs the card, but remembering does not: if the card is gone, the tap is still
    // stored and the result is still true.
    if (auto card = cardController())
        card->logExternalRowItemTap(link, "premiumRow", index,
                                    platform::Dictionary{{"value", platform::Value(static_cast<long long>(linkStripLifetimeValue(
                                                                       *link, LifeTimeValueManager::LTVAction::t)))},
                                                         {"externalLinkID", platform::Value(link->ID().value_or(""))}});
    auto content = contentDataSource();
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(
        platform::Value(link->ID().value_or("")),
        rememberedTapKey(content ? content->cardTypeString() : std::nullopt, content ? content->cardName() : std::nullopt));
    (void)defaults.synchronize();
    return true;
}

void VQUSideScrollingCollectionViewExternalLinksPresenter::didTapCell(long index) {
    // False means no link at this index, so nothing opens. Otherwise the tap is already logged and
    // stored by the time the page changes.
    if (!logAndRememberTapAtIndex(index)) return;
    if (const auto& open = VQUCardPageHooks::current().openExternalLink) open(linkAtIndex(index), {});
}
