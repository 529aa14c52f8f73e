/*
 * Drives the image cache from request to delegate call, against a loopback server whose replies a
 * test can hold back behind a gate. Listeners append completions to one shared log, so a test can
 * check their order, their images and, by pointer, whether two requests got the same image. The
 * server's request count then shows whether an answer came from the network, from memory or from a
 * file. Work finishes on the environment's run loop, so tests run or drain it before they assert,
 * and they drain once more before claiming that nothing further happened. Pruning and folder
 * clean-up are static and are checked on real files.
 */
#include "Classes/net/VQDImageCache.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/system/MemoryWarning.h"

#include "Classes/net/VQDImageCacheRequest.h"
#include "Classes/net/VQDImageCenter.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "Classes/net/VQDRestartAgent.h"
#include "Classes/net/VQDUserAgent.h"
#include "library/VQFoundation/NSString+VQF.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/NetworkReachability.h"
#include "platform/system/BackgroundTasks.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <ctime>
#include <fstream>
#include <set>

using namespace platform;
using testsupport::LoopbackServer;
namespace fs = std::filesystem;

namespace {

// The path is built from VARNELLO_SOURCE_DIR, not from the working directory.
Data fixture(const std::string& name) {
    return *FileManager::contentsOfFile(std::string(VARNELLO_SOURCE_DIR) + "/tests/fixtures/images/" + name);
}

// Records, in order, which requests completed and with what.
struct Completions {
    struct Entry {
        std::string name;
        // Null when the request ended without an image. Holding the pointer keeps the image alive,
        // so comparing entries by address is meaningful.
        std::shared_ptr<const Image> image;
    };
    std::vector<Entry> entries;
};

// Gives a request a name in the log, since duplicates share one URL and could not be told apart by
// it. It refers to the fixture's log, so it must not be called after the fixture is gone.
class Listener : public VQDImageCacheRequestDelegate {
public:
    Listener(std::string name, Completions& log) : name_(std::move(name)), log_(log) {}
    void imageCacheRequestDidComplete(VQDImageCacheRequest& request) override {
        log_.entries.push_back({name_, request.image()});
    }

private:
    std::string name_;
    Completions& log_;
};

class VQDImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        VQDNetworkCenter::sharedVQDNetworkCenter().startNetwork();
        cache = std::make_shared<VQDImageCache>();
    }
    // A handler blocked in serveGated waits with no time-out, so the gate has to open before the
    // drain and before the server is destroyed.
    void TearDown() override {
        openGate();
        env.drain();
    }

    std::shared_ptr<VQDImageCacheRequest> request(const std::string& name, const std::string& path) {
        auto r = std::make_shared<VQDImageCacheRequest>(cache, server.url(path));
        auto listener = std::make_shared<Listener>(name, log);
        // The fixture holds the listener until the test ends, so a completion can be logged
        // whether or not the request owns its delegate.
        listeners.push_back(listener);
        r->setDelegate(listener);
        return r;
    }
    // The handler outlives this call, so body and status are captured by value. The request is
    // counted when it reaches the server, even though the reply waits: tests use that to know a
    // download is under way. With the gate already open the wait returns at once.
    void serveGated(const std::string& path, Data body, int status = 200) {
        server.handle(path, [this, body, status](const LoopbackServer::Request&) {
            std::unique_lock lock(gateMutex);
            gateChanged.wait(lock, [&] { return gateOpen; });
            LoopbackServer::Response r;
            r.status = status;
            r.body.assign(body.begin(), body.end());
            return r;
        });
    }
    void openGate() {
        std::lock_guard lock(gateMutex);
        // Set under the mutex, so a handler between its check and its wait cannot miss the
        // wake-up. Nothing closes the gate again: later requests in the same test are answered
        // without waiting.
        gateOpen = true;
        gateChanged.notify_all();
    }
    // Returns as soon as the count is reached, so it does not rule out extra completions; tests
    // that need an exact number also check the log's size.
    bool completed(std::size_t count) {
        return env.runUntil([&] { return log.entries.size() >= count; });
    }
    fs::path folder() { return cache->pathBase(); }
    fs::path write(const std::string& name) {
        fs::path path = folder() / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path) << name;
        return path;
    }
    // Creation times are stamped by the file system from the real clock, so a cut-off has to start
    // from std::time and not from a clock the test environment can move.
    static Date realNowPlus(double seconds) { return Date::fromTimeIntervalSince1970(double(std::time(nullptr)) + seconds); }

    TestEnvironment env;
    LoopbackServer server;
    std::shared_ptr<VQDImageCache> cache;
    Completions log;
    std::vector<std::shared_ptr<Listener>> listeners;
    // Guards gateOpen, which server handlers read while the test sets it.
    std::mutex gateMutex;
    std::condition_variable gateChanged;
    bool gateOpen = false;
};

} // namespace

TEST_F(VQDImageCacheTest, FilesAreNamedByTheDigestOfTheCacheURL) {
    EXPECT_EQ(folder(), env.dataRoot() / "Library/Caches/com.varnello.varnello.imageCache");
    EXPECT_TRUE(FileManager::isDirectory(folder()));
    VQDImageCacheRequest plain(cache, "http://host/a.png");
    // The third argument is the cache URL. It replaces the download URL in the digest, so the file
    // is named after "#100" and not after "?w=100".
    VQDImageCacheRequest sized(cache, "http://host/a.png?w=100", std::string("http://host/a.png#100"));
    EXPECT_EQ(cache->cachePathForRequest(plain), (folder() / MD5_vqf("http://host/a.png")).string());
    EXPECT_EQ(cache->cachePathForRequest(sized), (folder() / MD5_vqf("http://host/a.png#100")).string());
    EXPECT_EQ(cache->existingObjectForRequest(nullptr), nullptr);
}

TEST_F(VQDImageCacheTest, DuplicatesWaitForTheOneRunAndFinishWithItsImageInTurn) {
    serveGated("/art.jpg", fixture("blue-8x6.jpg"));
    auto first = request("first", "/art.jpg"), second = request("second", "/art.jpg"), third = request("third", "/art.jpg");
    for (auto& r : {first, second, third}) cache->submitRequest(r);
    // Once the server has the first request and the loop is drained, any download the duplicates
    // were going to start would have been asked for.
    ASSERT_TRUE(env.runUntil([&] { return server.requestCount() >= 1; }));
    env.drain();
    // Waiting duplicates count as registered too, not just the one that is downloading.
    EXPECT_EQ(cache->registeredRequestCount(), 3u);
    openGate();
    ASSERT_TRUE(completed(3));
    ASSERT_EQ(log.entries.size(), 3u);
    EXPECT_EQ(log.entries[0].name, "first");
    EXPECT_EQ(log.entries[1].name, "second");
    EXPECT_EQ(log.entries[2].name, "third");
    ASSERT_TRUE(log.entries[0].image);
    EXPECT_EQ(log.entries[0].image->pixelWidth(), 8);
    // Equal pointers show that the duplicates were handed the first request's image and did not
    // decode their own.
    EXPECT_EQ(log.entries[1].image, log.entries[0].image);
    EXPECT_EQ(log.entries[2].image, log.entries[0].image);
    env.drain();
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(cache->registeredRequestCount(), 0u);

    // The bytes as downloaded went to the file; the image stays in memory.
    std::string path = cache->cachePathForRequest(*first);
    EXPECT_EQ(FileManager::contentsOfFile(path).valueOr({}), fixture("blue-8x6.jpg"));
    EXPECT_EQ(cache->imageFromRAMCacheAtPath(path), log.entries[0].image);

    // Memory first, then the file: neither goes to the server.
    cache->submitRequest(request("from memory", "/art.jpg"));
    ASSERT_TRUE(completed(4));
    EXPECT_EQ(log.entries[3].image, log.entries[0].image);
    // Purging drops the image from memory and leaves the file, so the next request has to decode
    // it again. That is why its size is checked and not its address.
    cache->purgeImageAtPath(path);
    EXPECT_EQ(cache->imageFromRAMCacheAtPath(path), nullptr);
    cache->submitRequest(request("from file", "/art.jpg"));
    ASSERT_TRUE(completed(5));
    ASSERT_TRUE(log.entries[4].image);
    EXPECT_EQ(log.entries[4].image->pixelHeight(), 6);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(VQDImageCacheTest, AFailurePassesOnAsNoImage) {
    openGate();
    serveGated("/missing.png", {}, 404);
    // Served with status 200: the download succeeds and the failure comes from bytes that are not
    // an image.
    serveGated("/garbage.png", Data{'n', 'o', 'p', 'e'});
    for (const char* path : {"/missing.png", "/garbage.png"}) {
        SCOPED_TRACE(path);
        // Both paths share the log; without clearing it, completed(2) would be satisfied by the
        // first path's entries.
        log.entries.clear();
        cache->submitRequest(request("a", path));
        cache->submitRequest(request("b", path));
        ASSERT_TRUE(completed(2));
        EXPECT_EQ(log.entries[0].image, nullptr);
        EXPECT_EQ(log.entries[1].image, nullptr);
    }
    env.drain();
    EXPECT_EQ(cache->registeredRequestCount(), 0u);
    // Bytes that do not decode must not stay as a file, where a later request for the same URL
    // would find them.
    EXPECT_FALSE(FileManager::fileExists(cache->cachePathForRequest(VQDImageCacheRequest(cache, server.url("/garbage.png")))));
}

TEST_F(VQDImageCacheTest, ACancelledRequestLetsItsWaitingDuplicateRunForItself) {
    serveGated("/slow.png", fixture("red-4x3.png"));
    auto leaving = request("leaving", "/slow.png"), staying = request("staying", "/slow.png");
    cache->submitRequest(leaving);
    ASSERT_TRUE(env.runUntil([&] { return server.requestCount() >= 1; }));
    // Submitted after the first request has reached the server, so it is certain to be the one
    // that waits.
    cache->submitRequest(staying);
    env.drain();
    cache->cancelRequest(leaving);
    EXPECT_TRUE(leaving->isFinished());
    openGate();
    ASSERT_TRUE(completed(1));
    env.drain();
    ASSERT_EQ(log.entries.size(), 1u); // the cancelled one's delegate was let go
    EXPECT_EQ(log.entries[0].name, "staying");
    ASSERT_TRUE(log.entries[0].image);
    // One download for the cancelled request and one of its own for the duplicate, which does not
    // take over the cancelled transfer.
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(cache->registeredRequestCount(), 0u);
}

TEST_F(VQDImageCacheTest, MemoryAndFileWrites) {
    auto image = Image::filled({3, 2}, 2, 1, 2, 3);
    // A null image and an empty path are both ignored. Neither call stops the valid pair below
    // from being stored.
    cache->cacheImage(nullptr, "/x");
    cache->cacheImage(image, "");
    cache->cacheImage(image, "/x");
    EXPECT_EQ(cache->imageFromRAMCacheAtPath("/x"), image);
    EXPECT_EQ(cache->imageFromRAMCacheAtPath(""), nullptr);

    std::string path = (folder() / "written").string();
    cache->cacheImageData(Data{'1'}, path);
    cache->cacheImageData(Data{'2'}, path);
    env.drain();
    EXPECT_EQ(FileManager::contentsOfFile(path).valueOr({}), Data{'1'}); // the first copy wins
}

TEST_F(VQDImageCacheTest, PruneDeletesAtMostTheLimitInListingOrder) {
    for (int i = 0; i < 1000; ++i) write("f" + std::to_string(i));
    write(".hidden");
    auto listing = FileManager::contentsOfDirectory(folder());
    ASSERT_TRUE(listing);
    std::set<std::string> firstInListing;
    for (std::size_t i = 0; i < 250; ++i) firstInListing.insert((*listing)[i].name);

    bool done = false;
    // The cut-off lies ten seconds ahead, so every file is old enough and the limit alone decides
    // how many go.
    VQDImageCache::pruneItemsCreatedBefore(realNowPlus(10), VQDImageCache::kPruneLimit, [&] { done = true; });
    EXPECT_TRUE(VQDImageCache::isPruning());
    // A running prune counts as one background task; the count must return to zero when it ends.
    EXPECT_EQ(VQDRestartAgent::sharedVQDRestartAgent()->backgroundTaskCount(), 1);
    bool secondCalled = false;
    VQDImageCache::pruneItemsCreatedBefore(realNowPlus(10), 0, [&] { secondCalled = true; });
    env.drain();
    EXPECT_TRUE(done);
    EXPECT_FALSE(secondCalled); // refused while the first ran, silently
    EXPECT_FALSE(VQDImageCache::isPruning());
    EXPECT_EQ(VQDRestartAgent::sharedVQDRestartAgent()->backgroundTaskCount(), 0);
    EXPECT_EQ(BackgroundTasks::activeCount(), 0u);

    // Passing false makes the listing include names that start with a dot, so .hidden can be
    // checked.
    auto after = FileManager::contentsOfDirectory(folder(), false);
    std::set<std::string> left;
    for (const FileItem& item : *after) left.insert(item.name);
    // 1000 numbered files and .hidden make 1001; taking away the 250 deleted leaves 751.
    EXPECT_EQ(left.size(), 751u);
    EXPECT_TRUE(left.contains(".hidden"));
    for (const std::string& name : firstInListing) EXPECT_FALSE(left.contains(name)) << name;

    // A limit of 0 means no limit: the hundreds of files still there go in one run.
    VQDImageCache::pruneItemsCreatedBefore(realNowPlus(10), 0);
    env.drain();
    EXPECT_EQ(FileManager::contentsOfDirectory(folder())->size(), 0u);
}

TEST_F(VQDImageCacheTest, PruneKeepsFilesCreatedAtOrAfterTheCutOff) {
    fs::path older = write("older");
    const Date olderCreated = *FileManager::attributesOfItem(older)->creationDate;
    // Birth times move in clock ticks: write the second file until it is stamped later.
    fs::path atCutOff;
    std::optional<FileItem> created;
    do {
        atCutOff = write("at-cut-off");
        created = FileManager::attributesOfItem(atCutOff).valueOr({});
        ASSERT_TRUE(created->creationDate);
        if (*created->creationDate <= olderCreated) {
            // Writing over an existing file would keep its old creation time and the loop would
            // never end, so the file is removed before the next try.
            ASSERT_TRUE(FileManager::removeItem(atCutOff));
        }
    } while (*created->creationDate <= olderCreated);
    // The cut-off equals the second file's own creation time, which shows that the comparison is
    // strictly "before".
    VQDImageCache::pruneItemsCreatedBefore(*created->creationDate, 0);
    env.drain();
    EXPECT_FALSE(FileManager::fileExists(older));
    EXPECT_TRUE(FileManager::fileExists(atCutOff));
}

TEST_F(VQDImageCacheTest, TheEarlierLayoutsFoldersGo) {
    fs::path library = FileLocations::libraryDirectory(), caches = FileLocations::cachesDirectory();
    fs::create_directories(library / "image_cache" / "inner");
    for (int i = 1; i <= 8; ++i) fs::create_directories(caches / ("cat" + std::to_string(i)));
    bool done = false;
    VQDImageCache::deleteCatFoldersCompletionHandler([&] { done = true; });
    ASSERT_TRUE(env.runUntil([&] { return done; }));
    EXPECT_FALSE(fs::exists(library / "image_cache"));
    for (int i = 1; i <= 7; ++i) EXPECT_FALSE(fs::exists(caches / ("cat" + std::to_string(i))));
    // The clean-up covers cat1 to cat7; a folder that merely has a similar name stays.
    EXPECT_TRUE(fs::exists(caches / "cat8"));
    EXPECT_TRUE(fs::exists(folder()));
}

// Memory holds decoded pixels up to the cost limit, least recently used first out, and empties
// on the platform's memory warning.
TEST_F(VQDImageCacheTest, MemoryIsBoundedByPixelBytesAndEmptiesOnAMemoryWarning) {
    EXPECT_EQ(cache->memoryCostLimit(), VQDImageCache::kDefaultMemoryCostLimit);
    // Four bytes a pixel: 10 x 10 x 4 = 400, so the limit set below is 1200 and three such images
    // fill it exactly without going over.
    const std::size_t oneImage = 10 * 10 * 4;
    cache->setMemoryCostLimit(3 * oneImage);
    for (const char* path : {"/a", "/b", "/c"}) cache->cacheImage(Image::filled({10, 10}, 1, 1, 2, 3), path);
    EXPECT_TRUE(cache->imageFromRAMCacheAtPath("/a"));          // now the most recently used
    // The lookup of /a left /b as the least recently used, so /b makes room. Cost goes by pixels
    // and not points: 5 x 5 at scale 2 is again 400 bytes.
    cache->cacheImage(Image::filled({5, 5}, 2, 1, 2, 3), "/d"); // 10 x 10 pixels at scale 2
    EXPECT_EQ(cache->memoryCost(), 3 * oneImage);
    EXPECT_FALSE(cache->imageFromRAMCacheAtPath("/b"));
    for (const char* path : {"/a", "/c", "/d"}) EXPECT_TRUE(cache->imageFromRAMCacheAtPath(path)) << path;

    // Nothing is drained after the post, so the cache has to empty itself within the notification
    // call.
    NotificationCenter::defaultCenter().post(platform::UIApplicationDidReceiveMemoryWarningNotification);
    EXPECT_EQ(cache->memoryCost(), 0u);
    EXPECT_FALSE(cache->imageFromRAMCacheAtPath("/a"));
}
