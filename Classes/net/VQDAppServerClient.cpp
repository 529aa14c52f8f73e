/*
 * Forwards application-level calls to the shared API, image and network centres and keeps no state
 * of its own, so separate instances act on the same centres.
 */
#include "Classes/net/VQDAppServerClient.h"

#include "Classes/net/VQDAPICenter.h"
#include "Classes/net/VQDImageCenter.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "Classes/net/VQDResilientHTTPConnectionGroup.h"
#include "Classes/net/VQServerHosts.h"

#include <algorithm>

void VQDAppServerClient::setApiRetries(int retries) {
    // Clamped before the cast: -1 becomes 0 retries, where a bare cast would make it a huge
    // unsigned count.
    VQDAPICenter::sharedVQDAPICenter().setApiRetries(static_cast<unsigned>(std::max(0, retries)));
}

void VQDAppServerClient::setImageRetries(int retries) {
    VQDImageCenter::sharedVQDImageCenter().setImageRetries(static_cast<unsigned>(std::max(0, retries)));
}

void VQDAppServerClient::pauseImageDownloader() { VQDImageCenter::sharedVQDImageCenter().imageDownloader()->pause(); }
void VQDAppServerClient::unpauseImageDownloader() { VQDImageCenter::sharedVQDImageCenter().imageDownloader()->unpause(); }
// Asking for the group creates it if needed, which fixes its size limit and retry count. Call
// setApiRetries() before the first pause or unpause for the number to take effect.
void VQDAppServerClient::pauseApiConnectionGroup() { VQDAPICenter::sharedVQDAPICenter().apiConnectionGroup()->pause(); }
void VQDAppServerClient::unpauseApiConnectionGroup() { VQDAPICenter::sharedVQDAPICenter().apiConnectionGroup()->unpause(); }

std::string VQDAppServerClient::apiHostName() const { return VQServerHosts::apiHostName(); }

void VQDAppServerClient::setDefaultTrackingHostName(const std::string& hostName) {
    VQDNetworkCenter::sharedVQDNetworkCenter().setDefaultTrackingHostName(hostName);
}

void VQDAppServerClient::startNetwork() { VQDNetworkCenter::sharedVQDNetworkCenter().startNetwork(); }
void VQDAppServerClient::stopNetwork() { VQDNetworkCenter::sharedVQDNetworkCenter().stopNetwork(); }
