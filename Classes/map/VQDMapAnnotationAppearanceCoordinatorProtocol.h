#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {
class Image;
}

// What a cluster's owner asks of the object that prepares the cluster's art.
class VQDMapAnnotationAppearanceCoordinatorProtocol {
public:
    using ImagePtr = std::shared_ptr<const platform::Image>;
    virtual ~VQDMapAnnotationAppearanceCoordinatorProtocol() = default;
    virtual const ImagePtr& placeHolderImage() const = 0;
    virtual ImagePtr fetchedImage() = 0;
    virtual ImagePtr compositeImageForceRegenerate(bool force) = 0;
    virtual const std::optional<std::string>& imageURLToFetch() const = 0;
    virtual const platform::Rect& rectOfFetchImage() const = 0;
};
