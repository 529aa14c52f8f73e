#include "Classes/net/VQDImageCacheRequest.h"

#include "Classes/net/VQDImageCache.h"
#include "Classes/net/VQDImageCenter.h"
#include "Classes/net/VQDUserAgent.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"

using platform::DispatchQueue;

VQDImageCacheRequest::VQDImageCacheRequest(std::weak_ptr<VQDImageCache> cache, std::string URLString,
                                           std::optional<std::string> cacheURLString)
    : cache_(std::move(cache)), URLString_(std::move(URLString)),
      cacheURLString_(cacheURLString ? std::move(*cacheURLString) : URLString_) {}

std::shared_ptr<const platform::Image> VQDImageCacheRequest::image() const {
    {
        std::lock_guard lock(mutex_);
        if (image_) return image_;
    }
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
    if (auto image = cache->existingObjectForRequest(this)) {
        finishWithImage(image);
        return;
    }
    auto self = shared_from_this();
    std::string path = cache->cachePathForRequest(*this);
    DispatchQueue::global()->async([self, path] {
        auto bytes = platform::FileManager::contentsOfFile(path);
        if (bytes && !bytes->empty()) {
            self->decode(std::move(*bytes), false);
            return;
        }
        DispatchQueue::main()->async([self] { self->download(); });
    });
}

void VQDImageCacheRequest::decode(platform::Data bytes, bool downloaded) {
    auto self = shared_from_this();
    auto cache = cache_.lock();
    auto decoded = platform::Image::imageWithData(bytes, 1);
    if (!cache || !decoded) {
        // A file that no longer decodes is fetched afresh; a download that does not is a failure.
        DispatchQueue::main()->async([self, downloaded] {
            if (downloaded)
                self->finishWithImage(nullptr);
            else
                self->download();
        });
        return;
    }
    std::string path = cache->cachePathForRequest(*this);
    if (downloaded) cache->cacheImageData(bytes, path);
    cache->cacheImage(*decoded, path);
    DispatchQueue::main()->async([self, image = *decoded] { self->finishWithImage(image); });
}

void VQDImageCacheRequest::download() {
    if (isCancelled()) {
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
    DispatchQueue::global()->async([self, bytes = *data] { self->decode(bytes, true); });
}

void VQDImageCacheRequest::cancel() {
    cancelled_ = true;
    setDelegate({});
    auto self = shared_from_this();
    auto stop = [self] {
        if (!self->connectionID_) return;
        // The group ends a cancelled request silently, so the request ends here.
        VQDImageCenter::sharedVQDImageCenter().imageDownloader()->cancelConnectionID(*self->connectionID_);
        self->connectionID_.reset();
        self->finishWithImage(nullptr);
    };
    if (platform::RunLoop::isMainThread())
        stop();
    else
        DispatchQueue::main()->async(stop);
}

void VQDImageCacheRequest::finishWithImage(std::shared_ptr<const platform::Image> image) {
    std::shared_ptr<VQDImageCacheRequestDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        if (finished_) return;
        finished_ = true;
        image_ = std::move(image);
        delegate = delegate_.lock();
    }
    if (delegate) delegate->imageCacheRequestDidComplete(*this);
    if (auto cache = cache_.lock()) cache->requestDidFinish(shared_from_this());
}
