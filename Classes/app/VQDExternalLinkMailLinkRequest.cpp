/*
 * Claims mailto links as FirstChoice and hands them to the system through the manager, finishing
 * within the same call.
 */
#include "Classes/app/VQDExternalLinkMailLinkRequest.h"

#include "Classes/app/VQDExternalLinkRequestManager.h"

int VQDExternalLinkMailLinkRequest::handlingPriorityForURLStr(const std::string& urlStr) {
    auto url = VQDExternalLinkURL::parse(urlStr);
    // A text that does not parse has no scheme to test and is not handled.
    return url && url->scheme == "mailto" ? FirstChoice : DoesNotHandle;
}

void VQDExternalLinkMailLinkRequest::doRequest() {
    auto manager = VQDExternalLinkRequestManager::sharedInstance();
    finish(manager->openURLWithUIApp(urlStr()) ? "handed to the mail application" : "no application opens it");
}
