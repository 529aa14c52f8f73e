/*
 * Runs one search at a time through the current backend; a second start or stop has no effect.
 */
#include "platform/net/NetServiceBrowser.h"

#include "platform/net/NetServiceBackend.h"

namespace platform {

NetServiceBrowser::~NetServiceBrowser() {
    if (searching_) NetServiceBackend::current().stopBrowsing(*this);
}

void NetServiceBrowser::searchForServicesOfType(const std::string& type, const std::string&) {
    if (searching_) return;
    // Flag and type are set before the backend is called, because the directory compares type_
    // inside startBrowsing.
    searching_ = true;
    type_ = type;
    NetServiceBackend::current().startBrowsing(shared_from_this());
}

void NetServiceBrowser::stop() {
    if (!searching_) return;
    searching_ = false;
    NetServiceBackend::current().stopBrowsing(*this);
}

} // namespace platform
