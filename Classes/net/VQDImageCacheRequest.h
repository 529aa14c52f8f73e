#pragma once

#include "Classes/net/VQDImageCacheRequestDelegate.h"
#include "Classes/net/VQDRequestProtocol.h"
#include "Classes/net/VQDResilientHTTPConnectionClient.h"

#include "platform/foundation/Value.h"
#include "platform/ui/Image.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class VQDImageCache;

// One image served by the image cache: from memory, else from the cache's file, else
// downloaded through the image centre. Every way ends in finishWithImage.
class VQDImageCacheRequest : public VQDRequestProtocol,
                             public VQDResilientHTTPConnectionClient,
                             public std::enable_shared_from_this<VQDImageCacheRequest> {
public:
    // The cache URL string identifies the image (its file and its duplicates); it is the URL
    // itself unless given.
    VQDImageCacheRequest(std::weak_ptr<VQDImageCache> cache, std::string URLString,
                         std::optional<std::string> cacheURLString = std::nullopt);

    const std::string& URLString() const { return URLString_; }
    const std::string& cacheURLString() const { return cacheURLString_; }
    // The result once finished, else what the cache holds in memory for this image, else none.
    std::shared_ptr<const platform::Image> image() const;

    std::shared_ptr<VQDImageCacheRequestDelegate> delegate() const;
    void setDelegate(std::weak_ptr<VQDImageCacheRequestDelegate> delegate);

    // Main queue.
    void run() override;
    // Clears the delegate and stops the download; the request still ends through finishWithImage.
    void cancel() override;
    // Once only: later calls do nothing.
    void finishWithImage(std::shared_ptr<const platform::Image> image);

    bool isCancelled() const { return cancelled_.load(); }
    bool isFinished() const;

    void connectionIDDidFinishWithError(const std::string& connectionID, const platform::Error& error) override;
    void connectionIDDidFinishWithData(const std::string& connectionID, const std::optional<platform::Data>& data) override;

private:
    void download();
    // Decodes off the main thread; a decoded download is also filed and kept in memory.
    void decode(platform::Data bytes, bool downloaded);

    std::weak_ptr<VQDImageCache> cache_;
    std::string URLString_;
    std::string cacheURLString_;
    std::atomic<bool> cancelled_{false};

    mutable std::mutex mutex_;
    std::weak_ptr<VQDImageCacheRequestDelegate> delegate_;
    std::shared_ptr<const platform::Image> image_;
    bool finished_ = false;
    std::optional<std::string> connectionID_; // main thread
};
