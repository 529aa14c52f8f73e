/*
 * Claims links with the scheme "twitter" as first choice; running one hands its URL to the system
 * through the shared manager and finishes at once, whether or not an application opened it.
 */
#include "Classes/app/VQDExternalLinkTwitterLinkRequest.h"

#include "Classes/app/VQDExternalLinkRequestManager.h"

int VQDExternalLinkTwitterLinkRequest::handlingPriorityForURLStr(const std::string& urlStr) {
    auto url = VQDExternalLinkURL::parse(urlStr);
    return url && url->scheme == "twitter" ? FirstChoice : DoesNotHandle;
}

void VQDExternalLinkTwitterLinkRequest::doRequest() {
    auto manager = VQDExternalLinkRequestManager::sharedInstance();
    finish(manager->openURLWithUIApp(urlStr()) ? "handed to the social network's application" : "no application opens it");
}
