#pragma once

#include "Classes/net/VQDImageCacheRequestDelegate.h"
#include "Classes/net/VQDRequestProtocol.h"
#include "Classes/net/VQDResilientHTTPConnectionClient.h"

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Image.h"

#include <atomic>
#include <cstdint>
#include <limits>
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
    // Bits of options().
    enum Options : std::uint32_t {
        SkipDownload = 1,
        SkipFileRead = 2,
        SkipFileWrite = 16,
        SkipMemoryCache = 32,
    };
    // A lifetime that never ends: images stay in memory until the cache lets them go.
    static constexpr double kInfiniteLifetime = std::numeric_limits<double>::max();

    // The cache URL string identifies the image (its file and its duplicates); it is the URL
    // itself unless given.
    VQDImageCacheRequest(std::weak_ptr<VQDImageCache> cache, std::string URLString,
                         std::optional<std::string> cacheURLString = std::nullopt);

    // A request for the image at the screen's width (the URL unchanged when it names no static
    // host, and then width 0). An absent URL is an invalid-argument error.
    static platform::Result<std::shared_ptr<VQDImageCacheRequest>>
    requestWithURLString(std::weak_ptr<VQDImageCache> cache, const std::optional<std::string>& URLString, unsigned width = 0);

    unsigned width() const { return width_; }
    std::uint32_t options() const { return options_; }
    void setOptions(std::uint32_t options) { options_ = options; }
    double lifetime() const { return lifetime_; }
    void setLifetime(double seconds) { lifetime_ = seconds; }
    // Puts the image into the cache's memory (unless SkipMemoryCache) and, with a finite
    // lifetime, takes it out again when that has passed. The request does not keep it.
    void setImage(const std::shared_ptr<const platform::Image>& image);
    std::string description() const;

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
    // Decodes a download off the main thread; a decoded one is also filed.
    void decode(platform::Data bytes);

    std::weak_ptr<VQDImageCache> cache_;
    std::string URLString_;
    std::string cacheURLString_;
    unsigned width_ = 0;
    std::uint32_t options_ = 0;
    double lifetime_ = kInfiniteLifetime;
    std::atomic<bool> cancelled_{false};

    mutable std::mutex mutex_;
    std::weak_ptr<VQDImageCacheRequestDelegate> delegate_;
    std::shared_ptr<const platform::Image> image_;
    bool finished_ = false;
    std::optional<std::string> connectionID_; // main thread
};
