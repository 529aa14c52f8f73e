/*
 * Tests publishing, browsing and monitoring of network services, first through the directory
 * inside the process and last through a running avahi-daemon. Publishing registers a service with
 * the current backend, a browser reports matching services to its delegate, and a found service
 * can then be monitored for changes to its TXT record. Delegates write what they hear into
 * vectors, and the test environment has to be run before those are read. The backend is shared by
 * the process, so the test that installs one puts it back at the end.
 */
#include "platform/net/NetService.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/AvahiNetServiceBackend.h"
#include "platform/net/NetServiceBrowser.h"
#include "platform/net/NetServiceDirectory.h"

#include <unistd.h>

#include <gtest/gtest.h>

using platform::Data;
using platform::NetService;

namespace {

// Turns browser callbacks into one ordered list of strings, so a test can compare content and
// order together. The found services are kept as well, for a test to monitor one later.
struct Seen : platform::NetServiceBrowser::Delegate {
    std::vector<std::string> events;
    std::vector<std::shared_ptr<NetService>> found;
    void netServiceBrowserDidFindService(platform::NetServiceBrowser&, std::shared_ptr<NetService> service, bool more) override {
        // A trailing " +" marks that the browser announced more results to follow.
        events.push_back("found " + service->name() + (more ? " +" : ""));
        found.push_back(service);
    }
    void netServiceBrowserDidRemoveService(platform::NetServiceBrowser&, std::shared_ptr<NetService> service, bool) override {
        events.push_back("removed " + service->name());
    }
};

// Logs the "uid" of each record heard, in order of arrival; a record that cannot be parsed or has
// no such key is logged as "-".
struct Records : NetService::Delegate {
    std::vector<std::string> uids;
    void netServiceDidUpdateTXTRecordData(NetService&, const Data& data) override {
        auto record = NetService::dictionaryFromTXTRecordData(data);
        // The record is tested before it is searched, because parsing gives nothing for damaged
        // data.
        const bool has = record && record->count("uid");
        uids.push_back(has ? std::string(record->at("uid").begin(), record->at("uid").end()) : "-");
    }
};

Data uidRecord(const std::string& uid) {
    return NetService::dataFromTXTRecordDictionary({{"uid", Data(uid.begin(), uid.end())}});
}

} // namespace

TEST(NetServiceTest, TXTRecordsRoundTripAndDamageIsRefused) {
    // Covers a plain value, a key with an empty value, and a value too long to fit.
    const NetService::TXTRecord record{{"sid", Data{'A', 'B'}}, {"uid", Data{}}, {"x", Data(300, 'y')}};
    const auto data = NetService::dataFromTXTRecordDictionary(record);
    const auto back = NetService::dictionaryFromTXTRecordData(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at("sid"), (Data{'A', 'B'}));
    EXPECT_TRUE(back->at("uid").empty());
    // The string holds "x=" as well as the value, so 255 - 2 = 253 bytes of the 300 are left.
    EXPECT_EQ(back->at("x").size(), 253u) << "a string is at most 255 bytes";
    // The length byte promises 5 bytes but only 2 follow.
    EXPECT_FALSE(NetService::dictionaryFromTXTRecordData(Data{5, 'a', '='}));
    // The length is right here, but nothing stands before the equals sign, so there is no key.
    EXPECT_FALSE(NetService::dictionaryFromTXTRecordData(Data{2, '=', 'v'}));
}

TEST(NetServiceTest, BrowsersFindWhatIsPublishedThenAndLater) {
    platform::TestEnvironment env;
    NetService first("", "_t._tcp.", "box", 1000), second("", "_t._tcp.", "box", 1001), other("", "_u._tcp.", "box", 1002);
    first.publish();
    second.publish();
    other.publish();
    // Names must be unique within a type: the second "box" is renamed by the time publish returns,
    // while the one under the other type causes no clash.
    EXPECT_EQ(second.name(), "box (2)");
    auto browser = std::make_shared<platform::NetServiceBrowser>();
    Seen seen;
    browser->setDelegate(&seen);
    browser->searchForServicesOfType("_t._tcp.", "");
    ASSERT_TRUE(env.drain());
    // Both services were published before the search began and are still reported, the last
    // without the "more" mark. The service of the other type is absent.
    EXPECT_EQ(seen.events, (std::vector<std::string>{"found box +", "found box (2)"}));
    {
        // The inner scope ends this service's life while the browser is still searching; its
        // destruction withdraws it and gives the last "removed late".
        NetService late("", "_t._tcp.", "late", 1003);
        late.publish();
        first.stop();
        // Drained inside the scope, so that "found late" is delivered while the service still
        // exists.
        ASSERT_TRUE(env.drain());
    }
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(seen.events,
              (std::vector<std::string>{"found box +", "found box (2)", "found late", "removed box", "removed late"}));
}

TEST(NetServiceTest, AMonitoredServiceHearsItsRecordThenEachChangeUntilItStops) {
    platform::TestEnvironment env;
    NetService published("", "_t._tcp.", "box", 1000);
    ASSERT_TRUE(published.setTXTRecordData(uidRecord("A")));
    published.publish();
    auto browser = std::make_shared<platform::NetServiceBrowser>();
    Seen seen;
    browser->setDelegate(&seen);
    browser->searchForServicesOfType("_t._tcp.", "");
    ASSERT_TRUE(env.drain());
    ASSERT_EQ(seen.found.size(), 1u);
    auto found = seen.found.front();
    EXPECT_EQ(found->port(), 1000);
    Records records;
    found->setDelegate(&records);
    // Monitoring begins by delivering the record already set, which is where the "A" comes from.
    found->startMonitoring();
    ASSERT_TRUE(env.drain());
    ASSERT_TRUE(published.setTXTRecordData(uidRecord("B")));
    EXPECT_FALSE(published.setTXTRecordData(Data{5, 'a'})) << "a damaged record is refused and not announced";
    ASSERT_TRUE(env.drain());
    // Stopping comes before "C" is set, so the change succeeds for the publisher but is not heard.
    found->stopMonitoring();
    ASSERT_TRUE(published.setTXTRecordData(uidRecord("C")));
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(records.uids, (std::vector<std::string>{"A", "B"}));
    // A published service cannot be monitored, a found one cannot be published.
    found->publish();
    EXPECT_FALSE(found->isPublished());
}

TEST(NetServiceTest, WithoutADaemonTheProcessDirectoryIsUsed) {
    platform::TestEnvironment env;
    // With a daemon present the fallback cannot be observed, so the test is skipped.
    if (platform::AvahiNetServiceBackend::connect()) GTEST_SKIP() << "an avahi-daemon answers here";
    EXPECT_FALSE(platform::NetServiceBackend::useMulticastDNSIfAvailable());
    // Compares addresses: the current backend must be the shared directory itself.
    EXPECT_EQ(&platform::NetServiceBackend::current(), &platform::NetServiceDirectory::shared());
    // Asked for on first use, as the program does: the first service published is the directory's.
    platform::NetServiceBackend::resetForTesting();
    // This only asks for the choice to be made later; the publish below brings it about, and
    // without a daemon it lands on the directory.
    platform::NetServiceBackend::useMulticastDNSOnFirstUse();
    NetService published("", "_varnellotest._tcp.", "first-use", 4321);
    published.publish();
    EXPECT_TRUE(published.isPublished());
    EXPECT_EQ(&platform::NetServiceBackend::current(), &platform::NetServiceDirectory::shared());
}

// Through the network's multicast DNS: needs a running avahi-daemon.
TEST(NetServiceTest, PublishesFindsAndMonitorsThroughTheAvahiDaemon) {
    platform::TestEnvironment env;
    auto backend = platform::AvahiNetServiceBackend::connect();
    if (!backend) GTEST_SKIP() << "no avahi-daemon answers";
    platform::NetServiceBackend::setCurrentForTesting(std::move(backend));
    // The process id keeps runs on the same network from claiming one name, which would lead to a
    // rename and fail the name check below.
    const std::string name = "varnello-test-" + std::to_string(::getpid());
    {
        // The services and the browser live in an inner scope so that they are gone before the
        // backend they use is reset.
        NetService published("", "_varnellotest._tcp.", name, 4321);
        ASSERT_TRUE(published.setTXTRecordData(uidRecord("A")));
        published.publish();
        EXPECT_EQ(published.name(), name);
        auto browser = std::make_shared<platform::NetServiceBrowser>();
        Seen seen;
        browser->setDelegate(&seen);
        browser->searchForServicesOfType("_varnellotest._tcp.", "");
        std::shared_ptr<NetService> found;
        // Answers come from another process, so the test runs until the condition holds instead of
        // draining what is queued.
        ASSERT_TRUE(env.runUntil([&] {
            // Others on the network may publish the same type, so the service is picked by name.
            for (const auto& service : seen.found)
                if (service->name() == name) found = service;
            return found != nullptr;
        }));
        EXPECT_EQ(found->port(), 4321);
        EXPECT_FALSE(found->hostName().empty());
        Records records;
        found->setDelegate(&records);
        found->startMonitoring();
        ASSERT_TRUE(published.setTXTRecordData(uidRecord("B")));
        // Waits for the last record to be "B" without fixing how many arrive, as "A" might be
        // heard more than once.
        EXPECT_TRUE(env.runUntil([&] { return !records.uids.empty() && records.uids.back() == "B"; })) << records.uids.size();
        EXPECT_EQ(records.uids.front(), "A");
        published.stop();
        EXPECT_TRUE(env.runUntil([&] { return !seen.events.empty() && seen.events.back() == "removed " + name; }));
        browser->stop();
    }
    platform::NetServiceBackend::resetForTesting();
}
