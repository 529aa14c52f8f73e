/*
 * Keeps one Bonjour server for the signed-in user and a list of client connections to the same
 * user's other services. Found services wait in unidentifiedServices_ until their TXT record can
 * be read, then move to foundServices_ and, when the "uid" matches, get a connection. Messages
 * from the server's side and from the client side meet in received, which passes valid ones to the
 * delegate. Starting and browsing are independent, so either may come first; start catches up on
 * services found earlier.
 */
#include "Classes/sync/VQDSyncBonjourNode.h"

#include "platform/foundation/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// The constructor is private, so make_shared cannot be used. The browser gets a plain pointer to
// the node, which the destructor takes back.
std::shared_ptr<VQDSyncBonjourNode> VQDSyncBonjourNode::make() {
    auto node = std::shared_ptr<VQDSyncBonjourNode>(new VQDSyncBonjourNode());
    node->serviceBrowser_->setDelegate(node.get());
    return node;
}

VQDSyncBonjourNode::~VQDSyncBonjourNode() {
    serviceBrowser_->setDelegate(nullptr);
    serviceBrowser_->stop();
    for (auto& service : unidentifiedServices_) service->setDelegate(nullptr);
    for (auto& service : foundServices_) service->setDelegate(nullptr);
    if (bonjourServer_) bonjourServer_->setDelegate(nullptr);
    // The delegate is cleared before close: otherwise connectionDidClose would erase from
    // bonjourClients_ while this loop walks it.
    for (auto& client : bonjourClients_) {
        client->setDelegate(nullptr);
        client->close();
    }
}

// Each start after a stop makes a new server and with it a new server ID. A call while running
// changes nothing, not even the identity.
void VQDSyncBonjourNode::startWithUserIdentity(const std::string& userIdentity) {
    if (running_) return;
    userIdentity_ = userIdentity;
    bonjourServer_ = std::make_shared<VQDSyncBonjourServer>(userIdentity);
    bonjourServer_->setDelegate(this);
    // A service that cannot start is not reported: the node runs until it is stopped.
    (void)bonjourServer_->start();
    running_ = true;
    // The peers of this user found meanwhile, once per server ID; another user's device is
    // never connected, at start as when it is found.
    std::set<std::string> connected;
    // Seeded with the clients already listed, so a peer that still has a connection does not get a
    // second one.
    for (const auto& client : bonjourClients_)
        if (client->serverID()) connected.insert(*client->serverID());
    for (const auto& service : foundServices_) {
        // A service without "uid" reads as nullopt, which never equals a set optional, so it is
        // skipped.
        if (VQDSyncBonjourClient::TXTValue(*service, "uid") != std::optional<std::string>(userIdentity_)) continue;
        const auto serverID = VQDSyncBonjourClient::TXTValue(*service, "sid");
        // Insert answers false for a known ID: of two services with "sid" "a", the second is
        // passed over. A service without "sid" cannot be matched and is connected.
        if (serverID && !connected.insert(*serverID).second) continue;
        connect(service);
    }
}

// The server object is kept after stopping, so its ID still serves to recognise the node's own
// service. Browser and foundServices_ are left alone for a later start.
void VQDSyncBonjourNode::stop() {
    if (!running_) return;
    bonjourServer_->stop();
    running_ = false;
    auto clients = bonjourClients_; // each close leaves the list
    for (auto& client : clients) client->close();
}

// Goes out through the server's broadcast; bonjourClients_ is not used for sending.
void VQDSyncBonjourNode::notify() {
    if (running_) bonjourServer_->broadcast(JSONMessage());
}

void VQDSyncBonjourNode::startBrowser() {
    if (browserRunning_) return;
    serviceBrowser_->searchForServicesOfType(VQDSyncBonjourServer::kServiceType, "");
    browserRunning_ = true;
}

void VQDSyncBonjourNode::stopBrowser() {
    if (!browserRunning_) return;
    serviceBrowser_->stop();
    browserRunning_ = false;
}

platform::Value VQDSyncBonjourNode::JSONMessage() const {
    char date[64];
    // Seconds since the reference date as text with three decimals, which isJSONMessageValid reads
    // back with strtod.
    std::snprintf(date, sizeof date, "%.3f", platform::Clock::current()->now().timeIntervalSinceReferenceDate());
    return platform::Value(platform::Dictionary{{"message", platform::Value("sync")},
                                                {"source", platform::Value(bonjourServer_ ? bonjourServer_->serverID() : "")},
                                                {"date", platform::Value(std::string(date))},
                                                {"revision", platform::Value(1)}});
}

// Accepts revision 1, message "sync" and a recent date; "source" is not looked at.
bool VQDSyncBonjourNode::isJSONMessageValid(const platform::Value& object) {
    if (!object.isDictionary()) return false;
    const auto& message = object.dictionary();
    const auto revision = message.find("revision");
    if (revision == message.end() || !revision->second.isNumber() || revision->second.integerValue() != 1) return false;
    const auto text = message.find("message");
    if (text == message.end() || text->second.stringValue() != std::optional<std::string>("sync")) return false;
    const auto date = message.find("date");
    if (date == message.end()) return false;
    double seconds = NAN;
    if (date->second.isNumber()) {
        seconds = date->second.doubleValue();
    } else if (auto written = date->second.stringValue()) {
        char* end = nullptr;
        seconds = std::strtod(written->c_str(), &end);
        // strtod leaves end at the start when the text does not begin with a number.
        if (end == written->c_str()) return false;
    }
    // Catches a date that is neither number nor text, still NAN here, and texts such as "inf" or
    // "nan", which strtod accepts.
    if (!std::isfinite(seconds)) return false;
    const double now = platform::Clock::current()->now().timeIntervalSinceReferenceDate();
    // The difference counts both ways, so a sender's clock may run ahead or behind: 600 seconds
    // off passes, 601 does not.
    return std::fabs(now - seconds) <= kMessageMaximumAge;
}

void VQDSyncBonjourNode::netServiceBrowserDidFindService(platform::NetServiceBrowser&,
                                                         std::shared_ptr<platform::NetService> service, bool moreComing) {
    service->setDelegate(this);
    // The TXT record may not be there yet; monitoring brings it through
    // netServiceDidUpdateTXTRecordData.
    service->startMonitoring();
    unidentifiedServices_.insert(service);
    // During a burst of finds the sorting waits for the last one.
    if (!moreComing) updateFoundServices();
}

// The service may be in either collection, so both are cleared. A client already connected to it
// stays until its connection closes.
void VQDSyncBonjourNode::netServiceBrowserDidRemoveService(platform::NetServiceBrowser&,
                                                           std::shared_ptr<platform::NetService> service, bool) {
    service->setDelegate(nullptr);
    std::erase(foundServices_, service);
    unidentifiedServices_.erase(service);
}

void VQDSyncBonjourNode::netServiceDidUpdateTXTRecordData(platform::NetService& service, const platform::Data&) {
    updateFoundServices();
    service.stopMonitoring();
}

void VQDSyncBonjourNode::updateFoundServices() {
    // Loops over a copy, as erasing the current element from the set itself would invalidate the
    // loop's iterator.
    const auto unidentified = unidentifiedServices_;
    for (const auto& service : unidentified) {
        const auto data = service->TXTRecordData();
        // Without a readable record the service stays unidentified and is tried again on the next
        // call.
        if (!data || !platform::NetService::dictionaryFromTXTRecordData(*data)) continue;
        const auto serverID = VQDSyncBonjourClient::TXTValue(*service, "sid");
        const auto userIdentity = VQDSyncBonjourClient::TXTValue(*service, "uid");
        // The node's own service is dropped here without being listed as found.
        if (!(bonjourServer_ && serverID == std::optional<std::string>(bonjourServer_->serverID()))) {
            foundServices_.push_back(service);
            const bool connected = std::any_of(bonjourClients_.begin(), bonjourClients_.end(),
                                               [&](const auto& client) { return serverID && client->serverID() == serverID; });
            if (userIdentity == std::optional<std::string>(userIdentity_) && !connected) connect(service);
        }
        unidentifiedServices_.erase(service);
    }
}

void VQDSyncBonjourNode::connect(const std::shared_ptr<platform::NetService>& service) {
    auto client = std::make_shared<VQDSyncBonjourClient>(service);
    // Listed and given its delegate before open, because a failed open reports through
    // connectionDidClose; a client added afterwards would stay in the list.
    bonjourClients_.push_back(client);
    client->setDelegate(this);
    (void)client->open(); // a failed open closes it, which takes it off the list
}

void VQDSyncBonjourNode::received(const platform::Value& object) {
    if (isJSONMessageValid(object) && delegate_) delegate_->bonjourNodeDidReceiveNotification(*this);
}

void VQDSyncBonjourNode::serverDidReceiveObject(VQDBonjourServer&, VQDBonjourConnection&, const platform::Value& object) {
    received(object);
}

void VQDSyncBonjourNode::connectionDidReceiveObject(VQDBonjourConnection&, const platform::Value& object) { received(object); }

void VQDSyncBonjourNode::connectionDidClose(VQDBonjourConnection& connection) {
    // Matches by address. This may release the last reference to the client, so code that closes
    // clients in a loop must hold its own copy, as stop does.
    std::erase_if(bonjourClients_, [&](const auto& client) { return client.get() == &connection; });
}
