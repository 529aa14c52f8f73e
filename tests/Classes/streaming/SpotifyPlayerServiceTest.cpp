/*
 * Checks how the Spotify player service lists playlists, pages through their tracks, looks one up
 * by URI and builds its web requests. The service is installed and then fetched from the
 * coordinator, as an app launch would leave it, and it talks to the fixture's local server. The
 * helpers list() and items() turn callbacks into returned structs by pumping until a done flag is
 * set. Failures are told apart from empty results through optionals and an error value, and
 * through the alerts on screen. One test moves the web API's base URL to a second server that
 * answers badly on purpose.
 */
#include "tests/Classes/account/StreamingLinkFixture.h"

#include "Classes/net/VQServerHosts.h"
#include "Classes/streaming/StreamingInstaller.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "PlayerSDK/VQDSpotifyPlayer.h"
#include "PlayerSDK/VQDSpotifyPlayerPlaylist.h"
#include "PlayerSDK/VQDSpotifyPlayerService.h"
#include "PlayerSDK/VQDSpotifyTrack.h"
#include "library/StreamingClient/StreamingWebAPI.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "support/LoopbackServer.h"

namespace {

// A summary with nothing but a URI; the other fields keep their defaults, which is what the
// missing-artwork check relies on.
std::shared_ptr<const StreamingPlaylistSummary> summary(std::optional<std::string> uri) {
    auto playlist = std::make_shared<StreamingPlaylistSummary>();
    playlist->uri = std::move(uri);
    return playlist;
}

TEST(VQDSpotifyPlayerPlaylistTest, OwnerIDJoinsTheOwnerAndThePlaylistCode) {
    // Both a user and a playlist part are needed. From spotify:user:anna:playlist:7x the owner ID
    // is "anna 7x"; with either part missing there is none, not half of one.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {"spotify:user:anna:playlist:7x", "anna 7x"},
        {"spotify:playlist:7x", std::nullopt},
        {"spotify:user:anna", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [uri, owner] : cases) EXPECT_EQ(VQDSpotifyPlayerPlaylist(summary(uri)).ownerID(), owner);
    // summary() returns a pointer to const, so a mutable copy is made before the fields are filled
    // in.
    auto images = std::make_shared<StreamingPlaylistSummary>(*summary("spotify:user:anna:playlist:7x"));
    images->images = {{60, "small"}, {120, "medium"}, {300, "large"}};
    images->name = "Evening";
    images->trackCount = 9;
    VQDSpotifyPlayerPlaylist playlist(images);
    // Of the images 60, 120 and 300 wide, the one at 300 is chosen.
    EXPECT_EQ(playlist.artworkURLString(), "large");
    EXPECT_EQ(playlist.name(), "Evening");
    EXPECT_EQ(playlist.itemCount(), 9);
    EXPECT_EQ(playlist.playerType(), VQDPlayerServiceTypeSpotify);
    EXPECT_FALSE(VQDSpotifyPlayerPlaylist(summary(std::nullopt)).artworkURLString());
}

// The service as the launch installs it, against the local service's playlists.
class SpotifyPlayerServiceTest : public StreamingLinkTest {
protected:
    // The fixture must be up before the install, and the install must come before the lookup,
    // since the coordinator is asked for the installed service.
    void SetUp() override {
        StreamingLinkTest::SetUp();
        StreamingInstaller::install();
        // The cast gives null when the coordinator has no service of this type or one of another
        // class; the ASSERT below then stops the test before spotify_ is used.
        spotify_ = std::dynamic_pointer_cast<VQDSpotifyPlayerService>(
            VQDPlayerCoordinator::sharedInstance()->playerServiceOfType(VQDPlayerServiceTypeSpotify));
        ASSERT_TRUE(spotify_);
    }
    // What one loadPlaylists call answered. An empty optional in playlists means the listing
    // failed, which differs from a list with no entries; collection is the paging object to hand
    // back for the next page.
    struct Listed {
        bool done = false;
        VQDPlayerService::Collection collection;
        std::optional<VQDPlayerService::Playlists> playlists;
        std::optional<std::int64_t> total;
    };
    // The limit is the page size, not the total: with 2 asked for and 3 on the server, two
    // playlists come back with a total of 3.
    Listed list(std::int64_t limit) {
        Listed listed;
        spotify_->loadPlaylists(limit, [&](auto collection, auto playlists, auto total) {
            // Assigns the whole struct at once, so done never becomes true before the other fields
            // are filled. The values must follow the order in which the fields are declared.
            listed = {true, std::move(collection), std::move(playlists), total};
        });
        EXPECT_TRUE(runUntil([&] { return listed.done; }));
        return listed;
    }
    // Finds a playlist by its shown name among the first 50, or gives null. A failed listing
    // counts as an empty one, so callers see null then too.
    std::shared_ptr<VQDSpotifyPlayerPlaylist> listedPlaylist(const std::string& name) {
        for (const auto& playlist : list(50).playlists.value_or(VQDPlayerService::Playlists{}))
            if (playlist->name() == name) return std::dynamic_pointer_cast<VQDSpotifyPlayerPlaylist>(playlist);
        return nullptr;
    }
    // What one loadItems call answered. The items are empty after a failure as well, so failure is
    // the field that tells the two apart; total is a length in seconds.
    struct Loaded {
        bool done = false;
        VQDPlaylist::Items items;
        std::optional<double> total;
        std::optional<platform::Error> failure;
    };
    Loaded items(const VQDPlayerPlaylist& playlist) {
        Loaded loaded;
        playlist.loadItems([&](const auto& items, auto total, const auto& failure) { loaded = {true, items, total, failure}; });
        EXPECT_TRUE(runUntil([&] { return loaded.done; }));
        return loaded;
    }
    // Returns the text of each alert on screen, so a comparison with a one-element list also
    // proves that no second alert was shown.
    static std::vector<std::string> alertMessages() {
        std::vector<std::string> messages;
        for (const auto& alert : platform::AlertView::visibleAlerts()) messages.push_back(alert->message());
        return messages;
    }

    std::shared_ptr<VQDSpotifyPlayerService> spotify_;
};

// The enabled state follows the linked account and not the setter: false before linking, still
// false after setServiceEnabled(true), and true once linked.
TEST_F(SpotifyPlayerServiceTest, DescribesItselfAndIsUsableWhileTheAccountIsPremium) {
    EXPECT_EQ(spotify_->playerTypeString(), "spotify");
    EXPECT_EQ(spotify_->displayName(), "Spotify");
    EXPECT_EQ(spotify_->menuItemConfig()->menuItemString, "Spotify");
    EXPECT_EQ(spotify_->progressColor(), appearanceColorCache()->colorWithRGBAHex("2ebd59"));
    EXPECT_EQ(spotify_->player(), std::static_pointer_cast<VQDAudioPlayer>(VQDSpotifyPlayer::sharedInstance()));
    EXPECT_FALSE(spotify_->serviceEnabled());
    spotify_->setServiceEnabled(true); // kept, not read
    EXPECT_FALSE(spotify_->serviceEnabled());
    ASSERT_TRUE(link());
    EXPECT_TRUE(spotify_->serviceEnabled());
    // The coordinator's answer by type has to agree with the service's own.
    EXPECT_TRUE(VQDPlayerCoordinator::sharedInstance()->serviceEnabledForType(VQDPlayerServiceTypeSpotify));
}

TEST_F(SpotifyPlayerServiceTest, ListsThePlaylistsInPagesAndOnlyPagesItHandedOut) {
    // Without a link: the alert, and nothing.
    auto failed = list(2);
    EXPECT_FALSE(failed.playlists);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{VQULocalizedString::playlistCollectionRetrievalError()});

    ASSERT_TRUE(link());
    auto first = list(2);
    ASSERT_TRUE(first.playlists);
    ASSERT_EQ(first.playlists->size(), 2u);
    // The total covers the whole collection of three, although this page holds two.
    EXPECT_EQ(first.total, 3);
    auto evening = std::dynamic_pointer_cast<VQDSpotifyPlayerPlaylist>(first.playlists->front());
    ASSERT_TRUE(evening);
    EXPECT_EQ(evening->name(), "Evening Mix");
    EXPECT_EQ(evening->itemCount(), 250);
    EXPECT_EQ(evening->ownerID(), account()->username() + " evening7x");
    EXPECT_TRUE(evening->artworkURLString().value_or("").ends_with("/evening7x-300.png")) << *evening->artworkURLString();

    std::optional<VQDPlayerService::Playlists> more;
    bool answered = false;
    // Passes back the paging object from the first page, which is how the service knows where to
    // go on. Three playlists less the two already listed leave one.
    spotify_->loadMorePlaylists(first.collection, [&](auto collection, auto playlists) {
        answered = true;
        more = std::move(playlists);
        // A paging object is handed over with the last page too.
        EXPECT_TRUE(collection);
    });
    ASSERT_TRUE(runUntil([&] { return answered; }));
    ASSERT_TRUE(more);
    ASSERT_EQ(more->size(), 1u);
    EXPECT_EQ(more->front()->name(), "Walking");

    // Another kind of paging object: none at once.
    answered = false;
    // An int stands in for a paging object the service did not create. The answer comes inside the
    // call, with nothing pumped before it is checked.
    spotify_->loadMorePlaylists(std::make_shared<int>(3), [&](auto collection, auto playlists) {
        answered = true;
        EXPECT_FALSE(collection);
        EXPECT_FALSE(playlists);
    });
    EXPECT_TRUE(answered);
    // Still only the alert from the unlinked listing: the refused paging object raised none.
    EXPECT_EQ(alertMessages().size(), 1u);
}

TEST_F(SpotifyPlayerServiceTest, APlaylistsTracksArePagedThroughWithoutTheUnplayableOnes) {
    ASSERT_TRUE(link());
    // 250 tracks in pages of 100: five local files and five without a URI are left out.
    auto evening = listedPlaylist("Evening Mix");
    ASSERT_TRUE(evening);
    auto loaded = items(*evening);
    ASSERT_EQ(loaded.items.size(), 240u);
    // The length is summed over the playable tracks alone: 240 of 180 seconds each, so the ten
    // left out add nothing.
    EXPECT_EQ(loaded.total, 240 * 180.0);
    auto uriOf = [&](std::size_t i) { return VQDSpotifyTrack::of(loaded.items[i]->item())->loggingID(); };
    EXPECT_EQ(uriOf(0), "spotify:track:evening7x-0");
    // The second item is track 3, since 1 and 2 were left out. The last, at position 239, is track
    // 249, so the server's order is kept across the pages.
    EXPECT_EQ(uriOf(1), "spotify:track:evening7x-3");
    EXPECT_EQ(uriOf(239), "spotify:track:evening7x-249");
    EXPECT_EQ(loaded.items[0]->itemType(), VQDPlayerServiceTypeSpotify);
    EXPECT_FALSE(loaded.items[0]->ignoreItemType());
    // Three tracks, one a local file, one without a URI: one item and its length.
    auto three = items(*listedPlaylist("Three Songs"));
    EXPECT_EQ(three.items.size(), 1u);
    EXPECT_EQ(three.total, 180.0);
    EXPECT_TRUE(alertMessages().empty());

    // A page failing midway fails the whole playlist, with the alert.
    service_->streaming().setFailingTrackPageOffset(200);
    // The same playlist object that loaded fully above: it now fails, so a load asks the server
    // again and does not reuse earlier tracks.
    auto broken = items(*evening);
    EXPECT_TRUE(broken.items.empty());
    EXPECT_FALSE(broken.total);
    EXPECT_TRUE(broken.failure);
    EXPECT_FALSE(three.failure);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{VQULocalizedString::playlistRetrievalError()});
}

// A playlist whose tracks cannot be fetched is a failure with its reason, never an empty
// playlist: whatever the server does wrong.
TEST_F(SpotifyPlayerServiceTest, APlaylistThatCannotBeFetchedIsAFailureNotAnEmptyPlaylist) {
    ASSERT_TRUE(link());
    auto evening = listedPlaylist("Evening Mix");
    ASSERT_TRUE(evening);
    // Answers for one playlist path only, in a different wrong way for each case below.
    testsupport::LoopbackServer hostile;
    // Switched only after the playlist has been listed, because the listing needs the fixture's
    // own server.
    platform::UserDefaults::standardUserDefaults().setObject(platform::Value(hostile.url("")),
                                                             VQServerHosts::kStreamingWebAPIBaseURLKey);
    const std::string uri = evening->uriString().value_or("");
    // Takes the code after the last colon: a URI ending in :playlist:evening7x gives
    // /v1/playlists/evening7x. This has to match the path the client asks for, or the arranged
    // answers would never be used.
    const std::string path = "/v1/playlists/" + uri.substr(uri.rfind(':') + 1);
    // Each arrange step replaces how the path is answered. The oversize body is one byte over the
    // client's limit, and the redirect points back to itself.
    const struct {
        const char* name;
        std::function<void()> arrange;
        bool stalls;
    } cases[] = {
        {"server error", [&] { hostile.respond(path, 500, "{}", "application/json"); }, false},
        {"reset", [&] { hostile.dropMidBody(path, 4096, 10); }, false},
        {"oversize",
         [&] { hostile.respond(path, 200, std::string(StreamingWebAPI::kMaximumAnswerLength + 1, ' '), "application/json"); },
         false},
        {"redirect loop", [&] { hostile.redirect(path, 302, hostile.url(path)); }, false},
        {"stall", [&] { hostile.hold(path); }, true}, // last: the path stays held
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Taken before the load, so that the wait below is for this case's request and not for one
        // left from an earlier case.
        const std::size_t asked = hostile.requestCount(path);
        Loaded loaded;
        // Not done through items(), which would pump until the answer; the stalled case has to
        // move the clock between the request and the wait.
        evening->loadItems([&](const auto& items, auto total, const auto& failure) { loaded = {true, items, total, failure}; });
        if (c.stalls) {
            // The server holds the request: the client's limit is all that ends it.
            ASSERT_TRUE(hostile.waitForRequests(asked + 1, path));
            env_.advance(StreamingWebAPI::kMaximumDuration + 1);
        }
        ASSERT_TRUE(runUntil([&] { return loaded.done; }));
        EXPECT_TRUE(loaded.items.empty());
        // An ASSERT because the next line reads the error; a failure without a reason in text does
        // not pass either.
        ASSERT_TRUE(loaded.failure);
        EXPECT_FALSE(loaded.failure->localizedDescription().empty());
    }
    // Lets go of the request held by the last case before the server goes out of scope.
    hostile.release();
    // At least one request for each of the five cases; a followed redirect can add more, hence no
    // exact count.
    EXPECT_GE(hostile.requestCount(path), std::size(cases));
}

TEST_F(SpotifyPlayerServiceTest, ThePlaylistCardsGetAPlaylistByItsURI) {
    ASSERT_TRUE(link());
    // The outer optional says whether an answer came and the inner pointer whether a playlist was
    // found. Both misses return null, but the missing answer also fails the EXPECT.
    auto byURI = [&](const std::string& uri) {
        std::optional<std::shared_ptr<VQDPlayerPlaylist>> found;
        spotify_->loadPlaylistWithURI(uri, [&](auto playlist) { found = playlist; });
        EXPECT_TRUE(runUntil([&] { return found.has_value(); }));
        return found.value_or(nullptr);
    };
    auto walking = byURI("spotify:user:" + account()->username() + ":playlist:walk");
    ASSERT_TRUE(walking);
    EXPECT_EQ(walking->name(), "Walking");
    EXPECT_EQ(walking->itemCount(), 12);
    EXPECT_FALSE(byURI("spotify:user:x:playlist:missing"));
    // A playlist of another service cannot be loaded here.
    auto other = std::make_shared<VQDPlayerPlaylist>(std::make_shared<int>(0), VQDPlayerServiceTypeSpotify);
    Loaded loaded;
    spotify_->loadPlaylistItems(*other, [&](const auto& items, auto total, const auto& failure) {
        loaded = {true, items, total, failure};
    });
    EXPECT_TRUE(loaded.done);
    EXPECT_TRUE(loaded.items.empty());
    EXPECT_TRUE(loaded.failure);
}

TEST_F(SpotifyPlayerServiceTest, TheTokenGoesOnlyToTheServiceAndItsPagesStaySmall) {
    ASSERT_TRUE(link());
    std::optional<platform::Secret> token;
    // The token is checked right after this call, so with a fresh link the session must be
    // delivered before validSession returns.
    account()->validSession([&](auto session) { token = session->accessToken; });
    ASSERT_TRUE(token);
    const std::string base = "http://127.0.0.1:" + std::to_string(port_);
    StreamingWebAPI api(base + "/");
    // The requests refused here come back empty and are never sent: one without a token, two with
    // path characters in a name or playlist code, one for another host and one with a line break
    // in its URL.
    EXPECT_FALSE(api.playlistsRequest(account()->username(), std::nullopt));
    EXPECT_FALSE(api.playlistsRequest("a/../b", token));
    EXPECT_FALSE(api.playlistRequest("spotify:user:a:playlist:../../me", token));
    EXPECT_FALSE(api.nextPageRequest("http://elsewhere.test/v1/playlists/walk/tracks", token));
    EXPECT_FALSE(api.nextPageRequest(base + "/v1/playlists/walk/tracks?x=\r\nHost: a", token));
    auto asked = api.playlistsRequest(account()->username(), token);
    ASSERT_TRUE(asked);
    // The token travels in the Authorization header only; a URL may end up in logs or be passed
    // on.
    EXPECT_EQ(asked->url().find(token->reveal()), std::string::npos);
    EXPECT_EQ(asked->valueForHTTPHeaderField("Authorization"), "Bearer " + token->reveal());
    // The same limit that the oversize answer above goes past by one byte.
    EXPECT_EQ(asked->maximumResponseLength(), StreamingWebAPI::kMaximumAnswerLength);

    // However many are asked for, a page holds at most a hundred tracks.
    auto request = api.nextPageRequest(base + "/v1/playlists/evening7x/tracks?offset=0&limit=100000", token);
    ASSERT_TRUE(request);
    std::optional<platform::Result<std::shared_ptr<const StreamingTrackPage>>> page;
    StreamingWebAPI::perform(*request, [&](const auto&, const auto& response, const auto& data) {
        page.emplace(StreamingWebAPI::parseTrackPage(data, response));
    });
    ASSERT_TRUE(runUntil([&] { return page.has_value(); }));
    ASSERT_TRUE(*page);
    EXPECT_EQ(page->value()->items.size(), 100u);
    // A next page exists because 100 of the playlist's 250 tracks have been served.
    EXPECT_TRUE(page->value()->nextURL);
    // A sound without its grant is not served.
    std::optional<long> status;
    StreamingWebAPI::perform(
        platform::URLRequest(base + "/streaming/audio/a1234.wav"),
        [&](const auto&, const auto& response, const auto&) { status = response ? response->statusCode : 0; });
    ASSERT_TRUE(runUntil([&] { return status.has_value(); }));
    EXPECT_EQ(status, 404);
}

} // namespace
