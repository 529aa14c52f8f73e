#include "Classes/app/VQUCardPageHookup.h"

#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQDExternalLinkVarnelloLinkRequest.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VQUWebLinkRoutingHookup.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardPagesInstaller.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUPageViewController.h"
#include "platform/ui/NavigationController.h"

namespace {

std::shared_ptr<platform::NavigationController> rootNavigation() {
    return VQSession::sharedInstance()->vqController()->navigationController();
}

// An in-app page of the page map gets the carried objects as its page data; any other link is
// opened by its handler.
bool openLink(const std::shared_ptr<PeravoExternalLink>& link, const std::map<std::string, VQFPageObject>& carried) {
    auto request = VQDExternalLinkRequestManager::requestForExternalLink(link);
    if (!request) return false;
    if (auto own = std::dynamic_pointer_cast<VQDExternalLinkVarnelloLinkRequest>(request); own && own->url()) {
        platform::Dictionary parameters;
        for (const auto& [name, value] : own->url()->query)
            if (name != "page") parameters[name] = platform::Value(value);
        auto page = VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName(own->routeName(), parameters);
        auto navigation = rootNavigation();
        if (page && navigation) {
            if (auto cardPage = std::dynamic_pointer_cast<VQUPageViewController>(page))
                for (const auto& [key, object] : carried) cardPage->setPageData(object, key);
            navigation->pushViewController(page, true);
            return true;
        }
    }
    VQDExternalLinkRequestManager::sharedInstance()->submitRequest(request);
    return true;
}

VQUCardPageHookup::ItemPageMaker& itemPageMaker() {
    static VQUCardPageHookup::ItemPageMaker maker;
    return maker;
}

} // namespace

void VQUCardPageHookup::setItemPageMaker(ItemPageMaker maker) { itemPageMaker() = std::move(maker); }

void VQUCardPageHookup::install() {
    VQUCardPagesInstaller::install();
    // What areas above installed before the launch (the assistant's commands) is kept.
    VQUCardPageHooks hooks = VQUCardPageHooks::current();
    hooks.rootNavigationController = &rootNavigation;
    hooks.openExternalLink = &openLink;
    hooks.viewControllerForPeravoItem = [](const std::shared_ptr<PeravoItem>& item) -> std::shared_ptr<platform::ViewController> {
        return itemPageMaker() ? itemPageMaker()(item) : nullptr;
    };
    VQUCardPageHooks::install(std::move(hooks));
    VQUWebLinkRoutingHookup::install();
}
