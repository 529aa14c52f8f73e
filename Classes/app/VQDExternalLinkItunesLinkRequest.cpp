/*
 * Claims links with the itms-apps or itms scheme as FirstChoice and hands them to the system,
 * after trying the "store_sheet" route for internal requests.
 */
#include "Classes/app/VQDExternalLinkItunesLinkRequest.h"

#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQDExternalLinkRoutes.h"

int VQDExternalLinkItunesLinkRequest::handlingPriorityForURLStr(const std::string& urlStr) {
    auto url = VQDExternalLinkURL::parse(urlStr);
    return url && (url->scheme == "itms-apps" || url->scheme == "itms") ? FirstChoice : DoesNotHandle;
}

void VQDExternalLinkItunesLinkRequest::doRequest() {
    // False by default, so setIsInternal must be called before the run to have an effect.
    if (isInternal_)
        if (auto route = VQDExternalLinkRoutes::route("store_sheet"))
            if (auto opened = route(*this)) return finish(*opened);
    auto manager = VQDExternalLinkRequestManager::sharedInstance();
    finish(manager->openURLWithUIApp(urlStr()) ? "handed to the store application" : "no application opens it");
}
