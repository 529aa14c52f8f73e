/*
 * Checks how tracks, artists and albums are matched to songs on the device and how the outcome is
 * reported. The fixture writes two short songs and builds a media cache over their folder; a
 * representative then looks up its item through that cache and tells its delegate about state
 * changes. Those reports arrive in later turns, so a test must set the delegate, refresh and drain
 * before it reads results. Matches are remembered in the shared cache, which lets a second
 * representative for the same track answer without a new request.
 */
#include "Classes/Model/AlbumMediaRepresentative.h"
#include "Classes/Model/ArtistMediaRepresentative.h"
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/TrackMediaRepresentative.h"
#include "Classes/Model/VQDMediaCache.h"
#include "Classes/Model/VQDPeravoData.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct States : MediaRepresentativeDelegate {
    void mediaRepresentativeStateDidChangeTo(MediaRepresentative&, std::uint64_t state) override { seen.push_back(state); }
    std::vector<std::uint64_t> seen;
};

class MediaRepresentativeTest : public ::testing::Test {
protected:
    // The songs must be on disk before the library is opened over their folder, and the drain lets
    // the start-up work finish before a test begins. EXPECT is used because GoogleTest's fatal
    // assertions cannot appear in a constructor.
    MediaRepresentativeTest() {
        testsupport::writeSongWav(env.dataRoot() / "Music" / "1.wav", {"hello", "Lanterns", "Harbour", 1}, 0.2);
        testsupport::writeSongWav(env.dataRoot() / "Music" / "2.wav", {"Hello Again", "Lanterns", "Harbour", 2}, 0.2);
        cache = VQDMediaCache::create(std::make_shared<MediaLibrary>(env.dataRoot() / "Music"), env.dataRoot() / "assoc");
        EXPECT_TRUE(env.drain());
    }
    template <typename R>
    std::shared_ptr<R> looked(std::shared_ptr<R> representative) {
        // The delegate goes in before the refresh, or the first state change could be missed.
        representative->setDelegate(states);
        representative->refresh();
        EXPECT_TRUE(env.drain());
        return representative;
    }

    // Declared first so that it is destroyed last, after the cache whose files lie under its data
    // root.
    TestEnvironment env;
    std::shared_ptr<VQDMediaCache> cache;
    std::shared_ptr<States> states = std::make_shared<States>();
};

TEST_F(MediaRepresentativeTest, TrackFindsItsDeviceCopyThenAnswersFromTheCache) {
    auto track =
        PeravoTrack::initWithTrackId("t", "Hello Again", "The Lanterns", "Harbour", std::nullopt, std::nullopt, std::nullopt);
    auto first = looked(std::make_shared<TrackMediaRepresentative>(track, cache));
    // The lookup is announced as 2 and its end as 3, in that order and without repeats.
    EXPECT_EQ(states->seen, (std::vector<std::uint64_t>{2, 3}));
    EXPECT_TRUE(first->canPlayIpod());
    EXPECT_FALSE(first->canPlayPreview());
    ASSERT_TRUE(first->mediaItem());
    EXPECT_EQ(first->mediaItem()->title, "Hello Again");

    // Known now: no request, the states still come in separate turns.
    track->setPreviewUrl("http://preview");
    // Drops the first representative's states, so that what follows comes from the second one
    // alone.
    states->seen.clear();
    auto second = std::make_shared<TrackMediaRepresentative>(track, cache);
    second->setDelegate(states);
    second->refresh();
    second->refresh(); // the same turn: both look up, the delegate still hears each state once
    // Nothing may arrive inside refresh itself; callers can rely on finishing their own turn
    // before the delegate is called.
    EXPECT_TRUE(states->seen.empty());
    EXPECT_TRUE(env.drain());
    EXPECT_EQ(states->seen, (std::vector<std::uint64_t>{2, 3}));
    EXPECT_TRUE(second->canPlayPreview());
    EXPECT_EQ(cache->pendingRequestCount(), 0u);
}

TEST_F(MediaRepresentativeTest, ArtistAndAlbumCollectTheirSongs) {
    auto artist = looked(std::make_shared<ArtistMediaRepresentative>(
        PeravoArtist::initWithId("a", "The Lanterns", std::nullopt, std::nullopt), cache));
    // Both files name the artist "Lanterns", and the leading article in "The Lanterns" does not
    // prevent the match.
    EXPECT_EQ(artist->mediaItems().size(), 2u);
    EXPECT_TRUE(artist->canPlayIpod());
    EXPECT_FALSE(artist->canPlayPreview());

    auto nameless = looked(std::make_shared<ArtistMediaRepresentative>(
        PeravoArtist::initWithId("n", std::nullopt, std::nullopt, std::nullopt), cache));
    EXPECT_TRUE(nameless->mediaItems().empty());
    // With no name there is nothing to search for, yet the lookup must still end in the finished
    // state, or a waiting delegate would never be released.
    EXPECT_EQ(nameless->state(), MediaRepresentative::kStateFinished);

    // One track matches a file apart from case, the other matches neither file. "Hello Again"
    // differs from "HELLO" by 6 of 11 characters, an accuracy of about 0.45.
    const std::string xml = "<corvane><album album_id='al' album_name='Harbour' artist_name='The Lanterns'><tracks>"
                            "<track track_id='h' track_name='HELLO'/><track track_id='m' track_name='Goodbye Forever'/>"
                            "</tracks></album></corvane>";
    auto album = VQDPeravoData::itemOfClassFromXmlData<PeravoAlbum>(Data(xml.begin(), xml.end()));
    ASSERT_TRUE(album && album->tracks());
    ASSERT_EQ(album->tracks()->count(), 2u);
    auto onDisk = looked(std::make_shared<AlbumMediaRepresentative>(album, cache));
    // A single matching song is enough for the album to be playable; the missing second track does
    // not block it.
    EXPECT_TRUE(onDisk->canPlayIpod());
    EXPECT_TRUE(onDisk->hasAlbumItemsOnDisk());
    ASSERT_TRUE(onDisk->mediaItems());
    ASSERT_EQ(onDisk->mediaItems()->size(), 1u); // "Hello Again" is too far from "HELLO"
    EXPECT_EQ((*onDisk->mediaItems())[0]->title, "hello");
    // Zero stands for a track without a stored match, so the failed lookup of "m" left no
    // association behind.
    EXPECT_EQ(cache->existingItemUUIDForTrackId("m"), 0u);
}

TEST_F(MediaRepresentativeTest, RefreshDuringALookupIsIgnoredAndCancelKeepsTheState) {
    struct Refreshing : MediaRepresentativeDelegate {
        void mediaRepresentativeStateDidChangeTo(MediaRepresentative& representative, std::uint64_t state) override {
            seen.push_back(state);
            // Refreshes from inside the callback, while the lookup is running. If that started
            // another lookup, the states would repeat instead of ending as 2, 3.
            if (state == MediaRepresentative::kStateLookingUp) representative.refresh();
        }
        std::vector<std::uint64_t> seen;
    };
    auto refreshing = std::make_shared<Refreshing>();
    auto track = PeravoTrack::initWithTrackId("c", "Hello", "The Lanterns", "Harbour", std::nullopt, std::nullopt, std::nullopt);
    auto representative = std::make_shared<TrackMediaRepresentative>(track, cache);
    representative->setDelegate(refreshing);
    representative->refresh();
    EXPECT_TRUE(env.drain());
    EXPECT_EQ(refreshing->seen, (std::vector<std::uint64_t>{2, 3}));
    // The lookup is already over, so cancelling has nothing to stop and must not turn the finished
    // state back.
    representative->cancel();
    EXPECT_EQ(representative->state(), MediaRepresentative::kStateFinished);
}

} // namespace
