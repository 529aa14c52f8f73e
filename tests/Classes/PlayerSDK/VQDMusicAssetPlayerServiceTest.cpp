/*
 * Checks how the music library turns into playlists and queues, when access to it is asked for,
 * and what a song offers as now-playing information. Some tests build library objects in memory;
 * others write WAV and playlist files into a Music folder under the environment's data root and
 * let the service list them. The fixture's list() records each answer in a ListedPlaylists, which
 * the tests read before and after draining the environment.
 */
#include "PlayerSDK/VQDMusicAssetPlayerService.h"
#include "PlayerSDK/VQDMediaLibrarySong.h"
#include "PlayerSDK/VQDMusicAssetPlayerPlaylist.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/MediaLibrary.h"
#include "platform/system/Device.h"
#include "platform/ui/Image.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using platform::MediaItem;
using platform::MediaLibrary;
using platform::MediaPlaylist;

// The songs share one title and differ in length, type and artwork. The media type is a set of
// bits, so a song can be of two types at once.
std::shared_ptr<const MediaItem> librarySong(double seconds, std::int64_t mediaType = MediaItem::MediaTypeMusic,
                                             std::optional<platform::Data> artwork = std::nullopt) {
    auto song = std::make_shared<MediaItem>();
    song->title = "Song";
    song->playbackDuration = seconds;
    song->mediaType = mediaType;
    song->artwork = std::move(artwork);
    return song;
}

// Any picture serves as a cover, since the tests using it look only at whether artwork is there.
// If the file cannot be read, value() throws and the test ends there.
platform::Data coverArtwork() {
    return platform::FileManager::contentsOfFile(VARNELLO_SOURCE_DIR "/resources/CardSystemButtonChevron@2x.png").value();
}

// The call count tells an answer that has not come yet from one that came without playlists; the
// two look alike in the other fields. Listing again into the same object adds to the count and
// overwrites the rest.
struct ListedPlaylists {
    int calls = 0;
    std::optional<VQDPlayerService::Playlists> playlists;
    std::optional<std::int64_t> total;
};

class VQDMusicAssetPlayerServiceTest : public ::testing::Test {
protected:
    std::filesystem::path folder() const { return env_.dataRoot() / "Music"; }
    // The callback keeps a reference to the argument, which must therefore outlive the answer;
    // when access is still undecided, that answer comes only on a later drain.
    void list(ListedPlaylists& listed) {
        service_->loadPlaylists(5, [&listed](auto collection, auto playlists, auto total) {
            EXPECT_FALSE(collection);
            ++listed.calls;
            listed.playlists = std::move(playlists);
            listed.total = total;
        });
    }

    void SetUp() override {
        // As the launch installs it: a playlist loads its items through the coordinator's service.
        VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeLibrary,
                                                    [] { return VQDMusicAssetPlayerService::sharedInstance(); });
    }

    platform::TestEnvironment env_;
    std::shared_ptr<VQDMusicAssetPlayerService> service_ = VQDMusicAssetPlayerService::sharedInstance();
};

} // namespace

TEST_F(VQDMusicAssetPlayerServiceTest, APlaylistQueuesItsAudioSongsWithTheirTotalLength) {
    auto playlist = std::make_shared<MediaPlaylist>();
    // Three of the five are queued: the songs of 180 and 200 seconds and the audio book of 0,
    // which gives the total of 380. The video is left out, and so is the last song, whose type
    // mixes music with podcast; its 10 seconds would have made 390.
    playlist->items = {librarySong(180), librarySong(200, MediaItem::MediaTypeMusic, coverArtwork()),
                       librarySong(30, MediaItem::MediaTypeMusicVideo), librarySong(0, MediaItem::MediaTypeAudioBook),
                       librarySong(10, MediaItem::MediaTypeMusic | MediaItem::MediaTypePodcast)};
    auto library = VQDMusicAssetPlayerPlaylist::initWithMediaPlaylist(playlist);
    EXPECT_EQ(library->playerType(), VQDPlayerServiceTypeLibrary);
    EXPECT_EQ(library->itemCount(), 3);
    // Only the first song's artwork stands for the playlist.
    EXPECT_EQ(library->artworkImage(), nullptr);

    VQDPlaylist::Items items;
    std::optional<double> total;
    service_->loadPlaylistItems(*library, [&](const auto& loaded, auto seconds, const auto&) {
        items = loaded;
        total = seconds;
    });
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(total, 380);
    EXPECT_EQ(items[1]->itemType(), VQDPlayerServiceTypeLibrary);
    EXPECT_FALSE(items[1]->ignoreItemType());
    // Compares pointers: the queued item refers to the library's own object and not to a copy.
    EXPECT_EQ(VQDMediaLibrarySong::mediaItemOf(items[1]->item()), playlist->items[1]);

    // A playlist of videos has nothing to queue; neither has any playlist of a disabled service.
    auto videos = std::make_shared<MediaPlaylist>();
    videos->items = {librarySong(30, MediaItem::MediaTypeMusicVideo)};
    EXPECT_EQ(VQDMusicAssetPlayerPlaylist::initWithMediaPlaylist(videos)->itemCount(), 0);
    // The same playlist counted three songs a moment ago; with the service disabled it counts
    // none.
    service_->setServiceEnabled(false);
    EXPECT_EQ(VQDMusicAssetPlayerPlaylist::initWithMediaPlaylist(playlist)->itemCount(), 0);
    // Another kind of identifier has no songs.
    EXPECT_EQ(VQDMusicAssetPlayerPlaylist(std::make_shared<int>(1), VQDPlayerServiceTypeLibrary, nullptr).itemCount(), 0);
}

TEST_F(VQDMusicAssetPlayerServiceTest, ListsTheFoldersPlaylistsThatHaveSongs) {
    testsupport::writeSongWav(folder() / "a" / "one.wav", {"One", "The Lanterns", "Harbour", 1}, 0.5);
    // Lies beside the first song of the Evening playlist, and that song's artwork becomes the
    // playlist's.
    std::filesystem::copy_file(VARNELLO_SOURCE_DIR "/resources/CardSystemButtonChevron@2x.png", folder() / "a" / "cover.png");
    testsupport::writeSongWav(folder() / "two.wav", {"Two", "", "", 0}, 0.25);
    std::ofstream(folder() / "clip.mp4") << "a video";
    testsupport::writeSongWav(env_.dataRoot() / "outside.wav", {"Outside", "", "", 0}, 0.25);
    // Exercises the playlist reader line by line. The relative path, the absolute path ending in a
    // carriage return and the video are taken; the blank line, the file outside the Music folder
    // and the missing file are dropped. That leaves three entries in the library's playlist, two
    // of which can be queued.
    std::ofstream(folder() / "Evening.m3u") << "#EXTM3U\na/one.wav\n\n"
                                            << (folder() / "two.wav").string() << "\r\n../outside.wav\nmissing.wav\nclip.mp4\n";
    // Holds nothing but a video, so it has no songs to queue and is not listed; the total stays at
    // 1.
    std::ofstream(folder() / "Videos.m3u8") << "clip.mp4\n";

    ListedPlaylists listed;
    list(listed);
    EXPECT_EQ(listed.calls, 1);
    ASSERT_TRUE(listed.playlists);
    ASSERT_EQ(listed.playlists->size(), 1u);
    EXPECT_EQ(listed.total, 1);
    auto evening = std::dynamic_pointer_cast<VQDMusicAssetPlayerPlaylist>(listed.playlists->front());
    ASSERT_TRUE(evening);
    EXPECT_EQ(evening->name(), "Evening");
    EXPECT_EQ(evening->itemCount(), 2);
    ASSERT_TRUE(evening->mediaPlaylist());
    EXPECT_EQ(evening->mediaPlaylist()->items.size(), 3u); // the video stays in the library's playlist
    auto artwork = evening->artworkImage();
    ASSERT_TRUE(artwork);
    EXPECT_EQ(artwork->size().width, VQDMusicAssetPlayerPlaylist::kArtworkSide);
    EXPECT_EQ(artwork->size().height, VQDMusicAssetPlayerPlaylist::kArtworkSide);

    std::optional<double> total;
    evening->loadItems([&](const auto&, auto seconds, const auto&) { total = seconds; });
    // 0.5 and 0.25 seconds from the two songs; the video adds nothing. A missing total would read
    // as 0 and fail.
    EXPECT_NEAR(total.value_or(0), 0.75, 1e-6);
    ListedPlaylists more;
    // The first answer already held every playlist, so asking for more answers once, within the
    // call, with neither a collection nor playlists.
    service_->loadMorePlaylists(nullptr, [&](auto collection, auto playlists) {
        ++more.calls;
        EXPECT_FALSE(collection);
        EXPECT_FALSE(playlists);
    });
    EXPECT_EQ(more.calls, 1);
}

// While access is undecided, list() holds its answer back: no call before the drain, one call
// after it, and one request made to the library.
TEST_F(VQDMusicAssetPlayerServiceTest, AsksForAccessOnceAndListsOnlyAfterTheAnswer) {
    testsupport::writeSongWav(folder() / "one.wav", {"One", "", "", 0}, 0.25);
    std::ofstream(folder() / "Mix.m3u") << "one.wav\n";

    MediaLibrary::setAuthorizationStatus(MediaLibrary::AuthorizationStatus::NotDetermined);
    ListedPlaylists listed;
    list(listed);
    EXPECT_EQ(listed.calls, 0);
    env_.drain();
    EXPECT_EQ(listed.calls, 1);
    EXPECT_EQ(listed.total, 1);
    EXPECT_EQ(MediaLibrary::authorizationRequestCount(), 1);

    for (auto refused : {MediaLibrary::AuthorizationStatus::Denied, MediaLibrary::AuthorizationStatus::Restricted}) {
        MediaLibrary::setAuthorizationStatus(refused);
        ListedPlaylists none;
        // With access refused, each of the three calls is still answered, but with no playlists
        // and no total, so a caller is never left waiting.
        for (int i = 0; i < 3; ++i) list(none);
        env_.drain();
        EXPECT_EQ(none.calls, 3);
        EXPECT_FALSE(none.playlists);
        EXPECT_FALSE(none.total);
    }
    // Still the one request from the first part: a refusal is taken as an answer and does not lead
    // to another question.
    EXPECT_EQ(MediaLibrary::authorizationRequestCount(), 1);
}

// The information comes twice: as the return value, and again through the callback on a later
// drain. Texts the song lacks are present as empty strings, whereas the artwork key is left out
// altogether when there is no artwork.
TEST_F(VQDMusicAssetPlayerServiceTest, NowPlayingInfoHasEveryTextAndArtworkOnlyWhenThereIsSome) {
    auto bare = std::make_shared<MediaItem>();
    bare->title = "Night Song";
    bare->playbackDuration = 12.5;
    VQDMediaLibrarySong song(bare);
    std::optional<VQDNowPlayingDictionary> later;
    auto info = song.nowPlayingInfo([&](const VQDNowPlayingDictionary& dictionary) { later = dictionary; });
    ASSERT_TRUE(info);
    EXPECT_EQ(std::get<std::string>(info->at(VQDNowPlayingPropertyTitle)), "Night Song");
    EXPECT_EQ(std::get<std::string>(info->at(VQDNowPlayingPropertyArtist)), "");
    EXPECT_EQ(std::get<std::string>(info->at(VQDNowPlayingPropertyAlbumArtist)), "");
    EXPECT_EQ(std::get<std::string>(info->at(VQDNowPlayingPropertyAlbumTitle)), "");
    EXPECT_EQ(std::get<double>(info->at(platform::kMediaItemPropertyPlaybackDuration)), 12.5);
    EXPECT_EQ(info->count(VQDNowPlayingPropertyArtwork), 0u);
    // The callback has not run by the time the call returns, even though this song has nothing
    // left to add.
    EXPECT_FALSE(later);
    env_.drain();
    ASSERT_TRUE(later);
    EXPECT_EQ(later->size(), info->size());

    VQDMediaLibrarySong covered(librarySong(1, MediaItem::MediaTypeMusic, coverArtwork()));
    // A null callback is accepted, and a cover is already part of the dictionary returned at once.
    EXPECT_EQ(covered.nowPlayingInfo(nullptr)->count(VQDNowPlayingPropertyArtwork), 1u);
}

// Besides the service's fixed descriptions, this checks that the system version decides which
// player is asked for: the newer one from 11.3 on, the older one below that.
TEST_F(VQDMusicAssetPlayerServiceTest, AnswersAsTheLibraryServiceWithTheSystemPlayerOfTheVersion) {
    EXPECT_EQ(service_->playerType(), VQDPlayerServiceTypeLibrary);
    EXPECT_EQ(service_->playerTypeString(), "library");
    EXPECT_EQ(service_->displayName(), "");
    const auto& menu = *service_->menuItemConfig();
    EXPECT_EQ(menu.playerType, VQDPlayerServiceTypeLibrary);
    EXPECT_EQ(menu.menuItemImage, "ic_btn_stream_service_drop_down_library");
    EXPECT_EQ(menu.switcherButtonImage, "ic_btn_stream_service_library");
    EXPECT_TRUE(menu.showMenuItemOnlyWhenPlayable);
    // Until the system music player is installed, a player that plays nothing stands in.
    ASSERT_TRUE(service_->player());
    EXPECT_EQ(service_->player()->type(), VQDPlayerServiceTypeLibrary);

    std::vector<bool> asked;
    // Makes no player and only records which kind was asked for. The maker is asked again on each
    // call here, so there is one entry per version.
    VQDMusicAssetPlayerService::setPlayerMaker([&](bool newer) {
        asked.push_back(newer);
        return nullptr;
    });
    // Versions are compared number by number. As plain text, 9.3 would sort after 11.3 and wrongly
    // count as newer; the expected false for it rules that out.
    for (const char* version : {"11.3", "11.2", "12.0", "9.3"}) {
        platform::Device::setSystemVersion(version);
        (void)service_->player();
    }
    EXPECT_EQ(asked, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(service_->lyricsAlignerForMediaContainer(nullptr), nullptr);
}
