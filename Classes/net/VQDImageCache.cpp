/*
 * Serves images from a cost-limited memory cache and a folder of files, both keyed by the path
 * that cachePathForRequest derives from the cache URL. submitRequest registers a request and
 * starts it on the main queue unless one for the same image is registered; each finished request
 * reports to requestDidFinish, which wakes the next one waiting. Memory is filled by cacheImage
 * and files by cacheImageData on a background queue, so an image can be in one and not the other.
 * Pruning works on the folder alone, and one process-wide mark keeps two prunes from overlapping.
 */
#include "Classes/net/VQDImageCache.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/system/MemoryWarning.h"

#include "Classes/net/VQDImageCacheRequest.h"
#include "Classes/net/VQDRestartAgent.h"
#include "library/VQFoundation/NSString+VQF.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/system/BackgroundTasks.h"

#include "platform/foundation/ResetRegistry.h"
#include <algorithm>
#include <limits>

using platform::DispatchQueue;
using platform::FileManager;
namespace fs = std::filesystem;

namespace {

// Cache URL string to file path, for every instance: the digest is computed once per URL.
platform::MemoryCache<std::string, std::string>& pathCache() {
    // Never deleted, so it stays usable while other statics are destroyed at exit. One map can
    // serve all instances because each takes its folder from imageFolderPath.
    static auto* cache = new platform::MemoryCache<std::string, std::string>("Image cache paths");
    return *cache;
}

std::mutex gPruneMutex;
platform::BackgroundTasks::Identifier gPruneTask = platform::BackgroundTasks::kInvalid;

// Ends the running prune once: from its end or from the platform's expiry, whichever comes first.
void endPrune(platform::BackgroundTasks::Identifier task) {
    {
        std::lock_guard lock(gPruneMutex);
        // Whoever comes second finds the mark cleared or belonging to a later prune and leaves, so
        // the restart agent's begin and end calls stay paired.
        if (gPruneTask != task || task == platform::BackgroundTasks::kInvalid) return;
        gPruneTask = platform::BackgroundTasks::kInvalid;
    }
    VQDRestartAgent::sharedVQDRestartAgent()->endBackgroundTask();
    platform::BackgroundTasks::end(task);
}

} // namespace

std::string VQDImageCache::imageFolderPath() { return (platform::FileLocations::cachesDirectory() / kFolderName).string(); }

VQDImageCache::VQDImageCache()
    : pathBase_(imageFolderPath()), ramCache_(std::make_shared<RAMCache>(kMemoryCacheName)),
      backgroundCacheWriteQueue_(DispatchQueue::create(kWriteQueueLabel)) {
    ramCache_->setTotalCostLimit(kDefaultMemoryCostLimit);
    // Without the folder every filing fails and every look-up misses: the cache is off, not broken.
    (void)FileManager::createDirectory(pathBase_, true);
    // The observer holds the memory cache weakly and so does not prolong its life; this serves as
    // the key by which the destructor removes the observer.
    platform::NotificationCenter::defaultCenter().addObserver(
        platform::UIApplicationDidReceiveMemoryWarningNotification, nullptr,
        [weak = std::weak_ptr<RAMCache>(ramCache_)](const platform::Notification&) {
            if (auto cache = weak.lock()) cache->removeAllObjects();
        },
        nullptr, this);
}

VQDImageCache::~VQDImageCache() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void VQDImageCache::resetForTesting() {
    pathCache().removeAllObjects();
    std::lock_guard lock(gPruneMutex);
    gPruneTask = platform::BackgroundTasks::kInvalid;
}

// --- requests

void VQDImageCache::submitRequest(const std::shared_ptr<VQDRequestProtocol>& submitted) {
    auto request = std::dynamic_pointer_cast<VQDImageCacheRequest>(submitted);
    if (!request) return;
    bool duplicate = false;
    {
        std::lock_guard lock(requestsMutex_);
        // Checked before the push, or the request would match itself. Both steps share one lock,
        // so of two simultaneous submissions for the same image just one is started.
        duplicate = std::any_of(requests_.begin(), requests_.end(),
                                [&](const RequestPtr& r) { return r->cacheURLString() == request->cacheURLString(); });
        requests_.push_back(request);
    }
    // A duplicate waits for the result of the one under way.
    if (!duplicate) DispatchQueue::main()->async([request] { request->run(); });
}

void VQDImageCache::cancelRequest(const std::shared_ptr<VQDRequestProtocol>& request) {
    if (request) request->cancel();
}

void VQDImageCache::requestDidFinish(const RequestPtr& finished) {
    if (!finished) return;
    std::lock_guard lock(requestsMutex_);
    // Only the first waiting request is woken; it calls back here when it ends and wakes the next.
    // With A running and B and C waiting, A's image goes to B, then from B to C.
    auto waiting = std::find_if(requests_.begin(), requests_.end(), [&](const RequestPtr& r) {
        return r != finished && r->cacheURLString() == finished->cacheURLString() && !r->isFinished();
    });
    if (waiting != requests_.end()) {
        RequestPtr next = *waiting;
        // This takes the request's own mutex while requestsMutex_ is held. A request must
        // therefore never call into this list with its own mutex locked, or the two could
        // deadlock.
        auto image = finished->image();
        // A request cancelled before it had an image has no result to pass on: the one that
        // waited runs for itself.
        if (!image && finished->isCancelled())
            DispatchQueue::main()->async([next] { next->run(); });
        else
            DispatchQueue::main()->async([next, image] { next->finishWithImage(image); });
    }
    // Removed only now, so until this point a new submission for the same image still counts as a
    // duplicate.
    std::erase(requests_, finished);
}

std::size_t VQDImageCache::registeredRequestCount() const {
    std::lock_guard lock(requestsMutex_);
    return requests_.size();
}

// --- memory and files

std::string VQDImageCache::cachePathForRequest(const VQDImageCacheRequest& request) const {
    const std::string& key = request.cacheURLString();
    if (auto known = pathCache().objectForKey(key)) return *known;
    std::string path = (fs::path(pathBase_) / MD5_vqf(key)).string();
    pathCache().setObject(key, path);
    return path;
}

std::shared_ptr<const platform::Image> VQDImageCache::existingObjectForRequest(const VQDImageCacheRequest* request) const {
    if (!request) return nullptr;
    return imageFromRAMCacheAtPath(cachePathForRequest(*request));
}

std::shared_ptr<const platform::Image> VQDImageCache::imageFromRAMCacheAtPath(const std::string& path) const {
    return ramCache_->objectForKey(path).value_or(nullptr);
}

void VQDImageCache::cacheImage(const std::shared_ptr<const platform::Image>& image, const std::string& path) {
    if (!image || path.empty()) return;
    // Four bytes per pixel: 300 by 300 costs 360,000. Widening before the multiplication avoids
    // int overflow, and the clamp keeps a negative size from turning into a huge unsigned cost.
    const std::size_t cost = std::size_t(std::max(0, image->pixelWidth())) * std::size_t(std::max(0, image->pixelHeight())) * 4;
    ramCache_->setObject(path, image, cost);
}

void VQDImageCache::purgeImageAtPath(const std::string& path) { ramCache_->removeObjectForKey(path); }

void VQDImageCache::cacheImageData(const platform::Data& data, const std::string& path) {
    // The task captures the data and path but not the cache, so a queued write does not depend on
    // this object.
    backgroundCacheWriteQueue_->async([data, path] {
        if (FileManager::isRegularFile(path)) return;
        (void)FileManager::writeAtomically(path, data); // an image not filed is downloaded again next time
    });
}

// --- keeping the disk tidy

bool VQDImageCache::isPruning() {
    std::lock_guard lock(gPruneMutex);
    return gPruneTask != platform::BackgroundTasks::kInvalid;
}

void VQDImageCache::pruneItemsCreatedBefore(platform::Date cutoff, unsigned limit, Completion completion) {
    platform::BackgroundTasks::Identifier task;
    {
        // Check and mark happen under one lock, so two callers cannot both start a prune.
        std::lock_guard lock(gPruneMutex);
        if (gPruneTask != platform::BackgroundTasks::kInvalid) return;
        VQDRestartAgent::sharedVQDRestartAgent()->beginBackgroundTask();
        // The identifier is known only when begin returns, after the expiry handler has been
        // built, so the handler reads it through this shared box.
        auto id = std::make_shared<platform::BackgroundTasks::Identifier>();
        task = *id = platform::BackgroundTasks::begin("VQDImageCache prune",
                                                      [id] { DispatchQueue::main()->async([task = *id] { endPrune(task); }); });
        gPruneTask = task;
    }
    std::string folder = imageFolderPath();
    DispatchQueue::global()->async([folder, cutoff, limit, completion, task] {
        // Zero becomes 4,294,967,295, which lets the loop below count down in both cases.
        std::uint64_t remaining = limit == 0 ? std::numeric_limits<std::uint32_t>::max() : limit;
        if (auto items = FileManager::contentsOfDirectory(folder, true)) {
            for (const platform::FileItem& item : *items) {
                if (remaining == 0) break;
                // An item without a creation date is kept, as is one created exactly at the
                // cut-off.
                if (!item.creationDate || !(*item.creationDate < cutoff)) continue;
                (void)FileManager::removeItem(item.path); // left for the next prune
                // A failed removal counts too, so the limit bounds the attempts, not the files
                // actually deleted.
                --remaining;
            }
        }
        DispatchQueue::main()->async([completion, task] {
            // The completion runs while the mark is still set: isPruning is true inside it unless
            // the task has expired, and a prune started from it would be ignored. In return, the
            // background task covers the completion's work.
            if (completion) completion();
            endPrune(task);
        });
    });
}

void VQDImageCache::deleteCatFoldersCompletionHandler(Completion completion) {
    DispatchQueue::global()->async([completion] {
        (void)FileManager::removeItem(platform::FileLocations::libraryDirectory() / "image_cache"); // best effort: may not exist
        // The folders cat1 to cat7; a missing one does not stop the rest.
        for (int i = 1; i <= 7; ++i)
            (void)FileManager::removeItem(platform::FileLocations::cachesDirectory() / ("cat" + std::to_string(i)));
        if (completion) DispatchQueue::main()->async(completion);
    });
}

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation.
[[maybe_unused]] const bool kVQDImageCacheResetRegistered = platform::ResetRegistry::add(&VQDImageCache::resetForTesting);
} // namespace
