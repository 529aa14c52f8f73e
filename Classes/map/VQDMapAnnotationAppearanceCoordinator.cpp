/*
 * Obtains the art for one map cluster and combines it with a placeholder frame. Asking for the
 * composite leads to fetchedImage, which returns stored art, takes an image the request already
 * has, or submits a request and returns null. When the request ends, imageCacheRequestDidComplete
 * stores the art, queues the composite if there is a frame, and tells the delegate. Compositing
 * runs on one shared queue, but its result is stored and announced on the main queue, so the
 * members need no lock.
 */
#include "Classes/map/VQDMapAnnotationAppearanceCoordinator.h"

#include "Classes/Model/CLLocation+VQF.h"
#include "Classes/Model/VQDMapHooks.h"
#include "Classes/net/VQDImageCache.h"
#include "Classes/net/VQDImageCacheRequest.h"
#include "Classes/net/VQDRequestBookkeeper.h"
#include "Classes/ui/UIImage+VQF.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

VQDMapAnnotationAppearanceCoordinator::VQDMapAnnotationAppearanceCoordinator(ImagePtr placeHolderImage,
                                                                             std::optional<std::string> imageURLToFetch,
                                                                             platform::Rect rectForFetchImage)
    : internalPlaceholderImage_(std::move(placeHolderImage)), imageURLToFetch_(std::move(imageURLToFetch)),
      rectOfFetchImage_(rectForFetchImage) {
    // Without a cache no bookkeeper is made, and fetchedImage then returns null for art not yet
    // stored.
    const auto& provider = VQDMapHooks::current().imageCache;
    if (auto cache = provider ? provider() : nullptr) imageBookkeeper_ = std::make_unique<VQDRequestBookkeeper>(cache);
    compositingQueue();
}

// Ends the requests still under way. Compositing work already queued holds just a weak pointer, so
// it does not keep this object alive and drops its result.
VQDMapAnnotationAppearanceCoordinator::~VQDMapAnnotationAppearanceCoordinator() {
    if (imageBookkeeper_) imageBookkeeper_->cancelAll();
}

// Made on the first call and shared by all coordinators. The heap-held pointer is never deleted,
// so the queue outlasts static destruction at program exit.
std::shared_ptr<platform::DispatchQueue> VQDMapAnnotationAppearanceCoordinator::compositingQueue() {
    static auto* queue = new std::shared_ptr<platform::DispatchQueue>(
        platform::DispatchQueue::create("com.varnello.varnello.map_annotation_compositing"));
    return *queue;
}

void VQDMapAnnotationAppearanceCoordinator::storeFetchedImage(ImagePtr square) {
    const platform::Size size = rectOfFetchImage_.size;
    // Shrinks when either side exceeds the art rectangle; smaller art keeps its size. Null passes
    // through and clears the stored art.
    if (square && (square->size().width > size.width || square->size().height > size.height))
        square = resizeWithSize(square, size.width, size.height);
    internalFetchedImage_ = std::move(square);
}

VQDMapAnnotationAppearanceCoordinator::ImagePtr VQDMapAnnotationAppearanceCoordinator::fetchedImage() {
    if (internalFetchedImage_) return internalFetchedImage_;
    // Art from a server is fetched only from the web.
    if (!imageURLToFetch_ || !isWebLinkString(*imageURLToFetch_) || !imageBookkeeper_) return nullptr;
    // The delegate asks again when a fetch ends: asking again after a failure would fetch for
    // ever, and while one is on its way a second would only repeat it.
    if (fetchFailed_ || imageBookkeeper_->numRequests() > 0) return nullptr;
    const auto& provider = VQDMapHooks::current().imageCache;
    auto cache = provider ? provider() : nullptr;
    // The width asked for is in pixels, and the cast drops the fraction: 50.5 points at scale 3 is
    // 151.5, requested as 151.
    const auto width = static_cast<unsigned>(platform::Screen::scale() * rectOfFetchImage_.width());
    auto made = VQDImageCacheRequest::requestWithURLString(cache, imageURLToFetch_, width);
    if (!cache || !made) return nullptr;
    auto request = *made;
    if (auto image = request->image()) {
        storeFetchedImage(croppedSquareImageRemovingPixelBorderThickness(image, 1));
        compositeInBackground(image);
        return internalFetchedImage_;
    }
    // Needs this object to be owned by a shared_ptr, as weak_from_this is empty otherwise and the
    // completion would have no delegate to reach.
    request->setDelegate(weak_from_this());
    imageBookkeeper_->submitRequest(request);
    return nullptr;
}

void VQDMapAnnotationAppearanceCoordinator::imageCacheRequestDidComplete(VQDImageCacheRequest& request) {
    if (auto image = request.image()) {
        auto atScreenScale = std::make_shared<const platform::Image>(image->pixelWidth(), image->pixelHeight(),
                                                                     platform::Screen::scale(), image->rgba(), image->name());
        storeFetchedImage(croppedSquareImageRemovingPixelBorderThickness(atScreenScale, 1));
        if (internalPlaceholderImage_) compositeInBackground(internalFetchedImage_);
    } else {
        fetchFailed_ = true;
    }
    // Marked finished before the delegate is told, because the delegate may call fetchedImage from
    // its callback and that method returns null while a request is counted. The delegate hears of
    // failures too; fetchFailed_ is already set by then.
    if (imageBookkeeper_) imageBookkeeper_->markAsFinished(request.shared_from_this());
    if (auto delegate = delegate_.lock()) delegate->annotationAppearanceCoordinatorDidFetchImage(*this);
}

VQDMapAnnotationAppearanceCoordinator::ImagePtr VQDMapAnnotationAppearanceCoordinator::compositeImageForceRegenerate(bool force) {
    if (!force && internalCompositedImage_) return internalCompositedImage_;
    ImagePtr art = fetchedImage();
    if (!art) return nullptr;
    if (!internalPlaceholderImage_) {
        internalCompositedImage_ = art;
        return art;
    }
    // The result arrives later through annotationAppearanceCoordinatorDidGenerateCompositeImage,
    // so null here means not ready yet. A forced call leaves the old composite in place until the
    // new one replaces it.
    compositeInBackground(art);
    return nullptr;
}

// Copies the frame and rectangle before leaving the caller's thread, so the background block
// touches no members.
void VQDMapAnnotationAppearanceCoordinator::compositeInBackground(ImagePtr art) {
    ImagePtr frame = internalPlaceholderImage_;
    const platform::Rect rect = rectOfFetchImage_;
    std::weak_ptr<VQDMapAnnotationAppearanceCoordinator> weak = weak_from_this();
    compositingQueue()->async([weak, art, frame, rect] {
        ImagePtr composite =
            frame ? compositeOverWithImage(frame, croppedSquareImageRemovingPixelBorderThickness(art, 1), rect) : nullptr;
        platform::DispatchQueue::main()->async([weak, composite] {
            auto self = weak.lock();
            if (!self) return;
            self->internalCompositedImage_ = composite;
            if (auto delegate = self->delegate_.lock()) delegate->annotationAppearanceCoordinatorDidGenerateCompositeImage(*self);
        });
    });
}
