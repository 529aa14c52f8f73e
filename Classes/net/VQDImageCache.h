#pragma once

#include "Classes/net/VQDRequestManagerProtocol.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MemoryCache.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class VQDImageCacheRequest;

// Decoded images in memory and their encoded files on disk, named by the MD5 of the image's
// URL; and a request manager that runs one request per image at a time, handing its result to
// every duplicate that waited.
class VQDImageCache : public VQDRequestManagerProtocol, public std::enable_shared_from_this<VQDImageCache> {
public:
    using Completion = std::function<void()>;

    static constexpr const char* kFolderName = "com.varnello.varnello.imageCache";
    static constexpr const char* kWriteQueueLabel = "com.varnello.varnello.imageCache.backgroundFileWriter";
    static constexpr const char* kMemoryCacheName = "Image cache";
    // What the application prunes on each entry into the background.
    static constexpr double kPruneAge = 1296000; // 15 days
    static constexpr unsigned kPruneLimit = 250;

    // Decoded pixels kept in memory, in bytes: about 190 list artworks of 300 px, several
    // screens of cards and rows, while 10,000 artworks without a limit would take 3.4 GB.
    static constexpr std::size_t kDefaultMemoryCostLimit = std::size_t(64) << 20;

    VQDImageCache();
    ~VQDImageCache() override;

    // Past the limit the least recently used images leave memory (their files stay).
    std::size_t memoryCostLimit() const { return ramCache_->totalCostLimit(); }
    void setMemoryCostLimit(std::size_t bytes) { ramCache_->setTotalCostLimit(bytes); }
    std::size_t memoryCost() const { return ramCache_->totalCost(); }

    // Requests other than image-cache requests are ignored.
    void submitRequest(const std::shared_ptr<VQDRequestProtocol>& request) override;
    void cancelRequest(const std::shared_ptr<VQDRequestProtocol>& request) override;
    void requestDidFinish(const std::shared_ptr<VQDImageCacheRequest>& request);

    std::string cachePathForRequest(const VQDImageCacheRequest& request) const;
    std::shared_ptr<const platform::Image> existingObjectForRequest(const VQDImageCacheRequest* request) const;
    std::shared_ptr<const platform::Image> imageFromRAMCacheAtPath(const std::string& path) const;
    void cacheImage(const std::shared_ptr<const platform::Image>& image, const std::string& path);
    void purgeImageAtPath(const std::string& path);
    // In the background; the first file written for a path stays.
    void cacheImageData(const platform::Data& data, const std::string& path);

    const std::string& pathBase() const { return pathBase_; }
    std::size_t registeredRequestCount() const;

    // Deletes files created strictly before the cut-off, at most limit of them (0: no limit),
    // in listing order. While one prune runs, another call does nothing, its completion included.
    static void pruneItemsCreatedBefore(platform::Date cutoff, unsigned limit, Completion completion = nullptr);
    static bool isPruning();
    // Removes the folders of the earlier cache layout.
    static void deleteCatFoldersCompletionHandler(Completion completion = nullptr);

    static std::string imageFolderPath();
    // Forgets the remembered file names and the prune mark.
    static void resetForTesting();

private:
    using RequestPtr = std::shared_ptr<VQDImageCacheRequest>;

    std::string pathBase_;
    using RAMCache = platform::MemoryCache<std::string, std::shared_ptr<const platform::Image>>;
    std::shared_ptr<RAMCache> ramCache_; // shared with the memory-warning observer
    std::shared_ptr<platform::DispatchQueue> backgroundCacheWriteQueue_;
    mutable std::mutex requestsMutex_;
    std::vector<RequestPtr> requests_; // in order of submission
};
