/*
 * Checks how the streaming service manager switches, disconnects and looks up services, and what
 * it tells the server while doing so. A loopback server stands in for the service: it answers a
 * disconnection with whatever reply the test has set, and it keeps the requests, which the tests
 * count and search. The coordinator from the base fixture holds the default player, which falls
 * back to 1 when the service it belongs to is let go. Most calls finish through a completion, so
 * the tests run them through await, which pumps the environment until the answer is in. Switching
 * and disconnecting treat a refusal differently: a switch goes ahead and reports false, a reported
 * disconnection leaves everything as it was.
 */
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "Classes/PlayerSDK/PlayerCoordinatorFixture.h"
#include "Classes/account/VQAccountsManager.h"
#include "Classes/streaming/VQUAppleMusicStreamingService.h"
#include "Classes/streaming/VQUSpotifyStreamingService.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "support/LoopbackServer.h"
#include "support/RunUntilAdvancing.h"
#include "tools/service/PlayerMethodsHandler.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Type = VQUStreamingServiceType;

// The manager against a test server that answers the disconnection as it is told, the default
// player's report as the local service does, and keeps the account updates.
class StreamingManagerTest : public PlayerCoordinatorTest {
protected:
    // The base fixture has to be set up first, because signedIn works on its coordinator. Both
    // base URLs point at the loopback server before the manager is fetched, so that no request of
    // a test can go elsewhere.
    void SetUp() override {
        PlayerCoordinatorTest::SetUp();
        server.handle("/v2/", [this](const testsupport::LoopbackServer::Request& request) {
            testsupport::LoopbackServer::Response response;
            response.contentType = "text/xml";
            // This test has to come before the one for "interface=", because a disconnection names
            // its interface too and would otherwise get the reply meant for the default player's
            // report.
            if (request.query.find("method=disconnectService") != std::string::npos) {
                response.body = disconnectReply;
            } else if (const auto at = request.query.find("interface="); at != std::string::npos) {
                // "interface=" is 10 characters long, so the handler is given what follows it up
                // to the end of the query.
                response.body = service::PlayerMethodsHandler::preferredMusicSourceReply(request.query.substr(at + 10));
            }
            return response;
        });
        defaults().setObject(platform::Value(server.url("")), "api_base_url");
        VQAccountsManager::sharedManager()->setBaseURL(server.url("/v2/?"));
        signedIn(true);
        manager = VQUStreamingServiceManager::sharedInstance();
    }
    // Copies the present hooks and replaces one of them, so that the others set by the base
    // fixture stay in force.
    void signedIn(bool in) {
        auto hooks = coordinator->hooks();
        hooks.isLoggedIn = [in] { return in; };
        coordinator->setHooks(hooks);
    }
    // Runs a call to its completion; none when it never completes.
    std::optional<bool> await(const std::function<void(VQUStreamingService::Completion)>& call) {
        // The result lives on the heap and is shared with the completion. If the wait runs out and
        // the completion comes later, it still writes to a live object and not to a stack frame
        // that is gone.
        auto result = std::make_shared<std::optional<bool>>();
        call([result](bool ok) { *result = ok; });
        (void)testsupport::runUntilAdvancing(
            env, [&] { return result->has_value(); }, 0.01, 5);
        env.drain();
        return *result;
    }
    // Returns the matching requests in the order the server kept them, each as its query followed
    // by a space and the body if there is one. One search can therefore look at both. The name is
    // matched as a plain substring, which lets a caller append the next parameter, as in
    // "setPreferredMusicSource&interface=preview".
    std::vector<std::string> queries(const std::string& method) const {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            if (r.query.find("method=" + method) != std::string::npos)
                out.push_back(r.query + (r.body.empty() ? "" : " " + r.body));
        return out;
    }
    static Type stored() { return VQUStreamingServiceManager::sharedInstance()->activeServiceType(); }

    testsupport::LoopbackServer server;
    std::string disconnectReply = "<disconnect_service success=\"true\"/>";
    std::shared_ptr<VQUStreamingServiceManager> manager;
};

TEST_F(StreamingManagerTest, SwitchingServicesFollowsTheConnectedServiceAndTheDefaultPlayer) {
    struct Case {
        const char* name;
        Type from;
        std::int64_t defaultPlayer;
        bool signedIn;
        std::string disconnectReply;
        bool expected;
        std::size_t disconnects;   // requests "disconnectService"
        std::int64_t defaultAfter; // the default player at the end
        std::size_t changedPosts;  // "activeServiceChanged"
    };
    const std::string yes = "<disconnect_service success=\"true\"/>";
    // The default player moves only if it belongs to the service being left. Leaving Spotify with
    // default 5 ends at 1, but with default 2 it stays at 2. A switch from the same service or
    // from none sends no disconnection and posts nothing, so its last three numbers are 0, the
    // unchanged default and 0.
    const Case cases[] = {
        {"already active", Type::appleMusic, 6, true, yes, true, 0, 6, 0},
        {"from none", Type::none, 1, true, yes, true, 0, 1, 0},
        {"spotify default, signed in", Type::spotify, 5, true, yes, true, 1, 1, 1},
        {"spotify default, no account", Type::spotify, 5, false, yes, true, 1, 1, 1},
        {"library default kept", Type::spotify, 2, true, yes, true, 1, 2, 1},
        // The server did not hear it: the old service is let go all the same, and the caller hears false.
        {"no reply", Type::spotify, 5, true, "", false, 1, 1, 1},
        {"success false", Type::spotify, 5, true, "<disconnect_service success=\"false\"/>", false, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signedIn(c.signedIn);
        disconnectReply = c.disconnectReply;
        // The starting state is written before the requests are counted and the observer is added,
        // so nothing caused by this preparation is taken for an effect of the switch.
        coordinator->setDefaultPlayer(c.defaultPlayer, false, nullptr);
        manager->setActiveServiceType(c.from);
        // The server keeps the requests of all cases, so each case compares with the count at its
        // own start.
        const auto before = queries("disconnectService").size();
        // Takes the stored service and the default player at the moment of each post, since
        // looking after the switch would show only the final state.
        std::vector<std::pair<Type, std::int64_t>> atNotification;
        platform::ScopedObserver observer(
            platform::NotificationCenter::defaultCenter(),
            platform::NotificationCenter::defaultCenter().addObserver(
                VQUStreamingServiceManager::activeServiceChanged, nullptr,
                [&](const platform::Notification&) { atNotification.emplace_back(stored(), coordinator->defaultPlayer()); }));
        auto result = await([&](VQUStreamingService::Completion done) {
            manager->setActiveServiceTypeDisconnectingCurrentWithActiveServiceType(Type::appleMusic, std::move(done));
        });
        EXPECT_EQ(result, std::optional<bool>(c.expected));
        // Holds for the failing replies too: the new service is stored even when the caller hears
        // false.
        EXPECT_EQ(stored(), Type::appleMusic);
        EXPECT_EQ(queries("disconnectService").size() - before, c.disconnects);
        EXPECT_EQ(coordinator->defaultPlayer(), c.defaultAfter);
        ASSERT_EQ(atNotification.size(), c.changedPosts);
        // The notification goes out while no service is stored.
        if (c.changedPosts) {
            // The old service is cleared and announced before the new one is stored, so an
            // observer that asks for the active service during the post finds none.
            EXPECT_EQ(atNotification.front().first, Type::none);
        }
    }
    // The only case that starts from Apple Music is already there and sends nothing, so each
    // disconnection seen must name Spotify.
    for (const auto& query : queries("disconnectService")) EXPECT_NE(query.find("interface=spotify"), std::string::npos) << query;
    // Signed in, the reset default player was reported as the preview stream.
    EXPECT_FALSE(queries("setPreferredMusicSource&interface=preview").empty());
}

TEST_F(StreamingManagerTest, DisconnectingWithAReportKeepsTheServiceWhenTheServerRefuses) {
    manager->setActiveServiceType(Type::appleMusic);
    coordinator->setDefaultPlayer(6, false, nullptr);
    // With a report, the server's answer decides. On a refusal the service, the default player and
    // the observers are left untouched, whereas a switch would have dropped the service.
    disconnectReply = "<disconnect_service success=\"false\"/>";
    testsupport::NotificationRecorder recorder({VQUStreamingServiceManager::activeServiceChanged});
    EXPECT_EQ(await([&](auto done) { manager->disconnectActiveServiceWithReportToServer(true, done); }),
              std::optional<bool>(false));
    EXPECT_EQ(stored(), Type::appleMusic);
    EXPECT_EQ(coordinator->defaultPlayer(), 6);
    EXPECT_TRUE(recorder.entries.empty());

    disconnectReply = "<disconnect_service success=\"true\"/>";
    EXPECT_EQ(await([&](auto done) { manager->disconnectActiveServiceWithReportToServer(true, done); }),
              std::optional<bool>(true));
    EXPECT_EQ(stored(), Type::none);
    EXPECT_EQ(coordinator->defaultPlayer(), 1);
    EXPECT_EQ(recorder.entries.size(), 1u);
    // The refused request counts as well: one refused and one accepted make two. The later calls
    // must not raise this number.
    ASSERT_EQ(queries("disconnectService").size(), 2u);
    EXPECT_NE(queries("disconnectService")[0].find("interface=applemusic"), std::string::npos);

    // Nothing connected: done at once, nothing sent.
    EXPECT_EQ(await([&](auto done) { manager->disconnectActiveServiceWithReportToServer(true, done); }),
              std::optional<bool>(true));
    // Without a report the server hears nothing.
    manager->setActiveServiceType(Type::spotify);
    EXPECT_EQ(await([&](auto done) { manager->disconnectActiveServiceWithReportToServer(false, done); }),
              std::optional<bool>(true));
    EXPECT_EQ(stored(), Type::none);
    EXPECT_EQ(queries("disconnectService").size(), 2u);
    // One post came from the accepted disconnection and one from the disconnection without a
    // report. The call with nothing connected added none.
    EXPECT_EQ(recorder.entries.size(), 2u);
}

TEST_F(StreamingManagerTest, ServicesAreFoundByTypeAndExactName) {
    auto none = manager->streamingServiceWithServiceType(Type::none);
    // A new object is made for each request for none, unlike the two named services, which are
    // shared instances. The first is still held here, so the second cannot reuse its address and
    // the comparison is sound.
    EXPECT_NE(none, manager->streamingServiceWithServiceType(Type::none));
    EXPECT_EQ(none->typeString(), "");
    EXPECT_FALSE(none->isAvailable());
    EXPECT_EQ(manager->streamingServiceWithTypeString("Spotify"), nullptr);
    EXPECT_EQ(manager->streamingServiceWithTypeString("spotify"), VQUSpotifyStreamingService::sharedInstance());
    EXPECT_EQ(manager->streamingServiceWithTypeString("applemusic"), VQUAppleMusicStreamingService::sharedInstance());
    EXPECT_EQ(manager->streamingServiceWithTypeString(""), nullptr);
    EXPECT_EQ(manager->activeService(), nullptr);

    const struct {
        Type type;
        const char* name;
        const char* display;
        const char* enabledKey;
    } named[] = {{Type::spotify, "spotify", "Spotify", "spotify_integration_enabled"},
                 {Type::appleMusic, "applemusic", "Apple Music", "AppleMusicEnabled"}};
    for (const auto& n : named) {
        auto service = manager->streamingServiceWithServiceType(n.type);
        EXPECT_EQ(service->typeString(), n.name);
        EXPECT_EQ(service->displayName(), n.display);
        // Availability is read afresh from the defaults: the same object turns available as soon
        // as its key is set.
        EXPECT_FALSE(service->isAvailable());
        defaults().setBool(true, n.enabledKey);
        EXPECT_TRUE(service->isAvailable());
    }
    // The loop has left both keys switched on, so both services are now listed.
    EXPECT_EQ(manager->availableServices().size(), 2u);
    // A stored value that names no service is none.
    defaults().setInteger(7, VQUStreamingServiceManager::kActiveServiceDefaultsKey);
    EXPECT_EQ(manager->activeServiceType(), Type::none);
    EXPECT_EQ(manager->activeService(), nullptr);
}

// The calls are off, on, on, off. Starting from off, only the second and the fourth change the
// setting, so exactly two updates go out, the first carrying 1 and the second 0.
TEST_F(StreamingManagerTest, TheAutoAddSettingIsSentOnlyWhenItChanges) {
    manager->setAutoAddToPlaylist(false);
    EXPECT_TRUE(queries("updateVQUser").empty());
    manager->setAutoAddToPlaylist(true);
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env, [&] { return queries("updateVQUser").size() == 1; }, 0.01));
    manager->setAutoAddToPlaylist(true);
    manager->setAutoAddToPlaylist(false);
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env, [&] { return queries("updateVQUser").size() == 2; }, 0.01));
    env.drain();
    // Counting again after the drain catches a late request from the calls that changed nothing,
    // which the waits above could have missed.
    const auto sent = queries("updateVQUser");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].find("<user_info auto_add_playlist=\"1\" type=\"emailpw\""), std::string::npos) << sent[0];
    EXPECT_NE(sent[1].find("auto_add_playlist=\"0\""), std::string::npos) << sent[1];
    EXPECT_FALSE(manager->autoAddToPlaylist());
}

// Uses no fixture, because the fixture fetches the manager in its SetUp and the older key has to
// be in the defaults before that.
TEST(StreamingManagerMigrationTest, TheOlderAutoAddKeyMovesOverOnce) {
    platform::TestEnvironment env;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(true, VQUStreamingServiceManager::kLegacyAutoAddDefaultsKey);
    auto manager = VQUStreamingServiceManager::sharedInstance();
    EXPECT_TRUE(manager->autoAddToPlaylist());
    EXPECT_TRUE(defaults.objectForKey(VQUStreamingServiceManager::kLegacyAutoAddDefaultsKey).isNull());
    // The older key is gone by now, so a later fetch of the manager must keep this value and not
    // turn the setting on again.
    defaults.setBool(false, VQUStreamingServiceManager::kAutoAddDefaultsKey);
    EXPECT_FALSE(VQUStreamingServiceManager::sharedInstance()->autoAddToPlaylist());
}

} // namespace
