/*
 * Checks how VQDMediaCache finds the song in a local library that belongs to a track, by the words
 * of title, artist and album, and how it remembers the answer. The fixture writes five short
 * tagged songs, and makeCache() builds a cache over their folder and an association file. Requests
 * go in through submitRequest() and do their work on queues, so the tests call env.drain() before
 * they read results or ask what the delegate was told. The answers, misses included, can be saved
 * and loaded by a later cache.
 */
#include "Classes/Model/VQDMediaCache.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaCacheItemRequest.h"
#include "Classes/Model/VQDMediaCacheItemUUIDRequest.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace platform;
using testsupport::SongTags;

namespace {

// Holds the finished requests themselves, in order of completion, so a test can count them or show
// that a cancelled one was not reported.
class Recorder : public VQDMediaCacheRequestDelegate {
public:
    void mediaCacheRequestDidComplete(const std::shared_ptr<VQDMediaCacheRequest>& request) override { done.push_back(request); }
    std::vector<std::shared_ptr<VQDMediaCacheRequest>> done;
};

// A null album becomes an absent one; building a std::string from a null pointer would be
// undefined.
std::shared_ptr<PeravoTrack> track(const char* id, const char* title, const char* artist, const char* album = nullptr) {
    return PeravoTrack::initWithTrackId(id, title, artist, album ? std::optional<std::string>(album) : std::nullopt, std::nullopt,
                                        std::nullopt, std::nullopt);
}

class VQDMediaCacheTest : public ::testing::Test {
protected:
    // Each set of tags is title, artist, album and track number. Song 1 names Mira in its title
    // alone, and songs 2, 4 and 5 share artist and base title but differ in album or ending, which
    // gives the ranking something to decide. env is already built here, since members are
    // initialised before the constructor's body.
    VQDMediaCacheTest() {
        song("1.wav", {"Night Song (feat. Mira)", "Various Artists", "Collected", 2});
        song("2.wav", {"Harbour Lights", "Lanterns", "Harbour", 1});
        song("3.wav", {"Valley", "Hills and Rivers", "Maps", 4});
        song("4.wav", {"Harbour Lights (Live)", "Lanterns", "Live at Sea", 7});
        song("5.wav", {"Harbour Lights Remastered", "Lanterns", "Harbour", 2});
    }
    void song(const char* name, const SongTags& tags) { testsupport::writeSongWav(env.dataRoot() / "Music" / name, tags, 0.2); }
    // Each call makes a new library and cache over the same folder and association path, so a
    // second cache behaves like a later run of the program.
    std::shared_ptr<VQDMediaCache> makeCache() {
        return VQDMediaCache::create(std::make_shared<MediaLibrary>(env.dataRoot() / "Music"), env.dataRoot() / "assoc");
    }
    // The work has finished when this returns, so the caller can read itemUUID() at once; it is
    // empty when no song matched.
    std::shared_ptr<VQDMediaCacheItemUUIDRequest> associate(const std::shared_ptr<VQDMediaCache>& cache,
                                                            const std::shared_ptr<PeravoTrack>& t) {
        auto request = VQDMediaCacheItemUUIDRequest::cacheRequestItemUUIDForTrack(*t);
        request->setDelegate(recorder);
        cache->submitRequest(request);
        EXPECT_TRUE(env.drain());
        return request;
    }

    TestEnvironment env;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(VQDMediaCacheTest, MatchesByWordsAndRemembersAcrossRuns) {
    auto cache = makeCache();
    std::vector<Notification> associations;
    ScopedObserver observer(NotificationCenter::defaultCenter(), NotificationCenter::defaultCenter().addObserver(
                                                                     kVQDMediaCacheDidAssociateTrackIdToUUIDNotification, nullptr,
                                                                     [&](const Notification& n) { associations.push_back(n); }));

    // The featured artist stands in the song's title.
    auto featured = associate(cache, track("t1", "Night Song", "Mira"));
    ASSERT_TRUE(featured->itemUUID());
    EXPECT_EQ(cache->mediaItemForItemUUID(featured->itemUUID())->title, "Night Song (feat. Mira)");
    ASSERT_EQ(associations.size(), 1u);
    EXPECT_EQ(associations[0].userInfo[kVQDMediaCacheDidAssociateTrackIdUserInfoKey].string(), "t1");

    // "The Lanterns" is "Lanterns"; of three candidates the later one matching album and full
    // title goes before the earlier album-only match and the song of another album.
    auto lanterns = associate(cache, track("t2", "Harbour Lights (Remastered)", "The Lanterns", "Harbour"));
    EXPECT_EQ(cache->mediaItemForItemUUID(lanterns->itemUUID())->title, "Harbour Lights Remastered");
    auto ranked = VQDMediaCache::filterMediaItems(cache->library()->items(), std::string("Harbour Lights (Remastered)"),
                                                  {"The Lanterns"}, std::string("Harbour"));
    // Weaker candidates are ranked lower rather than dropped. Comparing words makes "Harbour
    // Lights (Remastered)" equal to "Harbour Lights Remastered", which comes first; then the plain
    // title on the same album, then the song from another album.
    ASSERT_EQ(ranked.size(), 3u);
    EXPECT_EQ(ranked[1]->title, "Harbour Lights");
    EXPECT_EQ(ranked[2]->albumTitle, "Live at Sea");

    auto none = associate(cache, track("t3", "Unknown Tune", "Nobody"));
    EXPECT_FALSE(none->itemUUID());
    // A search that found nothing is stored as 0, which differs from an empty optional, the sign
    // of a track never looked up. itemUUIDForTrackId() gives an empty result for such a miss.
    EXPECT_EQ(cache->existingItemUUIDForTrackId("t3"), 0u);
    EXPECT_FALSE(cache->itemUUIDForTrackId("t3"));
    EXPECT_EQ(recorder->done.size(), 3u);
    EXPECT_EQ(cache->pendingRequestCount(), 0u);

    // The save must come before the second cache is made, and the drain after it lets that cache
    // load the file before it is asked.
    cache->saveCacheToDisk();
    auto next = makeCache();
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(next->itemUUIDForTrackId("t1"), featured->itemUUID());
    // The miss for t3 survives the save as 0, while t4 was never requested and stays empty.
    EXPECT_EQ(next->existingItemUUIDForTrackId("t3"), 0u);
    EXPECT_FALSE(next->existingItemUUIDForTrackId("t4"));
}

TEST_F(VQDMediaCacheTest, ArtistQueriesFollowWordsAndAlbumOrder) {
    auto cache = makeCache();
    ASSERT_TRUE(env.drain());
    // Neither the order of the words nor "&" against "and" matters: this finds the song tagged
    // "Hills and Rivers".
    EXPECT_EQ(cache->queryMediaLibraryForItemsWithArtists({"Rivers & Hills"}).size(), 1u);
    EXPECT_TRUE(cache->queryMediaLibraryForItemsWithArtists({}).empty());
    auto album = cache->queryMediaLibraryForItemsWithArtistsAlbum({"The Lanterns"}, std::string("Harbour"));
    // The album narrows the three Lanterns songs to the two on Harbour, and they come back by
    // track number, 1 before 2.
    ASSERT_EQ(album.size(), 2u);
    EXPECT_EQ(album[0]->albumTrackNumber, 1);
    EXPECT_EQ(album[1]->albumTrackNumber, 2);

    // Hyphens become spaces when the first query finds nothing.
    song("6.wav", {"Song", "Jean Luc", "X", 1});
    // The library has already been read, so it must be told to look again before the new song can
    // be found.
    cache->library()->invalidate();
    auto request = VQDMediaCacheItemRequest::cacheRequestItemsForArtists({"Jean-Luc"}, std::nullopt, std::nullopt);
    request->setDelegate(recorder);
    cache->submitRequest(request);
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(request->items().size(), 1u);
}

TEST_F(VQDMediaCacheTest, HighPriorityOvertakesAndUnknownPriorityIsRefused) {
    auto cache = makeCache();
    std::vector<std::string> order;
    struct Ordered : VQDMediaCacheRequestDelegate {
        std::vector<std::string>* order;
        void mediaCacheRequestDidComplete(const std::shared_ptr<VQDMediaCacheRequest>& request) override {
            // The cast is unchecked, which holds because this delegate is given item UUID requests
            // alone, each made from a track with an id.
            order->push_back(*std::static_pointer_cast<VQDMediaCacheItemUUIDRequest>(request)->trackID());
        }
    };
    auto ordered = std::make_shared<Ordered>();
    ordered->order = &order;
    // The work queue is held busy by the first request's wait for the main thread.
    for (const char* id : {"low1", "low2", "high"}) {
        auto request = VQDMediaCacheItemUUIDRequest::cacheRequestItemUUIDForTrack(*track(id, "Valley", "Hills and Rivers"));
        request->setDelegate(ordered);
        // The priority has to be set before the request is submitted, since that is when it takes
        // its place in the queue.
        if (std::string(id) == "high") request->setPriority(VQDMediaCacheRequest::kPriorityHigh);
        cache->submitRequest(request);
    }
    auto refused = VQDMediaCacheItemUUIDRequest::cacheRequestItemUUIDForTrack(*track("odd", "Valley", "Hills and Rivers"));
    refused->setPriority(2);
    refused->setDelegate(ordered);
    cache->submitRequest(refused);
    // An unsupported priority is turned down within submitRequest(), so both flags are already set
    // before any drain. The size of 3 checked below shows that the delegate hears nothing of it.
    EXPECT_TRUE(refused->wasCancelled());
    EXPECT_TRUE(refused->didComplete());
    ASSERT_TRUE(env.drain());
    ASSERT_EQ(order.size(), 3u);
    // The first request may start before the others arrive; the high one never waits for low2.
    auto at = [&](const char* id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    EXPECT_LT(at("high"), at("low2"));
    EXPECT_LT(at("low1"), at("low2"));
    EXPECT_EQ(cache->pendingRequestCount(), 0u);

    // Cancelled before running: complete, nothing stored, the delegate not told.
    auto cancelled = VQDMediaCacheItemUUIDRequest::cacheRequestItemUUIDForTrack(*track("c", "Valley", "Hills and Rivers"));
    cancelled->setDelegate(recorder);
    cache->submitRequest(cancelled);
    // There is no drain between submitting and cancelling, so the request is still waiting when it
    // is cancelled.
    cache->cancelAllRequests();
    ASSERT_TRUE(env.drain());
    EXPECT_TRUE(cancelled->didComplete());
    EXPECT_TRUE(recorder->done.empty());
    // Empty, not 0: a cancelled search must not be remembered as a miss, or the track would look
    // as if it had been searched for in vain.
    EXPECT_FALSE(cache->existingItemUUIDForTrackId("c"));
}

TEST_F(VQDMediaCacheTest, ListsOfListsAndLibraryChangesAndDamagedFiles) {
    // Written before the cache is made, at the path makeCache() passes on, so the cache meets it
    // when it loads.
    std::ofstream(env.dataRoot() / "assoc") << "not an archive";
    auto cache = makeCache();
    ASSERT_TRUE(env.drain());
    // True here means that a table is in place, not that it has entries.
    EXPECT_TRUE(cache->hasAssociations()); // a damaged file starts afresh

    auto inner = PeravoItemList::initWithArrayContentType({track("a", "Valley", "Hills and Rivers")}, PeravoDataTypeTrack);
    // The outer list holds another list instead of tracks, so both the caching and the later
    // lookup have to go down a level to reach track a.
    auto outer = PeravoItemList::initWithArrayContentType({inner}, 9);
    cache->cacheItemUUIDsForPeravoItemList(*outer);
    ASSERT_TRUE(env.drain());
    // The lookup of songs below relies on this association, so the test stops here if it is
    // absent.
    ASSERT_TRUE(cache->itemUUIDForTrackId("a"));
    auto songs = cache->mediaItemsFromPeravoList(*outer);
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0]->title, "Valley");

    cache->clearAssociations();
    // Clearing removes the entry altogether and leaves no 0 behind, so the track counts as never
    // looked up.
    EXPECT_FALSE(cache->existingItemUUIDForTrackId("a"));
}

} // namespace
