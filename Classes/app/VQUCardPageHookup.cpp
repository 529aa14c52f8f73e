#include "Classes/app/VQUCardPageHookup.h"

#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VQDExternalLinkVarnelloLinkRequest.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VQUWebLinkRoutingHookup.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "platform/ui/NavigationController.h"

namespace {

std::shared_ptr<platform::NavigationController> rootNavigation() {
    return VQSession::sharedInstance()->vqController()->navigationController();
}

// Pushes the page of the page map an own link names, with the link's other parameters and the
// carried objects as its page data; false when the page map has no such page.
bool pushPageMapPage(const VQDExternalLinkVarnelloLinkRequest& own, const std::map<std::string, VQFPageObject>& carried) {
    if (!own.url()) return false;
    platform::Dictionary parameters;
    for (const auto& [name, value] : own.url()->query)
        if (name != "page") parameters[name] = platform::Value(value);
    auto page = VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName(own.routeName(), parameters);
    auto navigation = rootNavigation();
    if (!page || !navigation) return false;
    if (auto cardPage = std::dynamic_pointer_cast<VQUPageViewController>(page))
        for (const auto& [key, object] : carried) cardPage->setPageData(object, key);
    setAutoPlayPlaylist(*page, own.asksForAutoplay());
    navigation->pushViewController(page, true);
    return true;
}

// An in-app page of the page map gets the carried objects as its page data; any other link is
// opened by its handler.
bool openLink(const std::shared_ptr<PeravoExternalLink>& link, const std::map<std::string, VQFPageObject>& carried) {
    auto request = VQDExternalLinkRequestManager::requestForExternalLink(link);
    if (!request) return false;
    if (auto own = std::dynamic_pointer_cast<VQDExternalLinkVarnelloLinkRequest>(request); own && pushPageMapPage(*own, carried))
        return true;
    VQDExternalLinkRequestManager::sharedInstance()->submitRequest(request);
    return true;
}

} // namespace

void VQUCardPageHookup::install() {
    // What the areas above installed (the assistant's commands, the item pages' maker) is kept.
    VQUCardPageHooks hooks = VQUCardPageHooks::current();
    hooks.rootNavigationController = &rootNavigation;
    hooks.openExternalLink = &openLink;
    VQUCardPageHooks::install(std::move(hooks));
    // An own link to a page of the page map that no screen claims opens it as a card page.
    VQDExternalLinkRoutes::setRoute(VQDExternalLinkVarnelloLinkRequest::kPageMapRoute,
                                    [](VQDExternalLinkRequest& request) -> std::optional<std::string> {
                                        auto* own = dynamic_cast<VQDExternalLinkVarnelloLinkRequest*>(&request);
                                        if (!own || !pushPageMapPage(*own, {})) return std::nullopt;
                                        return "opened the page \"" + own->routeName() + "\"";
                                    });
    VQUWebLinkRoutingHookup::install();
}
