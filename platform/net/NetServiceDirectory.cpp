/*
 * Matches published services with browsers inside the process. Each entry ties a published service
 * to the copies handed to browsers, and publishing, withdrawing and starting a search walk the
 * entries and queue events on the main loop instead of calling delegates directly. Published
 * services are held by bare pointer and browsers weakly, so neither is kept alive by the directory
 * and a service must be withdrawn before it is destroyed.
 */
#include "platform/net/NetServiceDirectory.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"

#include <unistd.h>

#include <algorithm>

namespace platform {

namespace {

// A pointer and not a static object, so that a reset can delete the directory and the next
// shared() can make an empty one.
NetServiceDirectory*& instance() {
    static NetServiceDirectory* directory = nullptr;
    return directory;
}

std::string hostName() {
    char name[256] = {};
    // The buffer starts zeroed and its last byte is not offered to gethostname, so even a cut name
    // ends in a zero.
    if (::gethostname(name, sizeof name - 1) != 0 || !name[0]) return "localhost";
    return name;
}

// Events reach their objects on the main loop, and only while those objects live.
void toBrowser(const std::weak_ptr<NetServiceBrowser>& browser, std::shared_ptr<NetService> service, bool found,
               bool moreComing) {
    // isSearching() is asked when the event runs, so events queued before a stop() are dropped.
    // The service is captured by shared_ptr, which keeps a withdrawn copy alive until its removal
    // has been told.
    RunLoop::main().perform([browser, service, found, moreComing] {
        auto alive = browser.lock();
        if (!alive || !alive->isSearching() || !alive->delegate()) return;
        if (found)
            alive->delegate()->netServiceBrowserDidFindService(*alive, service, moreComing);
        else
            alive->delegate()->netServiceBrowserDidRemoveService(*alive, service, moreComing);
    });
}

} // namespace

NetServiceDirectory& NetServiceDirectory::shared() {
    if (!instance()) instance() = new NetServiceDirectory();
    return *instance();
}

void NetServiceDirectory::resetForTesting() {
    delete instance();
    instance() = nullptr;
}

std::shared_ptr<NetService> NetServiceDirectory::foundCopy(Entry& entry, NetServiceBrowser& browser) {
    // The lookup inserts an empty pointer for a new browser, which is then filled; later calls
    // return the same object.
    auto& copy = entry.found[&browser];
    if (!copy) copy = std::shared_ptr<NetService>(new NetService(*entry.published, true));
    return copy;
}

std::string NetServiceDirectory::publish(NetService& service) {
    const std::string base = service.name().empty() ? hostName() : service.name();
    std::string name = base;
    // With "Desk" and "Desk (2)" taken, the loop tries both and settles on "Desk (3)". Names clash
    // only within one type, and the domain is not compared.
    for (int n = 2;; ++n) {
        const bool taken = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
            return entry.published->type() == service.type() && entry.published->name() == name;
        });
        if (!taken) break;
        name = base + " (" + std::to_string(n) + ")";
    }
    // Set before the copies are made below, since they take their name from the service.
    service.name_ = name;
    Entry& entry = entries_.emplace_back();
    entry.published = &service;
    for (const auto& weak : browsers_)
        if (auto browser = weak.lock(); browser && browser->type_ == service.type())
            toBrowser(browser, foundCopy(entry, *browser), true, false);
    return name;
}

void NetServiceDirectory::withdraw(NetService& service) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.published == &service; });
    // A service that outlives a reset is unknown to the new directory, and its withdrawal ends
    // here.
    if (it == entries_.end()) return;
    // Only browsers that were given a copy hear of the removal. This comes before the erase, which
    // discards the map of copies.
    for (const auto& weak : browsers_)
        if (auto browser = weak.lock(); browser && it->found.count(browser.get()))
            toBrowser(browser, it->found[browser.get()], false, false);
    entries_.erase(it);
}

void NetServiceDirectory::recordChanged(NetService& service) {
    for (Entry& entry : entries_) {
        if (entry.published != &service) continue;
        // A service without a record is reported with empty data.
        const Data record = service.TXTRecordData().value_or(Data{});
        for (const auto& [browser, copy] : entry.found)
            RunLoop::main().perform([weak = std::weak_ptr<NetService>(copy), record] {
                if (auto found = weak.lock()) found->recordChanged(record);
            });
    }
}

void NetServiceDirectory::startBrowsing(const std::shared_ptr<NetServiceBrowser>& browser) {
    std::erase_if(browsers_, [](const auto& weak) { return weak.expired(); });
    browsers_.push_back(browser);
    std::vector<Entry*> ofType;
    for (Entry& entry : entries_)
        if (entry.published->type() == browser->type_) ofType.push_back(&entry);
    // moreComing is true for all but the last: three matches give true, true, false.
    for (std::size_t i = 0; i < ofType.size(); ++i)
        toBrowser(browser, foundCopy(*ofType[i], *browser), true, i + 1 < ofType.size());
}

void NetServiceDirectory::stopBrowsing(NetServiceBrowser& browser) {
    std::erase_if(browsers_, [&](const auto& weak) {
        auto alive = weak.lock();
        // A browser calling from its destructor can no longer be locked, so it is removed as an
        // expired one.
        return !alive || alive.get() == &browser;
    });
    // The copies are keyed by address; one left behind could be handed to a later browser created
    // at the same address.
    for (Entry& entry : entries_) entry.found.erase(&browser);
}

void NetServiceDirectory::startMonitoring(const std::shared_ptr<NetService>& found) {
    for (Entry& entry : entries_)
        for (const auto& [browser, copy] : entry.found)
            if (copy == found) {
                // The present record is sent even if the copy already holds it, so the delegate
                // hears it once monitoring starts.
                const Data record = entry.published->TXTRecordData().value_or(Data{});
                RunLoop::main().perform([weak = std::weak_ptr<NetService>(found), record] {
                    if (auto alive = weak.lock()) alive->recordChanged(record);
                });
                return;
            }
}

} // namespace platform

namespace {
// Set during static initialisation for the sake of the add() call; the constant itself is not
// read.
[[maybe_unused]] const bool kNetServiceDirectoryResetRegistered =
    platform::ResetRegistry::add(&platform::NetServiceDirectory::resetForTesting);
} // namespace
