#pragma once

#include "Classes/map/VQDMapAnnotationAppearanceCoordinatorProtocol.h"
#include "Classes/net/VQDImageCacheRequestDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>

class VQDMapAnnotationAppearanceCoordinator;
class VQDRequestBookkeeper;
namespace platform {
class DispatchQueue;
class Image;
} // namespace platform

class VQDMapAnnotationAppearanceCoordinatorDelegate {
public:
    virtual ~VQDMapAnnotationAppearanceCoordinatorDelegate() = default;
    virtual void annotationAppearanceCoordinatorDidFetchImage(VQDMapAnnotationAppearanceCoordinator&) {}
    virtual void annotationAppearanceCoordinatorDidGenerateCompositeImage(VQDMapAnnotationAppearanceCoordinator&) {}
};

// The art of one cluster of the user's map: fetched at the art rectangle's pixel width, cropped
// square and, with a placeholder, composited into it off the main thread. Main thread.
class VQDMapAnnotationAppearanceCoordinator : public VQDImageCacheRequestDelegate,
                                              public VQDMapAnnotationAppearanceCoordinatorProtocol,
                                              public std::enable_shared_from_this<VQDMapAnnotationAppearanceCoordinator> {
public:
    VQDMapAnnotationAppearanceCoordinator(ImagePtr placeHolderImage, std::optional<std::string> imageURLToFetch,
                                          platform::Rect rectForFetchImage);
    ~VQDMapAnnotationAppearanceCoordinator() override;

    const ImagePtr& placeHolderImage() const override { return internalPlaceholderImage_; }
    const std::optional<std::string>& imageURLToFetch() const override { return imageURLToFetch_; }
    const platform::Rect& rectOfFetchImage() const override { return rectOfFetchImage_; }
    // The cropped art, else none: the first ask starts the fetch; one that failed is not tried again.
    ImagePtr fetchedImage() override;
    // A stored composite unless forced; without a placeholder the art itself.
    ImagePtr compositeImageForceRegenerate(bool force) override;
    void setDelegate(std::weak_ptr<VQDMapAnnotationAppearanceCoordinatorDelegate> d) { delegate_ = std::move(d); }
    const platform::Value& identifier() const { return identifier_; }
    void setIdentifier(platform::Value identifier) { identifier_ = std::move(identifier); }

    void imageCacheRequestDidComplete(VQDImageCacheRequest& request) override;

    static std::shared_ptr<platform::DispatchQueue> compositingQueue();

private:
    void storeFetchedImage(ImagePtr square);
    void compositeInBackground(ImagePtr art);

    ImagePtr internalPlaceholderImage_;
    std::optional<std::string> imageURLToFetch_;
    platform::Rect rectOfFetchImage_;
    ImagePtr internalFetchedImage_;
    bool fetchFailed_ = false;
    ImagePtr internalCompositedImage_;
    std::unique_ptr<VQDRequestBookkeeper> imageBookkeeper_;
    std::weak_ptr<VQDMapAnnotationAppearanceCoordinatorDelegate> delegate_;
    platform::Value identifier_;
};
