/*
 * Chooses the links, counts and height of the account card from the current sign-in state, and
 * turns the table's callbacks into row set-up, logging and taps. The controller keeps no copy of
 * that state: each callback asks again, so the getters that feed the height and the row have to
 * stay the same ones. The hooks are one shared set for the process, and the row reads them too.
 * Coming to the foreground sets up the visible row again, while a sign-in change reloads the card.
 */
#include "Classes/accountui/VQUAccountCardController.h"

#include "Classes/account/VQAccountService.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/account/VQUGDPRFeatures.h"
#include "Classes/accountui/VQUAccountCardContentDataSource.h"
#include "Classes/accountui/VQUAccountCardRow.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/cards/VQFCardContentDataSourceRegistry.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/net/VQUTransitionImageView.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"

namespace {

// Built on the first call, so it is ready even for code that runs during static initialisation.
VQUAccountCardController::Hooks& installedHooks() {
    static VQUAccountCardController::Hooks hooks;
    return hooks;
}

// The constant exists for the side effect of its initialiser, which registers a reset that puts an
// empty set of hooks back.
[[maybe_unused]] const bool kHooksResetRegistered = platform::ResetRegistry::add([] { installedHooks() = {}; });

// A missing counter and a negative result both read as 0: a hook returning -1 gives 0, one
// returning 4 gives 4.
long count(const std::function<long()>& counter) { return counter ? std::max(0L, counter()) : 0; }

} // namespace

void VQUAccountCardController::setHooks(Hooks hooks) { installedHooks() = std::move(hooks); }
// Hands out a copy, so a caller can go on using it even if setHooks() replaces the set meanwhile.
VQUAccountCardController::Hooks VQUAccountCardController::hooks() { return installedHooks(); }

void VQUAccountCardController::install() {
    VQFCardContentDataSourceRegistry::registerClass(VQUAccountCardContentDataSource::kClassName,
                                                    [] { return std::make_shared<VQUAccountCardContentDataSource>(); });
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // Content of another class gets no controller, because accountContent() would be null
            // in it and there would be no links to show.
            if (!std::dynamic_pointer_cast<VQUAccountCardContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUAccountCardController>(content);
        });
}

VQUAccountCardController::VQUAccountCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)) {
    // Both handlers capture a bare this and must not run once the controller is gone; their
    // observers are members and are destroyed with it.
    auto& center = platform::NotificationCenter::defaultCenter();
    foregroundObserver_ = platform::ScopedObserver(
        center, center.addObserver(kVQLApplicationWillEnterForegroundNotification, nullptr,
                                   [this](const platform::Notification&) { asyncTableViewDataSourceDidChangeContent(); }));
    loggedInObserver_ = platform::ScopedObserver(
        center, center.addObserver(kVQAccountServiceLoggedInStateChangedNotification, nullptr,
                                   [this](const platform::Notification&) { accountControllerIsLoggedInChanged(); }));
}

std::shared_ptr<VQUAccountCardContentDataSource> VQUAccountCardController::accountContent() const {
    return std::dynamic_pointer_cast<VQUAccountCardContentDataSource>(contentDataSource());
}

bool VQUAccountCardController::isSignedIn() const { return VQUGDPRFeatures::isLoggedIn(); }

// Being signed in comes first, then the last sign-in method. Signed out with method 2 gives the
// registered link; method 0 or a missing hook gives the plain signed-out one. The result is null
// when the page brought no such link.
std::shared_ptr<PeravoExternalLink> VQUAccountCardController::currentExternalLink() const {
    auto content = accountContent();
    if (!content) return nullptr;
    if (isSignedIn()) return content->loggedInExternalLink();
    auto method = hooks().lastSignInMethod;
    bool registered = method && method() != 0;
    return registered ? content->loggedOutRegisteredExternalLink() : content->loggedOutExternalLink();
}

// Null while signed in, so that face gets no button. The registered test is the one in
// currentExternalLink(), which keeps button and link on the same state.
std::shared_ptr<PeravoExternalLink> VQUAccountCardController::currentCTAExternalLink() const {
    auto content = accountContent();
    if (!content || isSignedIn()) return nullptr;
    auto method = hooks().lastSignInMethod;
    bool registered = method && method() != 0;
    return registered ? content->loggedOutRegisteredCTAExternalLink() : content->loggedOutCTAExternalLink();
}

// Signed out with 3 searches and no bookmarks, the counts show if the page's flag is true and are
// hidden if it is false. Signed in they show even when both are 0.
bool VQUAccountCardController::shouldHideSearchesFavorites() const {
    auto content = accountContent();
    auto current = hooks();
    if (content && content->displaySearchesFavorites() &&
        (count(current.numberOfSearches) > 0 || count(current.numberOfBookmarks) > 0))
        return false;
    return !isSignedIn();
}

void VQUAccountCardController::configureRow(VQUAccountCardRow& row) {
    const bool signedIn = isSignedIn();
    auto link = currentExternalLink();
    if (!signedIn) {
        // The image is requested for the background's width, which the row's layout sets, so
        // pending layout has to run before the width is read.
        row.layoutIfNeeded();
        row.bgImgView()->setImageURL(link ? link->imageURL() : std::nullopt, long(row.bgImgView()->bounds().width()));
    }
    row.backgroundDarkLayer()->setHidden(!signedIn);
    const bool hidden = shouldHideSearchesFavorites();
    row.configure(signedIn, hidden, link, currentCTAExternalLink());
    // setCounts() writes into the label that configure() has just built, so it has to follow it.
    if (!hidden) {
        auto current = hooks();
        row.setCounts(count(current.numberOfSearches), count(current.numberOfBookmarks));
    }
}

const VQUCardRowClass* VQUAccountCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long,
                                                                                    const VQFCardRowIdentifierPtr&,
                                                                                    const VQFCardIdentifierPtr&) {
    return &cardRowClass<VQUAccountCardRow>();
}

bool VQUAccountCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long, Row, Card) {
    auto* account = dynamic_cast<VQUAccountCardRow*>(&row);
    if (!account) return true;
    // Set before configureRow(), because the row logs its counts through the controller while it
    // is being configured.
    account->setCardController(std::static_pointer_cast<VQUAccountCardController>(shared_from_this()));
    configureRow(*account);
    return true;
}

void VQUAccountCardController::logDisplays(bool withSettings) {
    if (withSettings) logInternalRowItemDisplayWithType(std::string("navSettings"));
    if (isSignedIn()) {
        logInternalRowItemDisplayWithType(std::string("vqAccountProfile"));
    } else {
        logInternalRowItemDisplayWithType(std::string("vqAccountTitle"), platform::Dictionary{});
        logInternalRowItemDisplayWithType(std::string("vqAccountButton"), platform::Dictionary{});
    }
}

bool VQUAccountCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) {
    logDisplays(true);
    return true;
}

std::optional<bool> VQUAccountCardController::cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row,
                                                                                           Card) {
    // Uses the same lookup as tapRow(), so the row lights up just when a tap would lead somewhere.
    return VQDExternalLinkRequestManager::requestForExternalLink(currentExternalLink()) != nullptr;
}

bool VQUAccountCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                      Card card) {
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    tapRow();
    return true;
}

void VQUAccountCardController::tapRow() {
    auto link = currentExternalLink();
    auto request = VQDExternalLinkRequestManager::requestForExternalLink(link);
    // Without a request the tap ends here, so it is not logged either.
    if (!request) return;
    VQDExternalLinkRequestManager::sharedInstance()->submitRequest(request);
    if (isSignedIn())
        logInternalRowItemTapWithType(std::string("vqAccountProfile"), std::string());
    else
        logInternalRowItemTapWithType(std::string("vqAccountTitle"), link->actionURLString().value_or(""), -1,
                                      platform::Dictionary{});
}

std::optional<double> VQUAccountCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row,
                                                                                   double rowWidth, Card) {
    // These are the values configureRow() passes to the row; if the two differed, the labels would
    // not fit the height.
    return VQUAccountCardRow::rowHeight(isSignedIn(), shouldHideSearchesFavorites(), currentExternalLink(),
                                        currentCTAExternalLink(), rowWidth);
}

void VQUAccountCardController::asyncTableViewDataSourceDidChangeContent() {
    auto row = std::dynamic_pointer_cast<VQUAccountCardRow>(visibleCardRowForIndexPath({0, 0}));
    // A row that is not visible needs nothing here, as its next preparation reads the current
    // state anyway.
    if (!row) return;
    logDisplays(false);
    configureRow(*row);
}

void VQUAccountCardController::accountControllerIsLoggedInChanged() {
    // The card may go away during the delay; the weak pointer then makes the block do nothing. Two
    // changes in quick succession schedule two reloads.
    std::weak_ptr<VQUCardController> weak = shared_from_this();
    platform::DispatchQueue::main()->after(kRebuildDelay, [weak] {
        if (auto self = weak.lock()) self->setNeedsReloadDataWithDataBlock(nullptr);
    });
}
