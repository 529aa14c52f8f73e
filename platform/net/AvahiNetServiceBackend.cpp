/*
 * Publishes services, browses for them and watches their TXT records through Avahi's client, whose
 * callbacks run on the threaded poll's own thread. The main thread takes the poll's lock to work
 * on the client's groups and browsers, and callbacks copy what they learn and send it to the main
 * queue with weak pointers. Avahi holds raw pointers to the Browse and Monitor objects, so a
 * handle has to be freed before its object goes.
 */
#include "platform/net/AvahiNetServiceBackend.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/NetService.h"
#include "platform/net/NetServiceBrowser.h"
#include "platform/net/private/AvahiLibrary.h"

#include <avahi-common/error.h>

#include <set>

namespace platform {

namespace {

// Counts attempts in publish(), the service's first name included.
constexpr int kMaxRenames = 16;
constexpr std::uint16_t kDNSClassIN = 1;
constexpr std::uint16_t kDNSTypeTXT = 16;

// Main-thread calls into the client while Avahi's thread may be inside it.
class PollLock {
public:
    // Avahi's thread holds this same lock while it runs callbacks, so none is in progress while a
    // PollLock lives.
    explicit PollLock(AvahiThreadedPoll* poll) : poll_(poll) { avahi().threadedPollLock(poll_); }
    ~PollLock() { avahi().threadedPollUnlock(poll_); }
    // A copy would unlock the poll a second time.
    PollLock(const PollLock&) = delete;
    PollLock& operator=(const PollLock&) = delete;

private:
    AvahiThreadedPoll* poll_;
};

// "_x._tcp." as Avahi spells it: without the final dot.
std::string bareType(std::string type) {
    while (!type.empty() && type.back() == '.') type.pop_back();
    // "_http._tcp." has become "_http._tcp" here; a type without a final dot passes unchanged.
    return type;
}

// A missing, empty or unreadable record gives null, which Avahi takes as the empty list. The
// caller frees the result.
AvahiStringList* txtList(const std::optional<Data>& record) {
    AvahiStringList* list = nullptr;
    if (record && !record->empty() && avahi().stringListParse(record->data(), record->size(), &list) != 0) return nullptr;
    return list;
}

Data txtData(AvahiStringList* list) {
    // Without a buffer the call just counts the bytes; the second call writes them and its result
    // trims the buffer.
    Data data(avahi().stringListSerialize(list, nullptr, 0));
    if (!data.empty()) data.resize(avahi().stringListSerialize(list, data.data(), data.size()));
    return data;
}

// Group states are not acted on; publish() goes by the result of the add call.
void ignoreGroupEvents(AvahiEntryGroup*, AvahiEntryGroupState, void*) {}

} // namespace

// The state of one search. browses_ owns it, while Avahi's callbacks get it as a raw context
// pointer. Its members are split by thread: the sightings and resolvers belong to the poll's lock,
// the found services to the main thread.
struct AvahiNetServiceBackend::Browse {
    AvahiClient* client = nullptr;
    std::weak_ptr<NetServiceBrowser> browser;
    // Lets a callback, which has just the raw pointer, hand the main queue a weak one.
    std::weak_ptr<Browse> self;
    AvahiServiceBrowser* handle = nullptr;
    // Avahi's thread (under the poll's lock): on how many interfaces each name is seen, and
    // the resolutions under way.
    std::map<std::string, int> seen;
    // Kept so that stopBrowsing() can free resolvers that have not answered yet.
    std::set<AvahiServiceResolver*> resolving;
    // Main thread: what was reported as found.
    std::map<std::string, std::shared_ptr<NetService>> found;

    // A service seen on two interfaces is resolved twice; the second answer finds its name in the
    // map and is dropped.
    void tellFound(std::shared_ptr<NetService> service) {
        auto alive = browser.lock();
        if (!alive || !alive->isSearching() || found.count(service->name())) return;
        found[service->name()] = service;
        if (alive->delegate()) alive->delegate()->netServiceBrowserDidFindService(*alive, service, false);
    }
    // A name that was not reported, for example because its resolution failed, is not reported as
    // removed either.
    void tellRemoved(const std::string& name) {
        auto it = found.find(name);
        if (it == found.end()) return;
        // Keeps the service alive for the delegate once the map's reference is gone.
        auto service = it->second;
        found.erase(it);
        auto alive = browser.lock();
        if (alive && alive->isSearching() && alive->delegate())
            alive->delegate()->netServiceBrowserDidRemoveService(*alive, service, false);
    }
};

// The context of one record browser. It holds its service weakly, so watching does not prolong the
// service's life and dropEndedMonitors() can tell when it has ended.
struct AvahiNetServiceBackend::Monitor {
    std::weak_ptr<NetService> service;
    std::weak_ptr<Monitor> self;
    AvahiRecordBrowser* handle = nullptr;
};

namespace {

using Browse = AvahiNetServiceBackend::Browse;
using Monitor = AvahiNetServiceBackend::Monitor;

// Runs on Avahi's thread with one resolver's answer. A resolver serves for one answer, so it is
// freed at the end whether it found the service or failed.
void resolved(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event, const char* name,
              const char* type, const char* domain, const char*, const AvahiAddress* address, std::uint16_t port,
              AvahiStringList* txt, AvahiLookupResultFlags, void* context) {
    auto* browse = static_cast<Browse*>(context);
    // Taken out before it is freed, or stopBrowsing() would free it again.
    browse->resolving.erase(resolver);
    if (event == AVAHI_RESOLVER_FOUND && name && type && address) {
        char host[AVAHI_ADDRESS_STR_MAX] = {};
        avahi().addressSnprint(host, sizeof host, address);
        // Avahi's "_http._tcp" gets its final dot back here; bareType() strips it again for later
        // calls.
        auto service = std::make_shared<NetService>(domain ? domain : "", std::string(type) + ".", name, port);
        // The address and the TXT list are Avahi's and last as long as this callback, so the block
        // carries copies.
        DispatchQueue::main()->async([weak = browse->self, service, host = std::string(host), record = txtData(txt)] {
            // Null once stopBrowsing() has dropped the search, so an answer still in the queue is
            // not reported. The lock also keeps the Browse alive if the delegate stops the search
            // during the call.
            auto alive = weak.lock();
            if (!alive) return;
            AvahiNetServiceBackend::adoptFound(*service, host, record);
            alive->tellFound(service);
        });
    }
    avahi().serviceResolverFree(resolver);
}

void browsed(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol, AvahiBrowserEvent event, const char* name,
             const char* type, const char* domain, AvahiLookupResultFlags, void* context) {
    auto* browse = static_cast<Browse*>(context);
    // Events about the browser itself, such as the end of the cached results, carry no name.
    if (!name || !type) return;
    if (event == AVAHI_BROWSER_NEW) {
        // Each interface's sighting is resolved; the first answer is reported.
        ++browse->seen[name];
        // AVAHI_PROTO_INET asks for an IPv4 address even when the sighting came over IPv6.
        if (auto* resolver = avahi().serviceResolverNew(browse->client, interface, protocol, name, type, domain, AVAHI_PROTO_INET,
                                                        static_cast<AvahiLookupFlags>(0), resolved, browse))
            browse->resolving.insert(resolver);
    } else if (event == AVAHI_BROWSER_REMOVE) {
        auto it = browse->seen.find(name);
        // A service seen over both IPv4 and IPv6 on one interface counts 2: the first removal
        // leaves 1 and returns, the second reaches 0 and is reported.
        if (it == browse->seen.end() || --it->second > 0) return;
        browse->seen.erase(it);
        DispatchQueue::main()->async([weak = browse->self, name = std::string(name)] {
            if (auto alive = weak.lock()) alive->tellRemoved(name);
        });
    }
}

void recordSeen(AvahiRecordBrowser*, AvahiIfIndex, AvahiProtocol, AvahiBrowserEvent event, const char*, std::uint16_t,
                std::uint16_t, const void* rdata, std::size_t size, AvahiLookupResultFlags, void* context) {
    // A changed record arrives as a new one, so the removal of the old data can be ignored.
    if (event != AVAHI_BROWSER_NEW || !rdata) return;
    auto* monitor = static_cast<Monitor*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(rdata);
    // The bytes are Avahi's and are copied before the callback returns.
    DispatchQueue::main()->async([weak = monitor->self, record = Data(bytes, bytes + size)] {
        auto alive = weak.lock();
        if (!alive) return;
        if (auto service = alive->service.lock()) AvahiNetServiceBackend::deliverRecord(*service, record);
    });
}

} // namespace

std::unique_ptr<AvahiNetServiceBackend> AvahiNetServiceBackend::connect() {
    if (!AvahiLibrary::open()) return nullptr;
    AvahiThreadedPoll* poll = avahi().threadedPollNew();
    if (!poll) return nullptr;
    int error = 0;
    // The poll's thread has not started yet, so no lock is needed. With no flags set, this fails
    // when the Avahi daemon is not running.
    AvahiClient* client =
        avahi().clientNew(avahi().threadedPollGet(poll), static_cast<AvahiClientFlags>(0), nullptr, nullptr, &error);
    if (!client) {
        avahi().threadedPollFree(poll);
        return nullptr;
    }
    if (avahi().threadedPollStart(poll) < 0) {
        // The client keeps its watches in the poll, so it is freed first.
        avahi().clientFree(client);
        avahi().threadedPollFree(poll);
        return nullptr;
    }
    return std::unique_ptr<AvahiNetServiceBackend>(new AvahiNetServiceBackend(poll, client));
}

AvahiNetServiceBackend::~AvahiNetServiceBackend() {
    // Once the thread has stopped no callback runs; the client takes its groups and browsers along.
    avahi().threadedPollStop(poll_);
    avahi().clientFree(client_);
    avahi().threadedPollFree(poll_);
}

// Sets the record directly rather than through recordChanged(), so no change is announced. It has
// to run before tellFound() shows the service to the delegate.
void AvahiNetServiceBackend::adoptFound(NetService& service, const std::string& host, const Data& record) {
    service.hostName_ = host;
    service.record_ = record;
    service.found_ = true;
}

void AvahiNetServiceBackend::deliverRecord(NetService& service, const Data& record) { service.recordChanged(record); }

// Returns the name after any renames, which may differ from the service's own. An empty name falls
// back to the host's name, then to "localhost".
std::string AvahiNetServiceBackend::publish(NetService& service) {
    PollLock lock(poll_);
    const char* host = avahi().clientGetHostName(client_);
    std::string name = !service.name().empty() ? service.name() : host ? host : "localhost";
    const std::string type = bareType(service.type());
    AvahiEntryGroup* group = avahi().entryGroupNew(client_, ignoreGroupEvents, nullptr);
    // Nothing enters groups_ here, so withdraw() and recordChanged() do nothing for this service.
    if (!group) return name;
    AvahiStringList* txt = txtList(service.TXTRecordData());
    for (int attempt = 0; attempt < kMaxRenames; ++attempt) {
        const int added =
            avahi().entryGroupAddServiceStrlst(group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, static_cast<AvahiPublishFlags>(0),
                                               name.c_str(), type.c_str(), nullptr, nullptr, service.port(), txt);
        // A new name helps against a collision alone: "Printer" may become "Printer #2" and is
        // tried again. Success or another error ends the loop.
        if (added != AVAHI_ERR_COLLISION) break;
        char* other = avahi().alternativeServiceName(name.c_str());
        name = other;
        avahi().free(other);
    }
    avahi().stringListFree(txt);
    (void)avahi().entryGroupCommit(group);
    // The final name and bare type are kept because later record updates must name the service as
    // it was registered. The key is the service's address, so withdraw() has to come before the
    // service is destroyed.
    groups_[&service] = {group, name, type};
    return name;
}

void AvahiNetServiceBackend::withdraw(NetService& service) {
    auto it = groups_.find(&service);
    if (it == groups_.end()) return;
    {
        // The lock covers the Avahi call; the map itself is not touched by the callbacks.
        PollLock lock(poll_);
        avahi().entryGroupFree(it->second.group);
    }
    groups_.erase(it);
}

void AvahiNetServiceBackend::recordChanged(NetService& service) {
    auto it = groups_.find(&service);
    // A service that is not published has nothing to update; publish() reads its record when it
    // runs.
    if (it == groups_.end()) return;
    PollLock lock(poll_);
    AvahiStringList* txt = txtList(service.TXTRecordData());
    (void)avahi().entryGroupUpdateServiceTxtStrlst(it->second.group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                                   static_cast<AvahiPublishFlags>(0), it->second.name.c_str(),
                                                   it->second.type.c_str(), nullptr, txt);
    avahi().stringListFree(txt);
}

void AvahiNetServiceBackend::startBrowsing(const std::shared_ptr<NetServiceBrowser>& browser) {
    auto browse = std::make_shared<Browse>();
    browse->client = client_;
    browse->browser = browser;
    browse->self = browse;
    {
        // Holds callbacks back until the handle is stored.
        PollLock lock(poll_);
        browse->handle = avahi().serviceBrowserNew(client_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, bareType(browser->type_).c_str(),
                                                   nullptr, static_cast<AvahiLookupFlags>(0), browsed, browse.get());
    }
    // Keeps the context alive for the callbacks until stopBrowsing() erases it.
    browses_[browser.get()] = browse;
}

void AvahiNetServiceBackend::stopBrowsing(NetServiceBrowser& browser) {
    auto it = browses_.find(&browser);
    if (it == browses_.end()) return;
    {
        PollLock lock(poll_);
        // Pending resolvers hold the raw Browse pointer, so they are freed along with the browser,
        // before the erase below destroys it.
        for (auto* resolver : it->second->resolving) avahi().serviceResolverFree(resolver);
        it->second->resolving.clear();
        if (it->second->handle) avahi().serviceBrowserFree(it->second->handle);
    }
    browses_.erase(it);
}

// Runs when another monitoring starts, so an ended service's browser may live on until then;
// recordSeen() drops what it still brings.
void AvahiNetServiceBackend::dropEndedMonitors() {
    PollLock lock(poll_);
    std::erase_if(monitors_, [](const std::shared_ptr<Monitor>& monitor) {
        if (!monitor->service.expired()) return false;
        if (monitor->handle) avahi().recordBrowserFree(monitor->handle);
        return true;
    });
}

void AvahiNetServiceBackend::startMonitoring(const std::shared_ptr<NetService>& found) {
    dropEndedMonitors();
    // What the resolution brought first, as the record's later changes follow.
    DispatchQueue::main()->async([weak = std::weak_ptr<NetService>(found)] {
        if (auto alive = weak.lock()) alive->recordChanged(alive->TXTRecordData().value_or(Data{}));
    });
    char fullName[AVAHI_DOMAIN_NAME_MAX] = {};
    // "Printer", "_ipp._tcp" and an empty domain give "Printer._ipp._tcp.local". When the name
    // cannot be joined, the service still gets its first record from the block above, but no later
    // changes.
    if (avahi().serviceNameJoin(fullName, sizeof fullName, found->name().c_str(), bareType(found->type()).c_str(),
                                found->domain().empty() ? "local" : found->domain().c_str()) < 0)
        return;
    auto monitor = std::make_shared<Monitor>();
    monitor->service = found;
    monitor->self = monitor;
    {
        PollLock lock(poll_);
        monitor->handle = avahi().recordBrowserNew(client_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, fullName, kDNSClassIN,
                                                   kDNSTypeTXT, static_cast<AvahiLookupFlags>(0), recordSeen, monitor.get());
    }
    // Without a handle no callback holds the pointer, and the monitor simply ends here.
    if (monitor->handle) monitors_.push_back(std::move(monitor));
}

} // namespace platform
