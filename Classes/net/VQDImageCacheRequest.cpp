/*
 * Carries one image request through memory, file and download until finishWithImage ends it. run
 * tries the sources in that order, moving file reads and decoding off the main queue and coming
 * back to it with the result. A download answers through the two connectionID callbacks, and its
 * bytes go to decode, which files them and finishes. finishWithImage stores the image, tells the
 * delegate and then the cache, which may start a waiting duplicate. cancel only sets a flag, drops
 * the delegate and stops a running connection; the other steps notice the flag or run to their
 * end.
 */
#include "Classes/net/VQDImageCacheRequest.h"

#include "Classes/ui/NSString+VQImageURL.h"
#include "Classes/ui/ScalableImage.h"

#include "Classes/net/VQDImageCache.h"
#include "Classes/net/VQDImageCenter.h"
#include "Classes/net/VQDUserAgent.h"

#include "platform/foundation/DispatchQueue.h"

#include <cstdio>

using platform::DispatchQueue;

namespace {

// File reads, one at a time, for every request of the process.
const std::shared_ptr<DispatchQueue>& fileReadQueue() {
    static const auto queue = DispatchQueue::create("com.varnello.VQDImageCacheRequest.fileRead");
    return queue;
}

} // namespace

// The default cache URL is copied from the member URLString_, since the argument has been moved
// from by then. This relies on URLString_ being declared before cacheURLString_.
VQDImageCacheRequest::VQDImageCacheRequest(std::weak_ptr<VQDImageCache> cache, std::string URLString,
                                           std::optional<std::string> cacheURLString)
    : cache_(std::move(cache)), URLString_(std::move(URLString)),
      cacheURLString_(cacheURLString ? std::move(*cacheURLString) : URLString_) {}

platform::Result<std::shared_ptr<VQDImageCacheRequest>>
VQDImageCacheRequest::requestWithURLString(std::weak_ptr<VQDImageCache> cache, const std::optional<std::string>& URLString,
                                           unsigned width) {
    if (!URLString) return platform::Error("NSInvalidArgumentException", 0, "Required args are missing: urlStr: 0x0");
    auto request = std::make_shared<VQDImageCacheRequest>(std::move(cache), vqf_hiResImageURLFromLowRes(*URLString));
    // The host test looks at the URL as given, not at the rewritten one. The rewritten URL also
    // becomes the cache URL, as no separate one is passed.
    request->width_ = vqf_mentionsStaticImageHost(*URLString) ? width : 0;
    return request;
}

void VQDImageCacheRequest::setImage(const std::shared_ptr<const platform::Image>& image) {
    auto cache = cache_.lock();
    if (!cache || !image || (options_ & SkipMemoryCache)) return;
    std::string path = cache->cachePathForRequest(*this);
    cache->cacheImage(image, path);
    if (lifetime_ >= kInfiniteLifetime) return;
    std::weak_ptr<VQDImageCache> weakCache = cache;
    std::weak_ptr<const platform::Image> stored = image;
    // Cache and image are captured weakly, so a pending timer keeps neither of them in memory.
    DispatchQueue::main()->after(lifetime_, [weakCache, stored, path] {
        auto cache = weakCache.lock();
        // Only the image this request stored: a later one at the same path has its own lifetime.
        if (cache && cache->imageFromRAMCacheAtPath(path) == stored.lock()) cache->purgeImageAtPath(path);
    });
}

std::string VQDImageCacheRequest::description() const {
    char text[64];
    std::snprintf(text, sizeof text, "<VQDImageCacheRequest: %p>", static_cast<const void*>(this));
    char lifetime[32];
    std::snprintf(lifetime, sizeof lifetime, "%g", lifetime_);
    auto image = this->image();
    return std::string(text) + " cache: " + (cache_.lock() ? "yes" : "(null)") + " width: " + std::to_string(width_) +
           " URL: " + URLString_ + " cacheURL: " + cacheURLString_ +
           " image: " + (image ? std::to_string(image->pixelWidth()) + "x" + std::to_string(image->pixelHeight()) : "(null)") +
           " delegate: " + (delegate() ? "yes" : "(null)") +
           " lifetime: " + (lifetime_ >= kInfiniteLifetime ? "Infinite" : lifetime) + " options: " + std::to_string(options_);
}

std::shared_ptr<const platform::Image> VQDImageCacheRequest::image() const {
    {
        std::lock_guard lock(mutex_);
        if (image_) return image_;
    }
    // The mutex is already released here, so the cache is never entered with it held.
    auto cache = cache_.lock();
    return cache ? cache->existingObjectForRequest(this) : nullptr;
}

std::shared_ptr<VQDImageCacheRequestDelegate> VQDImageCacheRequest::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void VQDImageCacheRequest::setDelegate(std::weak_ptr<VQDImageCacheRequestDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

bool VQDImageCacheRequest::isFinished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

void VQDImageCacheRequest::run() {
    auto cache = cache_.lock();
    if (!cache || isCancelled()) {
        finishWithImage(nullptr);
        return;
    }
    // Looked up again at run time, because the image may have reached memory after the request was
    // submitted.
    if (auto image = cache->existingObjectForRequest(this)) {
        finishWithImage(image);
        return;
    }
    auto self = shared_from_this();
    if (options_ & SkipFileRead) {
        download();
        return;
    }
    std::string path = cache->cachePathForRequest(*this);
    DispatchQueue::global()->async([self, path] {
        fileReadQueue()->async([self, path] {
            auto bitmap = ScalableImage::CreateCGImageRefWithContentsOfFile(path);
            DispatchQueue::main()->async([self, bitmap] {
                // A file that no longer decodes is fetched afresh.
                if (bitmap)
                    self->finishWithImage(bitmap);
                else
                    self->download();
            });
        });
    });
}

void VQDImageCacheRequest::decode(platform::Data bytes) {
    auto self = shared_from_this();
    auto cache = cache_.lock();
    auto decoded = ScalableImage::imageWithData(bytes);
    if (!cache || !decoded) {
        DispatchQueue::main()->async([self] { self->finishWithImage(nullptr); });
        return;
    }
    // Filed only after decoding has succeeded, so bytes that are no image never reach the disk.
    // The file receives the encoded bytes as downloaded, not the decoded pixels.
    if (!(options_ & SkipFileWrite)) cache->cacheImageData(bytes, cache->cachePathForRequest(*this));
    DispatchQueue::main()->async([self, image = decoded->CGImage()] { self->finishWithImage(image); });
}

void VQDImageCacheRequest::download() {
    // Checked here as well as in run, because a cancel may arrive while the file is being read,
    // when there is no connection to stop.
    if (isCancelled() || (options_ & SkipDownload)) {
        finishWithImage(nullptr);
        return;
    }
    auto& downloader = VQDImageCenter::sharedVQDImageCenter().imageDownloader();
    auto started = downloader->performHTTPRequestToURL(URLString_, shared_from_this(), std::nullopt,
                                                       VQDUserAgent::sharedVQDUserAgent().userAgentString(), std::nullopt);
    if (!started) {
        finishWithImage(nullptr);
        return;
    }
    // Kept so that cancel can stop the connection; both callbacks clear it, so an ended connection
    // is not cancelled.
    connectionID_ = *started;
}

void VQDImageCacheRequest::connectionIDDidFinishWithError(const std::string&, const platform::Error&) {
    connectionID_.reset();
    finishWithImage(nullptr);
}

void VQDImageCacheRequest::connectionIDDidFinishWithData(const std::string&, const std::optional<platform::Data>& data) {
    connectionID_.reset();
    if (!data || data->empty()) {
        finishWithImage(nullptr);
        return;
    }
    auto self = shared_from_this();
    DispatchQueue::global()->async([self, bytes = *data] { self->decode(bytes); });
}

void VQDImageCacheRequest::cancel() {
    // Set before anything else, so that run or download, if still to come, ends the request
    // without fetching.
    cancelled_ = true;
    setDelegate({});
    auto self = shared_from_this();
    auto stop = [self] {
        // Without a connection the request is waiting, reading or decoding, and that step still
        // ends it. A cancel during decoding, for example, lets the image finish and enter the
        // cache, but the delegate hears nothing.
        if (!self->connectionID_) return;
        // The group ends a cancelled request silently, so the request ends here.
        VQDImageCenter::sharedVQDImageCenter().imageDownloader()->cancelConnectionID(*self->connectionID_);
        self->connectionID_.reset();
        self->finishWithImage(nullptr);
    };
    // connectionID_ has no lock and belongs to the main thread, so a cancel from elsewhere is
    // passed over to it.
    if (platform::RunLoop::isMainThread())
        stop();
    else
        DispatchQueue::main()->async(stop);
}

void VQDImageCacheRequest::finishWithImage(std::shared_ptr<const platform::Image> image) {
    // The delegate may let go of this request when it hears of it.
    auto keep = shared_from_this();
    std::shared_ptr<VQDImageCacheRequestDelegate> delegate;
    {
        // The flag and the result change together under the lock, so whoever sees finished_ set
        // also finds the image. The lock ends before the delegate is called, because the delegate
        // may call image() or setDelegate(), which take the same mutex.
        std::lock_guard lock(mutex_);
        if (finished_) return;
        finished_ = true;
        image_ = std::move(image);
        delegate = delegate_.lock();
    }
    // Stored before the delegate is told, so that it can already find the image in memory. The
    // cache hears last, and a waiting duplicate is woken only after that.
    setImage(image_);
    if (delegate) delegate->imageCacheRequestDidComplete(*this);
    if (auto cache = cache_.lock()) cache->requestDidFinish(shared_from_this());
}
