/*
 * Checks how the coordinator picks a player type for a playlist item, and how the user's default
 * player feeds that pick. A table of cases sets up the fakes, the stored settings and the premium
 * hook, then asks for a type; an item with a fixed type can only get that type or none, while an
 * open item walks the priority list, default first. The remaining tests cover the list itself, the
 * texts for types, the stub for an uninstalled type, and setting a default through a loopback
 * server, where the choice counts only once the reply confirms it.
 */
#include "PlayerCoordinatorFixture.h"
#include "support/RunUntilAdvancing.h"

#include "support/LoopbackServer.h"
#include "tools/service/PlayerMethodsHandler.h"

#include <set>

using testsupport::NotificationRecorder;

namespace {

// One row of the choice table. When open is true the item is built without a type, so itemType has
// no effect on that row. An empty expected means that no player may be chosen.
struct ChoiceCase {
    const char* name;
    bool open;
    std::int64_t itemType;
    // Types whose fake player accepts the item. Being listed is not enough to be chosen: video
    // must also be switched on, and type 5 needs premium.
    std::set<std::int64_t> canPlay;
    bool youtubeEnabled;
    bool premium;
    std::int64_t streamingService;
    std::int64_t defaultPlayer;
    std::optional<std::int64_t> expected;
};

// Names the case in test listings (the default prints raw bytes, padding included).
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

// The fixture supplies fakes, defaults and coordinator anew to the test body, and the row comes in
// through GetParam.
class ChoiceTest : public PlayerCoordinatorTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceTest, TypeFollowsFixedTypeOrPrioritiesPlayabilityAndSwitches) {
    const auto c = GetParam();
    // Each fake gets an answer, so a type left out of the row refuses the item. The flag is
    // captured by value because the lambda outlives this loop iteration.
    for (auto& [type, service] : fakes.services) {
        const bool can = c.canPlay.count(type) > 0;
        service->fake()->canPlay = [can](const VQDPlayerItem&) { return can; };
    }
    defaults().setBool(c.youtubeEnabled, "youtube_enabled");
    defaults().setInteger(c.streamingService, "streamingServicesUserDefaultsKey");
    // The hooks are read, changed in one place and set back, which keeps the others that the
    // fixture installed.
    auto hooks = coordinator->hooks();
    hooks.isPremiumUser = [premium = c.premium] { return premium; };
    coordinator->setHooks(hooks);
    // With false as the second argument the default takes effect at once, so no wait is needed
    // before the type is asked for.
    coordinator->setDefaultPlayer(c.defaultPlayer, false, nullptr);

    auto track = testsupport::makeTrack("1");
    auto item = c.open ? VQDPlaylistItem::initWithItem(track) : VQDPlaylistItem::initWithItemType(c.itemType, track);
    EXPECT_EQ(coordinator->playerTypeForPlaylistItem(*item), c.expected) << c.name;
    // The yes or no answer has to agree with the chosen type, so it is derived from the same
    // expected value.
    EXPECT_EQ(coordinator->canPlayPlaylistItem(*item), c.expected.has_value()) << c.name;
}

// In the row for default streaming without premium the order is 5, 2, 1, 3: type 5 is refused for
// lack of premium although its fake would play, type 2 cannot play, so 1 is chosen. With the
// default video disabled the order is 3, 2, 1, 3, and 3 is passed over twice if need be, so 1 wins
// again.
INSTANTIATE_TEST_SUITE_P(
    Table, ChoiceTest,
    ::testing::Values(ChoiceCase{"video off", false, 3, {3}, false, false, 0, 1, std::nullopt},
                      ChoiceCase{"video on", false, 3, {3}, true, false, 0, 1, 3},
                      ChoiceCase{"fixed, player cannot", false, 1, {2}, false, false, 0, 1, std::nullopt},
                      ChoiceCase{"streaming without premium", false, 5, {5}, false, false, 0, 1, std::nullopt},
                      ChoiceCase{"streaming with premium", false, 5, {5}, false, true, 0, 1, 5},
                      ChoiceCase{"subscription connected", false, 6, {6}, false, false, 2, 1, 6},
                      ChoiceCase{"subscription, corrupt setting", false, 6, {6}, false, false, 9, 1, std::nullopt},
                      ChoiceCase{"open: library first", true, 1, {1, 2}, false, false, 0, 1, 2},
                      ChoiceCase{"open: preview when no library", true, 1, {1}, false, false, 0, 1, 1},
                      ChoiceCase{"open: default video first", true, 1, {1, 2, 3}, true, false, 0, 3, 3},
                      ChoiceCase{"open: default video disabled", true, 1, {1, 3}, false, false, 0, 3, 1},
                      ChoiceCase{"open: default streaming plays it", true, 1, {1, 5}, false, true, 0, 5, 5},
                      ChoiceCase{"open: default streaming cannot, preview", true, 1, {1}, false, true, 0, 5, 1},
                      ChoiceCase{"open: default streaming without premium", true, 1, {1, 5}, false, false, 0, 5, 1},
                      ChoiceCase{"open: nothing plays", true, 1, {}, true, true, 2, 5, std::nullopt}));

TEST_F(PlayerCoordinatorTest, PrioritiesPutTheDefaultInFront) {
    // The base order is 2, 1, 3 and the default is put before it without removing its later entry,
    // so 3 gives 3, 2, 1, 3. Type 1 is the exception and adds nothing in front.
    const std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>> cases = {
        {1, {2, 1, 3}}, {3, {3, 2, 1, 3}}, {2, {2, 2, 1, 3}}, {6, {6, 2, 1, 3}}};
    for (const auto& [type, expected] : cases) {
        coordinator->setDefaultPlayer(type, false, nullptr);
        EXPECT_EQ(coordinator->playerPrioritiesForPeravoTrack(), expected) << type;
        EXPECT_EQ(defaults().integerForKey("song_playback_default_player"), type);
    }
}

TEST_F(PlayerCoordinatorTest, AStoredDefaultIsAppliedAtStartAndAnInvalidOneReadsAsPreview) {
    for (const auto& [stored, expected] :
         std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>>{{5, {5, 2, 1, 3}}, {42, {2, 1, 3}}}) {
        defaults().setInteger(stored, "song_playback_default_player");
        // The setting is written before the reset because the test is about what a new shared
        // instance reads at its start. The stored 42 is no known type, so the list is the one for
        // type 1.
        VQDPlayerCoordinator::resetForTesting();
        EXPECT_EQ(VQDPlayerCoordinator::sharedInstance()->playerPrioritiesForPeravoTrack(), expected) << stored;
    }
}

TEST_F(PlayerCoordinatorTest, TypeTextsTurnBackIntoTypesWithoutRegardToCase) {
    bool exists = false;
    EXPECT_EQ(VQDPlayerCoordinator::playerTypeFromString("APPLEMUSIC", &exists), 6);
    EXPECT_TRUE(exists);
    EXPECT_EQ(VQDPlayerCoordinator::playerTypeFromString("query", &exists), 4);
    // An unknown text also yields 1, a real type, so callers need the exists flag to tell the
    // fallback from a match.
    EXPECT_EQ(VQDPlayerCoordinator::playerTypeFromString("jukebox", &exists), 1);
    EXPECT_FALSE(exists);
}

TEST_F(PlayerCoordinatorTest, UninstalledTypesGetAStubServiceThatPlaysNothing) {
    VQDPlayerCoordinator::resetForTesting();
    // A null maker leaves this type without a service of its own, which makes the lookup below
    // fall back to the stub.
    VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeSpotify, nullptr);
    auto fresh = VQDPlayerCoordinator::sharedInstance();
    auto service = fresh->playerServiceOfType(VQDPlayerServiceTypeSpotify);
    // Asking twice must return the same object, so the stub is kept rather than made anew for each
    // call.
    EXPECT_EQ(service, fresh->playerServiceOfType(VQDPlayerServiceTypeSpotify));
    EXPECT_EQ(service->playerTypeString(), "spotify");
    EXPECT_EQ(service->player()->type(), VQDPlayerServiceTypeSpotify);
    EXPECT_FALSE(service->player()->canPlayItem(std::string("spotify:track:1")));
}

// The default player against a test server that answers as the local service does.
class DefaultPlayerTest : public PlayerCoordinatorTest {
protected:
    // The base SetUp has to run first, since the coordinator used below comes from it.
    void SetUp() override {
        PlayerCoordinatorTest::SetUp();
        service_ = std::make_unique<testsupport::LoopbackServer>();
        service_->handle("/v2/", [](const testsupport::LoopbackServer::Request& request) {
            testsupport::LoopbackServer::Response response;
            // The search text is 10 characters long, so at + 10 is where the value begins;
            // everything from there to the end of the query is passed on. Without the parameter
            // the handler gets an empty text.
            const auto at = request.query.find("interface=");
            response.body = service::PlayerMethodsHandler::preferredMusicSourceReply(
                at == std::string::npos ? "" : request.query.substr(at + 10));
            response.contentType = "text/xml";
            return response;
        });
        defaults().setObject(platform::Value(service_->url("")), "api_base_url");
        auto hooks = coordinator->hooks();
        hooks.isLoggedIn = [] { return true; };
        coordinator->setHooks(hooks);
    }
    // Sets a default through the service and waits for the answer. The results are shared with the
    // callback so that a late call still has somewhere to write, and the extra drain lets a second
    // call show up. Comparing the returned vector with a single value thus also checks that the
    // callback ran once.
    std::vector<bool> choose(std::int64_t type) {
        auto results = std::make_shared<std::vector<bool>>();
        coordinator->setDefaultPlayer(type, true, [results](bool ok) { results->push_back(ok); });
        EXPECT_TRUE(testsupport::runUntilAdvancing(
            env, [&] { return !results->empty(); }, 0.01));
        env.drain();
        return *results;
    }
    std::unique_ptr<testsupport::LoopbackServer> service_;
};

TEST_F(DefaultPlayerTest, ASignedInChoiceIsStoredOnlyWhenTheServiceConfirms) {
    NotificationRecorder recorder({kVQDDefaultPlayerTypeChangedNotification});
    EXPECT_EQ(choose(VQDPlayerServiceTypeAppleMusic), std::vector<bool>{true});
    EXPECT_EQ(coordinator->defaultPlayer(), VQDPlayerServiceTypeAppleMusic);
    EXPECT_EQ(defaults().integerForKey("song_playback_default_player"), VQDPlayerServiceTypeAppleMusic);
    EXPECT_EQ(coordinator->playerPrioritiesForPeravoTrack(), (std::vector<std::int64_t>{6, 2, 1, 3}));
    EXPECT_EQ(recorder.entries.size(), 1u);

    recorder.clear();
    // Nothing accepts connections on this port, so the next choice fails in transport. The
    // default, the stored setting and the priorities must all keep type 6 from the first choice,
    // with no notification sent.
    testsupport::RefusingPort stopped;
    defaults().setObject(platform::Value("http://127.0.0.1:" + std::to_string(stopped.port())), "api_base_url");
    EXPECT_EQ(choose(VQDPlayerServiceTypeYouTube), std::vector<bool>{false});
    EXPECT_EQ(coordinator->defaultPlayer(), VQDPlayerServiceTypeAppleMusic);
    EXPECT_EQ(defaults().integerForKey("song_playback_default_player"), VQDPlayerServiceTypeAppleMusic);
    EXPECT_EQ(coordinator->playerPrioritiesForPeravoTrack(), (std::vector<std::int64_t>{6, 2, 1, 3}));
    EXPECT_TRUE(recorder.entries.empty());
}

TEST_F(DefaultPlayerTest, AReplyWithoutDataOrWithoutSuccessIsAFailure) {
    testsupport::LoopbackServer server;
    // Status 200 alone does not confirm a choice: first the body is empty, then it says success is
    // false.
    server.respond("/v2/", 200, "", "text/xml");
    defaults().setObject(platform::Value(server.url("")), "api_base_url");
    const auto before = server.requestCount();
    EXPECT_EQ(choose(VQDPlayerServiceTypeSpotify), std::vector<bool>{false});
    server.respond("/v2/", 200, "<connect_preferred_music_source success=\"false\"/>", "text/xml");
    EXPECT_EQ(choose(VQDPlayerServiceTypeSpotify), std::vector<bool>{false});
    EXPECT_EQ(coordinator->defaultPlayer(), VQDPlayerServiceTypePreview);
    // Exactly two more requests show that both choices reached the server and that neither failure
    // was retried.
    EXPECT_EQ(server.requestCount(), before + 2);
}

} // namespace
