/*
 * Checks playlist items, the generic playlist built from them and the shared behaviour of audio
 * players. Items carry a service type, a flag that lets that type be ignored, and now-playing info
 * whose changes are posted as notifications. Each test creates its environment first, so that the
 * objects and recorders after it are gone before it is.
 */
#include "PlayerSDK/VQDPlaylistItem.h"
#include "Classes/Model/PeravoArtist.h"
#include "PlayerSDK/VQDAudioPlayerBase.h"
#include "PlayerSDK/VQDGenericPlaylist.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/PlayerFakes.h"

#include <gtest/gtest.h>

namespace {

// An item made without a type gets Preview as a mere default and sets ignoreItemType; one made
// with a type keeps that choice as binding.
TEST(VQDPlaylistItemTest, TheTwoMakersSetTypeAndChoice) {
    platform::TestEnvironment env;
    auto open = VQDPlaylistItem::initWithItem(std::string("x"));
    EXPECT_EQ(open->itemType(), VQDPlayerServiceTypePreview);
    EXPECT_TRUE(open->ignoreItemType());
    auto fixed = VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeYouTube, std::string("x"));
    EXPECT_FALSE(fixed->ignoreItemType());
    EXPECT_FALSE(fixed->nowPlayingInfo());
}

TEST(VQDPlaylistItemTest, NowPlayingInfoKeepsOnEmptyCompletesTheArtistAndPostsEveryTime) {
    platform::TestEnvironment env;
    auto item = VQDPlaylistItem::initWithItem(std::string("x"));
    testsupport::NotificationRecorder recorder({kVQDPlaylistItemNowPlayingInfoChangedNotification});
    // The title comes without an artist, so the item adds the artist key itself, and that inner
    // set posts as well.
    item->setNowPlayingInfo(VQDNowPlayingDictionary{{VQDNowPlayingPropertyTitle, std::string("T")}});
    EXPECT_EQ(recorder.entries.size(), 2u); // the completed dictionary, then the set itself
    EXPECT_TRUE(item->nowPlayingInfo()->count(VQDNowPlayingPropertyArtist));
    EXPECT_EQ(recorder.entries[0].object, item.get());

    recorder.clear();
    // An empty dictionary does not erase the stored title, yet the call still posts once.
    item->setNowPlayingInfo(VQDNowPlayingDictionary{});
    EXPECT_EQ(recorder.entries.size(), 1u);
    EXPECT_EQ(std::get<std::string>(item->nowPlayingInfo()->at(VQDNowPlayingPropertyTitle)), "T");

    recorder.clear();
    // The artist is already there, so nothing has to be completed and one post is enough.
    item->setNowPlayingInfo(VQDNowPlayingDictionary{{VQDNowPlayingPropertyArtist, std::string("A")}});
    EXPECT_EQ(recorder.entries.size(), 1u);
    EXPECT_EQ(std::get<std::string>(item->nowPlayingInfo()->at(VQDNowPlayingPropertyArtist)), "A");
}

TEST(VQDGenericPlaylistTest, KeepsTracksOnlyAndHasItsOwnIdentity) {
    platform::TestEnvironment env;
    // Only the track may survive: the artist is another kind of item, and the null must be skipped
    // without being used.
    std::vector<std::shared_ptr<PeravoItem>> objects{std::make_shared<PeravoArtist>(), testsupport::makeTrack("1"), nullptr};
    auto playlist = VQDGenericPlaylist::initWithItems(objects, std::nullopt);
    auto twin = VQDGenericPlaylist::initWithItems(objects, "Twin");
    ASSERT_EQ(playlist->playlistItems().size(), 1u);
    EXPECT_TRUE(playlist->playlistItems()[0]->ignoreItemType());
    // The same objects went into both playlists, so the identifier cannot come from the contents
    // alone.
    EXPECT_NE(playlist->identifier(), twin->identifier());
    EXPECT_EQ(playlist->debugDescription(), "Playlist name: , number of items: 0");
    // Starts at a value the empty list cannot give, so 0 proves that the block was called, and
    // before loadItems returned.
    std::size_t loaded = 99;
    VQDGenericPlaylist::initWithItems({}, "Empty")->loadItems([&](const auto& items, auto, const auto&) {
        loaded = items.size();
    });
    EXPECT_EQ(loaded, 0u);
}

TEST(VQDAudioPlayerTest, TogglePausesPlayingAndLoadingAndPlaysOtherwise) {
    platform::TestEnvironment env;
    testsupport::FakePlayer player(VQDPlayerServiceTypePreview);
    // Loading counts as playing here: a toggle during a load pauses, while idle, stopped and
    // paused all lead to play.
    for (auto [state, expected] : std::vector<std::pair<std::int64_t, const char*>>{{VQDAudioPlayerStatePlaying, "pause"},
                                                                                    {VQDAudioPlayerStateLoading, "pause"},
                                                                                    {VQDAudioPlayerStateIdle, "play"},
                                                                                    {VQDAudioPlayerStateStopped, "play"},
                                                                                    {VQDAudioPlayerStatePaused, "play"}}) {
        player.setState(state);
        player.togglePlayPause();
        EXPECT_EQ(player.calls.back(), expected) << state;
    }
    VQDAudioPlayerBase base;
    // Starts as true, so false proves that the base player answered the load and refused it.
    bool result = true;
    base.loadItem(std::string("x"), [&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
    EXPECT_EQ(base.type(), VQDPlayerServiceTypeLibrary);
    EXPECT_EQ(base.state(), VQDAudioPlayerStateIdle);
}

} // namespace
