/*
 * Drives a URL-keyed, on-disk body cache through its public calls, inside a test environment that
 * supplies the data root and a movable clock. The cache answers through callbacks and queues, so
 * most checks come after a drain of the environment, once queued work has ended. Results are
 * judged from three sides: the bodies served, the files left in the folder and the index saved on
 * disk. A restart is imitated by resetting the singleton, so only what was saved in the folder
 * carries over to the next instance. Tests that overlap with the index load call the cache
 * directly, because the draining helpers would let the load finish first.
 */
#include "Classes/net/VQDataCache.h"

#include "platform/foundation/ArchiveNode.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/BackgroundTasks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <future>
#include <set>
#include <thread>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class VQDataCacheTest : public ::testing::Test {
protected:
    // gtest runs this before the fixture is destroyed, so work queued by a test's last calls ends
    // while env still exists.
    void TearDown() override { env.drain(); }

    // Asks for the instance on every call instead of keeping a pointer: after resetForTesting,
    // whichever helper runs next starts the new cache, and with it the read of the index.
    std::shared_ptr<VQDataCache> cache() { return VQDataCache::instance(); }
    fs::path folder() { return *cache()->cacheDirectoryPath(); }

    // Writes a body at a fresh path in the cache folder without telling the cache about it. Until
    // the path goes through file(), the file is an orphan with no index entry.
    std::string body(const std::string& text) {
        std::string path = *cache()->uniqueCacheFilePath();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A path of nullopt removes the URL's entry. The callback writes to a local by reference, so
    // the drain has to come before the return.
    void file(const std::optional<std::string>& path, const std::string& url, std::optional<Date> expiry = {}) {
        bool done = false;
        cache()->cacheFileAtPath(path, url, expiry, [&] { done = true; });
        env.drain();
        EXPECT_TRUE(done);
    }
    std::optional<std::string> load(const std::string& url) {
        // The outer optional tells whether the callback ran, the inner one whether a body was
        // found. A miss therefore leaves the outer one set with nullopt inside, and only a
        // callback that never came fails the expectation.
        std::optional<std::optional<Data>> answer;
        cache()->loadDataForURL(url, [&](std::optional<Data> d) { answer = std::move(d); });
        env.drain();
        EXPECT_TRUE(answer.has_value());
        if (!answer || !*answer) return std::nullopt;
        return std::string((*answer)->begin(), (*answer)->end());
    }
    std::optional<std::string> loadBlocking(const std::string& url) {
        auto d = cache()->dataForURL(url);
        env.drain();
        return d ? std::optional<std::string>(std::string(d->begin(), d->end())) : std::nullopt;
    }
    // A new process: the index as saved on the way to the background, then the start-up sweeps.
    void restart() {
        cache()->applicationDidEnterBackground();
        // The save has to reach the disk before the reset, or the next instance would read an
        // older index. The later drain lets that instance finish its sweeps before files are
        // checked.
        env.drain();
        VQDataCache::resetForTesting();
        cache();
        env.drain();
    }
    // Shows the index as last saved, which can lag behind the entries in memory. An absent index
    // file gives the empty set, while one that cannot be decoded fails the expectation.
    std::set<std::string> indexedURLs() {
        std::set<std::string> urls;
        auto bytes = FileManager::contentsOfFile(folder() / VQDataCache::kIndexFileName);
        if (!bytes) return urls;
        auto root = KeyedUnarchiver::unarchivedRoot(*bytes, {VQDDataCacheRecord::kClassName});
        EXPECT_TRUE(root);
        if (root && root->isMap())
            for (const auto& [url, node] : root->map()) urls.insert(url);
        return urls;
    }
    void writeIndex(const std::map<std::string, std::shared_ptr<VQDDataCacheRecord>>& records) {
        // Worked out before the reset because folder() goes through cache(): called afterwards, it
        // would start a new instance that reads the folder before the planted index is there.
        const fs::path index = folder() / VQDataCache::kIndexFileName;
        env.drain();
        VQDataCache::resetForTesting();
        ASSERT_TRUE(FileManager::writeAtomically(index, KeyedArchiver::archivedData(ArchiveNode::fromObjectMap(records))));
    }
    // Keeps the path exactly as given, so a test can plant a bare file name, a full path or one
    // that leads out of the folder.
    static std::shared_ptr<VQDDataCacheRecord> record(std::optional<std::string> path, std::optional<Date> lastAccess,
                                                      std::optional<Date> expiry = {}) {
        auto r = std::make_shared<VQDDataCacheRecord>();
        r->setFilePath(std::move(path));
        r->setLastAccessDate(lastAccess);
        r->setExpirationDate(expiry);
        return r;
    }
    // The clock placed a given number of seconds after the file's status change, in whole seconds.
    void setClockAfterStatusChange(const fs::path& path, double seconds) {
        auto item = FileManager::attributesOfItem(path);
        ASSERT_TRUE(item && item->statusChangeDate);
        // The file system stamps the status change, so the clock is moved instead of the file.
        // Dropping the fraction makes the offset exact: a change at 1000.7 with 86401 seconds puts
        // the clock at 87401.0.
        double whole = std::floor(item->statusChangeDate->timeIntervalSince1970());
        env.clock().setNow(Date::fromTimeIntervalSince1970(whole + seconds));
    }

    TestEnvironment env;
};

} // namespace

TEST_F(VQDataCacheTest, FolderAndFreshPaths) {
    EXPECT_EQ(folder(), env.dataRoot() / "Library/Caches/VQDataCache");
    EXPECT_TRUE(FileManager::isDirectory(folder()));
    fs::path a = *cache()->uniqueCacheFilePath(), b = *cache()->uniqueCacheFilePath();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.parent_path(), folder());
    // 36 characters with a hyphen after the first eight is the shape of a UUID in text form.
    EXPECT_EQ(a.filename().string().size(), 36u);
    EXPECT_EQ(a.filename().string()[8], '-');
    // Only a name is handed out; creating the file is left to the caller.
    EXPECT_FALSE(FileManager::fileExists(a));
}

TEST_F(VQDataCacheTest, BodyIsServedUntilStrictlyPastItsExpiry) {
    std::string path = body("bytes");
    file(path, "http://a/1", Date::now().addingTimeInterval(10));
    EXPECT_EQ(load("http://a/1"), "bytes");
    env.clock().advance(10); // equal to the expiry: still valid
    EXPECT_EQ(loadBlocking("http://a/1"), "bytes");
    env.clock().advance(1);
    EXPECT_EQ(load("http://a/1"), std::nullopt);
    EXPECT_FALSE(FileManager::fileExists(path));
    // The entry went with the file: a body put back under the old name is not served.
    std::ofstream(path) << "again";
    EXPECT_EQ(loadBlocking("http://a/1"), std::nullopt);

    // An empty URL is a plain miss, and its callback still runs, as load() expects.
    EXPECT_EQ(load(""), std::nullopt);
    EXPECT_EQ(load("http://never/filed"), std::nullopt);
}

TEST_F(VQDataCacheTest, RefilingReplacesTheBodyAndFilingWithoutPathRemovesIt) {
    std::string first = body("one"), second = body("two");
    file(first, "http://a/x");
    file(second, "http://a/x");
    EXPECT_FALSE(FileManager::fileExists(first));
    EXPECT_EQ(load("http://a/x"), "two");
    // Old and new path are equal here, so deleting the replaced body without comparing them would
    // delete the file just filed.
    file(second, "http://a/x"); // the same file again keeps its body
    EXPECT_EQ(load("http://a/x"), "two");
    file(std::nullopt, "http://a/x");
    EXPECT_FALSE(FileManager::fileExists(second));
    EXPECT_EQ(loadBlocking("http://a/x"), std::nullopt);
}

TEST_F(VQDataCacheTest, ABodyDeletedBehindTheCachesBackIsAMissThatDropsTheEntry) {
    std::string path = body("gone soon");
    file(path, "http://a/gone");
    fs::remove(path);
    EXPECT_EQ(load("http://a/gone"), std::nullopt);
    // The filing already saved the index and no minute has passed since, so going to the
    // background is what brings the dropped entry to disk.
    cache()->applicationDidEnterBackground();
    env.drain();
    EXPECT_EQ(indexedURLs(), std::set<std::string>{});
}

TEST_F(VQDataCacheTest, IndexIsWrittenAtMostOnceAMinuteAndAlwaysOnBackground) {
    file(body("a"), "http://a/a");
    EXPECT_EQ(indexedURLs(), std::set<std::string>{"http://a/a"});
    env.clock().advance(30);
    file(body("b"), "http://a/b");
    EXPECT_EQ(indexedURLs(), std::set<std::string>{"http://a/a"});
    env.clock().advance(30); // exactly a minute: still too soon
    EXPECT_EQ(load("http://a/a"), "a");
    EXPECT_EQ(indexedURLs(), std::set<std::string>{"http://a/a"});
    env.clock().advance(1);
    // A look-up is enough to set off an overdue save: the first save was at 0 s, "b" was filed at
    // 30 s, and this call at 61 s writes both entries.
    EXPECT_EQ(load("http://a/a"), "a");
    EXPECT_EQ(indexedURLs(), (std::set<std::string>{"http://a/a", "http://a/b"}));

    file(body("c"), "http://a/c");
    EXPECT_EQ(indexedURLs().size(), 2u);
    // The cache's queue is held, so the save cannot end before the task is counted.
    std::promise<void> release;
    // A shared future can be copied into the callback, which a plain one cannot.
    std::shared_future<void> released = release.get_future().share();
    cache()->cacheFileAtPath(std::nullopt, "http://a/none", std::nullopt, [released] { released.wait(); });
    cache()->applicationDidEnterBackground();
    // Read while the queue is still blocked, so the background task must have begun inside the
    // call itself and not in the queued save.
    EXPECT_EQ(BackgroundTasks::activeCount(), 1u);
    // Has to precede the drain, which would otherwise wait on the blocked callback.
    release.set_value();
    env.drain();
    EXPECT_EQ(BackgroundTasks::activeCount(), 0u);
    EXPECT_EQ(indexedURLs().size(), 3u);
}

TEST_F(VQDataCacheTest, StartUpSweepDropsUnusedAndExpiredEntries) {
    std::string unused = body("unused"), used = body("used"), young = body("young"), expired = body("expired");
    file(unused, "http://a/unused");
    file(used, "http://a/used");
    file(expired, "http://a/expired", Date::now().addingTimeInterval(5));
    env.clock().advance(1);
    file(young, "http://a/young");
    env.clock().advance(200000);
    // The look-up renews the last access, at 200001 s. At the restart, at 432001 s, "used" is thus
    // 232000 s old; without this read it would be as old as "unused" and go with it.
    EXPECT_EQ(load("http://a/used"), "used");
    env.clock().advance(232000); // "unused" is 432001 s old, "young" exactly 432000 s
    restart();
    EXPECT_EQ(indexedURLs(), (std::set<std::string>{"http://a/used", "http://a/young"}));
    EXPECT_FALSE(FileManager::fileExists(unused));
    EXPECT_FALSE(FileManager::fileExists(expired));
    EXPECT_EQ(load("http://a/young"), "young");
    EXPECT_EQ(load("http://a/used"), "used");
}

TEST_F(VQDataCacheTest, StartUpSweepDeletesOnlyOrphanFilesOlderThanADay) {
    fs::path orphan = body("orphan");
    fs::path kept = body("kept");
    setClockAfterStatusChange(orphan, 86400.5); // 86400 whole seconds: not yet
    // Filed after the clock was moved, so its last access is recent by that clock and the sweep of
    // unused entries leaves it alone.
    file(kept.string(), "http://a/kept");
    restart();
    EXPECT_TRUE(FileManager::fileExists(orphan));

    setClockAfterStatusChange(orphan, 86401);
    restart();
    EXPECT_FALSE(FileManager::fileExists(orphan));
    // This file was written moments after the orphan; what sets it apart is its index entry.
    EXPECT_TRUE(FileManager::fileExists(kept));
    EXPECT_TRUE(FileManager::fileExists(folder() / VQDataCache::kIndexFileName));
    EXPECT_EQ(load("http://a/kept"), "kept");
}

TEST_F(VQDataCacheTest, ATamperedIndexCannotReachFilesOutsideTheFolder) {
    fs::path outside = env.dataRoot() / "victim";
    std::ofstream(outside) << "precious";
    fs::path sibling = folder().parent_path() / "sibling";
    std::ofstream(sibling) << "precious";
    fs::path legacy = body("legacy");
    const Date now = Date::now();
    // The first three records expired a second ago, which gives the cache a reason to delete
    // whatever their paths name: a full path outside, a climb out through "..", and the index
    // itself.
    writeIndex({
        {"http://a/absolute", record(outside.string(), now, now.addingTimeInterval(-1))},
        {"http://a/relative", record("../sibling", now, now.addingTimeInterval(-1))},
        {"http://a/index", record(VQDataCache::kIndexFileName, now, now.addingTimeInterval(-1))},
        {"http://a/legacy", record(legacy.string(), now)}, // a full path into the folder still serves
    });
    cache();
    env.drain();
    EXPECT_EQ(load("http://a/absolute"), std::nullopt);
    EXPECT_EQ(load("http://a/relative"), std::nullopt);
    EXPECT_EQ(load("http://a/legacy"), "legacy");
    // Removing an entry is another route to deleting its file, so it is tried on the outside path
    // too.
    file(std::nullopt, "http://a/absolute");
    EXPECT_TRUE(FileManager::fileExists(outside));
    EXPECT_TRUE(FileManager::fileExists(sibling));
    EXPECT_TRUE(FileManager::fileExists(folder() / VQDataCache::kIndexFileName));

    // A caller filing a path elsewhere does not hand the cache that file.
    file(outside.string(), "http://a/elsewhere");
    EXPECT_EQ(load("http://a/elsewhere"), std::nullopt);
    file(std::nullopt, "http://a/elsewhere");
    EXPECT_TRUE(FileManager::fileExists(outside));
}

TEST_F(VQDataCacheTest, ACorruptIndexStartsEmptyAndPurgeEmptiesTheIndexOnly) {
    std::string path = body("kept on disk");
    file(path, "http://a/p");
    const fs::path index = folder() / VQDataCache::kIndexFileName; // before the restart reads it
    VQDataCache::resetForTesting();
    env.drain();
    // Written while no instance exists, so the load() below starts a cache that finds this
    // content.
    std::ofstream(index) << "bplist00 not really";
    // The body is still on disk; it is a miss because the entry that named it was lost with the
    // index.
    EXPECT_EQ(load("http://a/p"), std::nullopt);
    file(path, "http://a/p");
    EXPECT_EQ(load("http://a/p"), "kept on disk");

    cache()->purge();
    env.drain();
    EXPECT_EQ(load("http://a/p"), std::nullopt);
    EXPECT_EQ(indexedURLs(), std::set<std::string>{});
    // The body is now a file without an entry, the kind the start-up sweep deletes once it is more
    // than a day old.
    EXPECT_TRUE(FileManager::fileExists(path));
}

TEST_F(VQDataCacheTest, ARelativeDataRootStillFilesBodies) {
    // The root as a relative path names the same folder, read once as a full path.
    const fs::path relative = fs::relative(env.dataRoot(), fs::current_path());
    // Checked before the root is changed, since a failed ASSERT leaves the test at once and would
    // skip the restoring call at its end.
    ASSERT_TRUE(relative.is_relative());
    FileLocations::setDataRootForTesting(relative);
    VQDataCache::resetForTesting();
    EXPECT_TRUE(fs::path(folder()).is_absolute());
    std::string path = body("relative");
    file(path, "http://a/r");
    EXPECT_EQ(load("http://a/r"), "relative");
    // The root is set through a static call, so it is put back before the fixture is torn down.
    FileLocations::setDataRootForTesting(env.dataRoot());
}

TEST_F(VQDataCacheTest, StartUpSweepsTemporaryIndexFilesOfSavesCutShort) {
    std::string path = body("kept");
    file(path, "http://a/t");
    restart();
    const fs::path stale = folder() / ("." + std::string(VQDataCache::kIndexFileName) + ".Qw3rTy");
    std::ofstream(stale) << "half an index";
    restart();
    // The clock has not moved, so the day of grace given to orphan bodies does not apply to these
    // temporary files.
    EXPECT_FALSE(FileManager::fileExists(stale));
    EXPECT_EQ(load("http://a/t"), "kept");
}

// A look-up made while the index is still being read is answered at once, as a miss, and the
// entry is found once the index is in. The global queue, which reads the index, is held busy
// meanwhile: every one of its workers and more wait on a gate.
TEST_F(VQDataCacheTest, ALookUpDuringTheIndexLoadIsAnsweredWithoutWaitingForIt) {
    std::string kept = body("from the index");
    // A bare file name is taken as relative to the cache folder.
    writeIndex({{"http://a/kept", record(fs::path(kept).filename().string(), Date::now())}});

    auto gate = std::make_shared<DispatchSemaphore>();
    // hardware_concurrency() may return 0, so at least 2 is assumed: 0 gives 4 blockers, 8 gives
    // 16.
    const unsigned blockers = 2 * std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < blockers; ++i)
        DispatchQueue::global()->async([gate] {
            gate->wait();
            gate->signal(); // lets the next one go
        });

    EXPECT_EQ(cache()->dataForURL("http://a/kept"), std::nullopt); // starts the cache: the read waits behind the gate
    DispatchSemaphore answered;
    // Starts as an empty body, not as nullopt, so the later comparison can only hold if the
    // callback delivered a miss.
    std::optional<Data> answer = Data{};
    cache()->loadDataForURL("http://a/kept", [&](std::optional<Data> d) {
        answer = std::move(d);
        answered.signal();
    });
    // A bounded wait takes the place of a drain, which would wait for the blockers while the gate
    // is still shut.
    EXPECT_TRUE(answered.wait(10));
    EXPECT_EQ(answer, std::nullopt);

    // One signal frees them all, as each blocker signals again after its own wait.
    gate->signal();
    env.drain();
    EXPECT_EQ(load("http://a/kept"), "from the index");
}

// The index is read off the cache's queue. Whether a filing lands before or after the read, the
// newer filing wins, the other entries arrive, and no save made meanwhile loses the index.
TEST_F(VQDataCacheTest, FilingWhileTheIndexLoadsKeepsTheNewerEntryAndTheRest) {
    std::string kept = body("from the index");
    std::string old = body("old body");
    std::string gone = body("removed body");
    const Date now = Date::now();
    writeIndex({{"http://a/kept", record(fs::path(kept).filename().string(), now)},
                {"http://a/refiled", record(fs::path(old).filename().string(), now)},
                {"http://a/removed", record(fs::path(gone).filename().string(), now)}});

    std::string fresh = body("new body"); // starts the cache: its index is loading now
    cache()->cacheFileAtPath(fresh, "http://a/refiled", std::nullopt);
    // The removal has to outlast the load: if it were forgotten, the index read from disk would
    // bring the entry back.
    cache()->cacheFileAtPath(std::nullopt, "http://a/removed", std::nullopt);
    // No drain comes before this, so the save may be asked for while the index is still loading.
    // Writing just the entries known by then would lose "kept".
    cache()->applicationDidEnterBackground();
    env.drain();

    EXPECT_EQ(load("http://a/kept"), "from the index");
    EXPECT_EQ(load("http://a/refiled"), "new body");
    EXPECT_EQ(load("http://a/removed"), std::nullopt);
    EXPECT_EQ(indexedURLs(), (std::set<std::string>{"http://a/kept", "http://a/refiled"}));
}
