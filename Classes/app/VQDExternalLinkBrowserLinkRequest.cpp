/*
 * Claims any web address that has a host, but only as Fallback, so a class answering FirstChoice
 * wins; opening tries the "browser" route, then the system.
 */
#include "Classes/app/VQDExternalLinkBrowserLinkRequest.h"

#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQDExternalLinkRoutes.h"

int VQDExternalLinkBrowserLinkRequest::handlingPriorityForURLStr(const std::string& urlStr) {
    auto url = VQDExternalLinkURL::parse(urlStr);
    return url && url->isWeb() && !url->host.empty() ? Fallback : DoesNotHandle;
}

void VQDExternalLinkBrowserLinkRequest::doRequest() {
    // A route may return no outcome, and the link then goes on to the system.
    if (auto route = VQDExternalLinkRoutes::route("browser"))
        if (auto opened = route(*this)) return finish(*opened);
    auto manager = VQDExternalLinkRequestManager::sharedInstance();
    finish(manager->openURLWithUIApp(urlStr()) ? "handed to the system's browser" : "no application opens it");
}
