/*
 * Answers look-ups of downloaded bodies by URL from an in-memory index that is read from disk once
 * at start-up. The index and its loading flags belong to one queue; longer work, such as sweeping
 * the folder or writing the index, is handed to other queues and returns here when an entry must
 * change. Changes made before the disk index arrives are remembered, so that the later merge lets
 * them win. Both filings and hits ask for a save, which is throttled and works from copies of the
 * records. Once loading ends, stale entries are dropped and files the index does not name are
 * swept.
 */
#include "Classes/net/VQDataCache.h"

#include "platform/foundation/SharedInstance.h"

#include "platform/foundation/ArchiveNode.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UUID.h"
#include "platform/system/ApplicationDelegate.h"
#include "platform/system/BackgroundTasks.h"

#include <cstdint>
#include <mutex>
#include <set>

using platform::Data;
using platform::Date;
using platform::DispatchQueue;
using platform::FileManager;
namespace fs = std::filesystem;

namespace {} // namespace

std::shared_ptr<VQDataCache> VQDataCache::instance() {
    return platform::SharedInstance<VQDataCache>::get([] {
        auto cache = std::make_shared<VQDataCache>(Token{});
        cache->start();
        return cache;
    });
}

void VQDataCache::resetForTesting() { platform::SharedInstance<VQDataCache>::reset(); }

VQDataCache::VQDataCache(Token)
    : queue_(DispatchQueue::create(kQueueLabel)), writeQueue_(DispatchQueue::create(std::string(kQueueLabel) + ".write")) {}

// Kept apart from the constructor because shared_from_this needs a shared pointer that already
// owns the object.
void VQDataCache::start() {
    createCacheDirectoryPath();
    auto self = shared_from_this();
    // The index is read off the queue, so look-ups made meanwhile are answered at once (a miss
    // for an entry not yet loaded) instead of waiting for the whole index.
    queue_->async([self] {
        // This block is queued before instance() hands out the cache, so work queued by callers
        // already sees the flag set and notes its changes.
        self->loading_ = true;
        DispatchQueue::global()->async([self] {
            auto loaded = self->loadMetadata();
            self->queue_->async([self, loaded = std::move(loaded)]() mutable { self->finishLoading(std::move(loaded)); });
        });
    });
    // Every entry into the background writes the index, whatever the periodic save last did.
    auto& center = platform::NotificationCenter::defaultCenter();
    // The cache owns the observer, so a strong capture here would keep the cache alive through its
    // own member.
    std::weak_ptr<VQDataCache> weak = self;
    backgroundObserver_ =
        platform::ScopedObserver(center, center.addObserver(platform::UIApplicationDidEnterBackgroundNotification, nullptr,
                                                            [weak](const platform::Notification&) {
                                                                if (auto cache = weak.lock())
                                                                    cache->applicationDidEnterBackground();
                                                            }));
}

// Merges the disk index under the live one. emplace leaves an existing record alone, but a URL
// removed during loading has no record to protect it: if A was removed meanwhile, only its mark in
// changedWhileLoading_ stops the disk entry for A from coming back.
void VQDataCache::finishLoading(std::map<std::string, RecordPtr> loaded) {
    loading_ = false;
    // What was filed, removed or purged while loading is newer than the index on disk.
    if (!purgedWhileLoading_)
        for (auto& [url, record] : loaded)
            if (!changedWhileLoading_.contains(url)) records_.emplace(url, std::move(record));
    changedWhileLoading_.clear();
    purgedWhileLoading_ = false;
    cleanup();
    // Held-back saves are answered by one write. An entry may be null, from a periodic save or a
    // purge; the list being non-empty is what asks for the write, so null entries count too.
    auto completions = std::move(savesWhileLoading_);
    savesWhileLoading_.clear();
    if (!completions.empty())
        saveMetadataWithCompletionHandler([completions = std::move(completions)] {
            for (const Completion& completion : completions)
                if (completion) completion();
        });
}

// Marks are needed only until the merge, so nothing is collected after loading.
void VQDataCache::noteChange(const std::string& url) {
    if (loading_) changedWhileLoading_.insert(url);
}

void VQDataCache::createCacheDirectoryPath() {
    fs::path caches = platform::FileLocations::cachesDirectory();
    // With no caches folder the path stays absent, and the path helpers then return nothing
    // instead of building a relative path.
    if (caches.empty()) return;
    cacheDirectoryPath_ = (caches / "VQDataCache").string();
    ensureDirectoryExistsAtPath(*cacheDirectoryPath_);
}

void VQDataCache::ensureDirectoryExistsAtPath(const std::string& path) {
    // Without the folder nothing is filed and every look-up misses.
    if (!FileManager::fileExists(path)) (void)FileManager::createDirectory(path, true);
}

// Reduces a path to a bare name in the cache folder, or to nothing. With the folder
// /c/VQDataCache, "AB" and "/c/VQDataCache/AB" both give "AB", while "sub/AB" is refused as
// relative and "/c/VQDataCache/../AB" is refused because it normalises to the parent /c.
std::optional<std::string> VQDataCache::fileNameInFolder(const std::string& path) const {
    if (!cacheDirectoryPath_ || path.empty()) return std::nullopt;
    fs::path given(path);
    std::string name = path;
    if (given.has_parent_path()) {
        // A full path is accepted only directly inside the folder (indexes of older versions hold those).
        if (!given.is_absolute() || given.lexically_normal().parent_path() != fs::path(*cacheDirectoryPath_).lexically_normal())
            return std::nullopt;
        name = given.filename().string();
    }
    // The index's own name is refused as well, so the index can be neither filed nor deleted as a
    // body.
    if (name.empty() || name == "." || name == ".." || name == kIndexFileName || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return std::nullopt;
    return name;
}

std::optional<std::string> VQDataCache::cacheFilePathWithFileName(const std::optional<std::string>& name) const {
    if (!cacheDirectoryPath_) return std::nullopt;
    if (!name) return cacheDirectoryPath_;
    // Stricter than fileNameInFolder, which also takes a full path: here the argument must already
    // be the bare name.
    if (name->find('/') != std::string::npos || fileNameInFolder(*name) != name) return std::nullopt;
    return (fs::path(*cacheDirectoryPath_) / *name).string();
}

std::optional<std::string> VQDataCache::uniqueCacheFilePath() const {
    return cacheFilePathWithFileName(platform::UUID().UUIDString());
}

void VQDataCache::deleteFileLater(const std::string& name) const {
    auto path = cacheFilePathWithFileName(name);
    if (!path) return;
    // An orphan left behind is removed by the next start-up sweep.
    DispatchQueue::global()->async([path = *path] { (void)FileManager::removeItem(path); });
}

// --- start-up

std::map<std::string, VQDataCache::RecordPtr> VQDataCache::loadMetadata() const {
    // A missing, unreadable or malformed index gives an empty map, not an error; the bodies it
    // named then count as orphans for the sweep.
    std::map<std::string, RecordPtr> records;
    auto indexPath = cacheFilePathWithFileName(std::nullopt);
    if (!indexPath) return records;
    FileManager::removeStaleTemporaryFiles(fs::path(*indexPath) / kIndexFileName); // saves cut short by a crash
    auto bytes = FileManager::contentsOfFile(fs::path(*indexPath) / kIndexFileName);
    if (!bytes) return records;
    auto root = platform::KeyedUnarchiver::unarchivedRoot(*bytes, {VQDDataCacheRecord::kClassName});
    if (!root || !root->isMap()) return records;
    for (const auto& [url, node] : root->map()) {
        auto record = node.objectAs<VQDDataCacheRecord>();
        if (!record) continue;
        if (record->filePath()) {
            // An entry naming anything but a file of this folder is dropped, never acted on.
            auto name = fileNameInFolder(*record->filePath());
            if (!name) continue;
            // Stored as the bare name, so later comparisons and deletions work on one form even
            // when the index held a full path.
            record->setFilePath(name);
        }
        records[url] = record;
    }
    return records;
}

void VQDataCache::cleanup() {
    auto self = shared_from_this();
    // The checks are queued behind the folder sweep, which takes its list of known files first.
    queue_->async([self] {
        // One block for each URL, so that look-ups can run between the checks; the URL is copied
        // because its entry may be gone by the time its check runs.
        for (const auto& [url, record] : self->records_) self->queue_->async([self, url = url] { self->checkRecord(url); });
    });
    queue_->async([self] { self->sweepFolder(); });
}

// An entry goes if it has no access date, if its expiry has passed, or if it names a file unused
// for more than 432000 seconds. Removal is a filing without a path, which also deletes the body.
void VQDataCache::checkRecord(const std::string& url) {
    auto found = records_.find(url);
    if (found == records_.end()) return;
    const VQDDataCacheRecord& record = *found->second;
    const Date now = Date::now();
    bool remove = !record.lastAccessDate() || (record.expirationDate() && now > *record.expirationDate()) ||
                  (record.filePath() && now.timeIntervalSince(*record.lastAccessDate()) > kUnusedEntryAge);
    if (remove) fileOnQueue(std::nullopt, url, std::nullopt);
}

void VQDataCache::sweepFolder() {
    if (!cacheDirectoryPath_) return;
    auto listing = FileManager::contentsOfDirectory(*cacheDirectoryPath_, false);
    if (!listing) return;
    std::set<std::string> known;
    for (const auto& [url, record] : records_)
        if (record->filePath()) known.insert(*record->filePath());
    // The listing and the known names are taken together on the queue; the slower attribute reads
    // and deletions work on these copies elsewhere.
    DispatchQueue::global()->async([items = std::move(*listing), known = std::move(known)] {
        const double now = Date::now().timeIntervalSince1970();
        for (const platform::FileItem& item : items) {
            if (item.name == kIndexFileName || known.contains(item.name)) continue;
            auto status = FileManager::attributesOfItem(item.path);
            if (!status || !status->statusChangeDate) continue;
            // Ages are compared in whole seconds. A file changed at 100.9 counts as 100; at
            // 86500.5 its age truncates to 86400 and it stays, at 86501 it is 86401 and it goes.
            // The age limit also spares a body that is still being written and not yet in the
            // index.
            auto changed = std::int64_t(status->statusChangeDate->timeIntervalSince1970());
            if (std::int64_t(now - double(changed)) > std::int64_t(kOrphanFileAge))
                (void)FileManager::removeItem(item.path); // swept again next start
        }
    });
}

// --- filing and look-ups

void VQDataCache::cacheFileAtPath(const std::optional<std::string>& path, const std::string& url, std::optional<Date> expiration,
                                  Completion completion) {
    if (url.empty()) {
        if (completion) completion();
        return;
    }
    auto self = shared_from_this();
    queue_->async([self, path, url, expiration, completion] {
        self->fileOnQueue(path, url, expiration);
        // Runs after the entry is in place, so a look-up started from the completion finds the
        // body.
        if (completion) completion();
    });
}

// Replaces, adds or removes the entry for the URL. If it named "A" and "B" is filed, the record
// switches to "B" and "A" is deleted; with no usable path the entry goes and "A" is deleted too.
void VQDataCache::fileOnQueue(const std::optional<std::string>& path, const std::string& url, std::optional<Date> expiration) {
    noteChange(url);
    RecordPtr& slot = records_[url];
    if (!slot) slot = std::make_shared<VQDDataCacheRecord>();
    // A second owner is needed: erasing the entry below destroys the map's pointer, and the record
    // is still used after that.
    RecordPtr record = slot;
    std::optional<std::string> previous = record->filePath();
    // A path outside the folder is not filed: the URL then has no body, as with no path at all.
    std::optional<std::string> name = path ? fileNameInFolder(*path) : std::nullopt;
    if (name) {
        record->setFilePath(name);
        record->setExpirationDate(expiration);
    } else {
        records_.erase(url);
    }
    record->setLastAccessDate(Date::now());
    infrequentlySaveMetadata();
    // Filing the very file again must not delete the body just filed.
    if (previous && previous != name) deleteFileLater(*previous);
}

// Expiry is tested at each look-up, so an expired body is not returned even if the start-up checks
// never saw it. A hit renews the access date, which restarts the unused-age count.
std::optional<std::string> VQDataCache::validFileForURL(const std::string& url) {
    auto found = records_.find(url);
    if (found == records_.end() || !found->second->filePath()) return std::nullopt;
    VQDDataCacheRecord& record = *found->second;
    const Date now = Date::now();
    if (record.expirationDate() && now > *record.expirationDate()) {
        noteChange(url);
        deleteFileLater(*record.filePath());
        records_.erase(found);
        infrequentlySaveMetadata();
        return std::nullopt;
    }
    record.setLastAccessDate(now);
    infrequentlySaveMetadata();
    return record.filePath();
}

// Called after a read of the named file failed. The name is compared because the read in
// loadDataForURL runs off the queue, where a new filing can overtake it.
void VQDataCache::dropIfStillNaming(const std::string& url, const std::string& name) {
    auto found = records_.find(url);
    // Refiled meanwhile: the newer file stands.
    if (found == records_.end() || found->second->filePath() != name) return;
    noteChange(url);
    records_.erase(found);
    infrequentlySaveMetadata();
}

void VQDataCache::loadDataForURL(const std::string& url, DataCompletion completion) {
    if (!completion) return;
    if (url.empty()) {
        completion(std::nullopt);
        return;
    }
    auto self = shared_from_this();
    queue_->async([self, url, completion] {
        auto name = self->validFileForURL(url);
        // For an absent name this returns the folder itself, so the test below must look at the
        // name as well as the path.
        auto path = self->cacheFilePathWithFileName(name);
        if (!name || !path) {
            completion(std::nullopt);
            return;
        }
        DispatchQueue::global()->async([self, url, name = *name, path = *path, completion] {
            if (auto bytes = FileManager::contentsOfFile(path)) {
                completion(std::move(*bytes));
                return;
            }
            self->queue_->async([self, url, name, completion] {
                self->dropIfStillNaming(url, name);
                completion(std::nullopt);
            });
        });
    });
}

std::optional<Data> VQDataCache::dataForURL(const std::string& url) {
    if (url.empty()) return std::nullopt;
    std::optional<Data> result;
    // Waits for the queue and reads the file on it, holding up other look-ups meanwhile. It must
    // not be called from a block already running on this queue, such as a completion of
    // cacheFileAtPath, since that would wait for itself.
    queue_->sync([&] {
        auto name = validFileForURL(url);
        auto path = cacheFilePathWithFileName(name);
        if (!name || !path) return;
        if (auto bytes = FileManager::contentsOfFile(*path)) {
            result = std::move(*bytes);
            return;
        }
        dropIfStillNaming(url, *name);
    });
    return result;
}

// --- saving

void VQDataCache::infrequentlySaveMetadata() {
    auto self = shared_from_this();
    queue_->async([self] {
        const Date now = Date::now();
        // A change inside the interval is not scheduled for later; it reaches the disk with the
        // next save that goes through. After a save at 0, changes at 10 and 60 write nothing, and
        // one at 61 writes them all.
        if (self->lastSaveTime_ && now.timeIntervalSince(*self->lastSaveTime_) <= kSaveInterval) return;
        self->lastSaveTime_ = now;
        self->saveMetadataWithCompletionHandler(nullptr);
    });
}

void VQDataCache::saveMetadataWithCompletionHandler(Completion completion) {
    auto self = shared_from_this();
    queue_->async([self, completion] {
        // A save before the index is in would overwrite it with the few entries filed so far.
        if (self->loading_) {
            self->savesWhileLoading_.push_back(completion);
            return;
        }
        std::map<std::string, RecordPtr> snapshot;
        // Records are copied because the queue goes on changing access dates and names while the
        // write queue archives the snapshot.
        for (const auto& [url, record] : self->records_) snapshot.emplace(url, record->copy());
        auto folder = self->cacheDirectoryPath_;
        // The file is written off the queue, from the snapshot.
        self->writeQueue_->async([folder, snapshot = std::move(snapshot), completion, bytes = self->indexBytes_] {
            if (folder) {
                platform::KeyedArchiver::archive(platform::ArchiveNode::fromObjectMap(snapshot), *bytes);
                // A failed write keeps the previous index; the next save writes the whole snapshot again.
                (void)FileManager::writeAtomically(fs::path(*folder) / kIndexFileName, *bytes);
            }
            // Runs even when there is no folder or the write failed, so it signals the end of the
            // attempt, not success.
            if (completion) completion();
        });
    });
}

void VQDataCache::applicationDidEnterBackground() {
    // The identifier sits in shared storage because the expiry handler is built before begin() has
    // returned it. The task ends when the write is done or when the system's time runs out.
    auto task = std::make_shared<platform::BackgroundTasks::Identifier>();
    *task = platform::BackgroundTasks::begin("VQDataCache", [task] { platform::BackgroundTasks::end(*task); });
    saveMetadataWithCompletionHandler([task] { platform::BackgroundTasks::end(*task); });
}

void VQDataCache::purge() {
    auto self = shared_from_this();
    queue_->async([self] {
        if (self->loading_) {
            // Tells finishLoading to ignore the disk index altogether, which makes the single
            // marks needless. Entries filed after the purge are in records_ and survive.
            self->purgedWhileLoading_ = true;
            self->changedWhileLoading_.clear();
        }
        self->records_.clear();
        // Saved directly, past the one-minute limit, so that the emptied index replaces the old
        // one soon.
        self->saveMetadataWithCompletionHandler(nullptr);
    });
}
