/*
 * Offers itself as fallback for non-web links the system says it can open, so a first-choice class
 * goes before it; running one hands the URL over and finishes with either outcome.
 */
#include "Classes/app/VQDExternalLinkUIAppLinkRequest.h"

#include "Classes/app/VQDExternalLinkRequestManager.h"

int VQDExternalLinkUIAppLinkRequest::handlingPriorityForURLStr(const std::string& urlStr) {
    auto url = VQDExternalLinkURL::parse(urlStr);
    if (!url || url->isWeb()) return DoesNotHandle;
    return VQDExternalLinkRequestManager::sharedInstance()->canUIAppOpenURLString(urlStr) ? Fallback : DoesNotHandle;
}

void VQDExternalLinkUIAppLinkRequest::doRequest() {
    auto manager = VQDExternalLinkRequestManager::sharedInstance();
    finish(manager->openURLWithUIApp(urlStr()) ? "handed to another application" : "no application opens it");
}
