/*
 * Claims web addresses on the maker's API host that carry a "method" parameter and leaves opening
 * them entirely to the "api_list_page" route.
 */
#include "Classes/app/VQDExternalLinkPeravoAPILinkRequest.h"

#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQDExternalLinkRoutes.h"

int VQDExternalLinkPeravoAPILinkRequest::handlingPriorityForURLStr(const std::string& urlStr) {
    auto url = VQDExternalLinkURL::parse(urlStr);
    return url && url->isWeb() && url->isMakerAPIHost() && url->parameter("method") ? FirstChoice : DoesNotHandle;
}

void VQDExternalLinkPeravoAPILinkRequest::doRequest() {
    if (auto route = VQDExternalLinkRoutes::route("api_list_page"))
        if (auto opened = route(*this)) return finish(*opened);
    // Reached when no route is installed or the route returned no outcome; opened() then answers
    // false.
    decline("no list page in this build");
}
