/*
 * Connects the history screens to the shell through function hooks, the History card's handler and
 * two link routes. The central navigation controller is looked up at each call and not at install,
 * so all of this can be set up before it exists. Both routes go through pushHistoryPage, while the
 * card pushes its page itself because it may sit in another navigation controller.
 */
#include "Classes/app/VQUHistoryHookup.h"

#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VQDExternalLinkVarnelloLinkRequest.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cardkinds/feed/VQUFeedHistoryCardController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/history/ProfileViewControllerNew.h"
#include "Classes/history/VQUHistoryHooks.h"
#include "Classes/pages/PeravoListController.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUIAlertView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/ui/NavigationController.h"

namespace {

// Null while there is no central controller or it has no navigation controller; each user of the
// result tests for that before pushing.
std::shared_ptr<platform::NavigationController> historyNavigationController() {
    auto controller = VQSession::sharedInstance()->vqController();
    return controller ? controller->navigationController() : nullptr;
}

} // namespace

bool VQUHistoryHookup::pushHistoryPage(bool favorites, bool autoplay) {
    auto navigation = historyNavigationController();
    if (!navigation) return false;
    auto page = ProfileViewControllerNew::initShowFavorites(favorites);
    // Set before the push, so the page has the flag before it can appear.
    setAutoPlayPlaylist(*page, autoplay);
    navigation->pushViewController(page, true);
    return true;
}

void VQUHistoryHookup::install() {
    // What areas above installed before the launch (the assistant's voice and written response) is kept.
    VQUHistoryHooks hooks = VQUHistoryHooks::current();
    hooks.showConnectionErrorAlert = [] {
        VQUIAlertView::initWithTitle(VQULocalizedString::localizedStringForKey("accountMsgErrorNoNetworkTitleStringKey"),
                                     VQULocalizedString::localizedStringForKey("networkErrorStartConnectionStringKey"), {},
                                     VQULocalizedString::localizedStringForKey("generalOKButtonTitleStringKey"), {})
            ->show();
    };
    hooks.viewControllerForItem = [](const std::shared_ptr<PeravoItem>& item,
                                     const std::optional<std::string>&) -> platform::ViewControllerPtr {
        // The card pages' hook is read at each call, so one installed later is still used; while
        // it is empty, an item has no page and the answer is null.
        const auto& pages = VQUCardPageHooks::current().viewControllerForPeravoItem;
        return pages ? pages(item) : nullptr;
    };
    hooks.listControllerForResults = [](const std::shared_ptr<PeravoItemList>& list) -> platform::ViewControllerPtr {
        auto screen = PeravoListController::initWithItemList(list, false, false);
        screen->setPageName("search_results");
        return screen;
    };
    hooks.openTextSearch = [](const std::string& term) {
        auto page = VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName(
            "text_search_results_page", platform::Dictionary{{"search_term", platform::Value(term)}});
        // The term travels twice: as the search_term parameter when the page is made and, for a
        // card page, as page data.
        if (auto cards = std::dynamic_pointer_cast<VQUPageViewController>(page)) cards->setPageData(term, "textSearchTermKey");
        // Without a page or a navigation controller the search opens nothing and reports nothing.
        if (auto navigation = historyNavigationController(); page && navigation) navigation->pushViewController(page, true);
    };
    hooks.submitOwnAppLink = [](const std::string& query) {
        // The query is appended as it stands, so it must bring any question mark and escaping it
        // needs. Text that yields no request is dropped.
        if (auto request = VQDExternalLinkRequestManager::requestForURLStr("varnello://www.varnello.net/" + query))
            VQSession::sharedInstance()->linkRequestManager()->submitRequest(request);
    };
    VQUHistoryHooks::install(std::move(hooks));
    // The History tab's card opens the whole history on the navigation controller it is shown in.
    VQUFeedHistoryCardController::setShowHistoryHandler([](VQUFeedHistoryCardController& card) {
        // The card's own navigation controller comes first, so that going back returns to the page
        // the card is on.
        auto navigation = card.navigationController();
        if (!navigation) navigation = historyNavigationController();
        if (navigation) navigation->pushViewController(ProfileViewControllerNew::initShowFavorites(false), true);
    });
    // The flag picks the tab. Each handler outlives the loop and so keeps its own copy of it.
    for (const auto& [name, favorites] : {std::pair<const char*, bool>{"profile_page", false}, {"favorites_page", true}})
        VQDExternalLinkRoutes::setRoute(
            name, [favorites = favorites](VQDExternalLinkRequest& request) -> std::optional<std::string> {
                // A request of another type gives null here and still opens the page, but without
                // autoplay.
                auto* own = dynamic_cast<VQDExternalLinkVarnelloLinkRequest*>(&request);
                const bool autoplay = own && own->asksForAutoplay();
                if (!pushHistoryPage(favorites, autoplay)) return std::nullopt;
                // A favorites_page link that asks for autoplay answers "opened the favourites to
                // play".
                return std::string(favorites ? "opened the favourites" : "opened the history") + (autoplay ? " to play" : "");
            });
}
