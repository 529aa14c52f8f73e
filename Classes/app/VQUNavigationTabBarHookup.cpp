/*
 * Fills the tab bar's hook table and registers link routes that lead back into the shell. The
 * hooks for navigation, landing pages and the listen link look up the session or page manager when
 * they are called, not at install. A listen tap takes a round trip: the bar's hook submits the
 * autolisten link, and the route that VQUListenRoute registers under that name starts the search.
 */
#include "Classes/app/VQUNavigationTabBarHookup.h"

#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VQUListenRoute.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/ui/VQUNavigationTabBar.h"

namespace {

// A route that selects a tab and says so.
VQDExternalLinkRoutes::Route selectingRoute(VQUTabIdentifier identifier) {
    // The identifier is captured by value, since the route is kept after this call has returned.
    return [identifier](VQDExternalLinkRequest&) -> std::optional<std::string> {
        VQUNavigationTabBar::sharedInstance()->selectTabWithIdentifier(identifier);
        return std::string("selected the ") + description(identifier) + " tab";
    };
}

} // namespace

void VQUNavigationTabBarHookup::install() {
    VQUNavigationTabBarHooks hooks;
    hooks.navigationController = [] { return VQSession::sharedInstance()->vqController()->navigationController(); };
    hooks.landingPage = [](const std::string& name) {
        return VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName(name, {});
    };
    hooks.submitAutolistenLink = [] {
        // When no request can be made for the link, nothing is submitted.
        if (auto request = VQDExternalLinkRequestManager::requestForURLStr(std::string(autolistenLink())))
            VQSession::sharedInstance()->linkRequestManager()->submitRequest(request);
    };
    hooks.scrollPageToTop = [](platform::ViewController& controller, std::function<void()> completion) {
        auto* page = dynamic_cast<VQUPageViewController*>(&controller);
        // The completion is handed on only to a card page; for any other controller it is not run
        // here and the result is false.
        if (page) page->scrollToTopWithCompletionHandler(std::move(completion));
        return page != nullptr;
    };
    VQUNavigationTabBar::setHooks(std::move(hooks));
    VQDExternalLinkRoutes::setRoute("history_landing_page", selectingRoute(VQUTabIdentifier::history));
    VQDExternalLinkRoutes::setRoute("play_landing_page", selectingRoute(VQUTabIdentifier::play));
    VQUListenRoute::install();
}
