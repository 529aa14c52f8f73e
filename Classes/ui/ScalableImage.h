#pragma once

#include "platform/foundation/Value.h"
#include "platform/ui/Image.h"

#include <memory>
#include <optional>
#include <string>

// An image that may be drawn at another scale than its bitmap's: the image type of the image
// cache, and its decoding from files and downloads.
class ScalableImage {
public:
    using Bitmap = std::shared_ptr<const platform::Image>;

    // The first image of the file, fully decoded (the file is mapped, not read, when it is a
    // regular file); none when the path is absent, the file is missing or holds no image.
    static Bitmap CreateCGImageRefWithContentsOfFile(const std::optional<std::string>& path);
    // None when the data holds no decodable bitmap.
    static std::shared_ptr<ScalableImage> imageWithData(const platform::Data& data);
    // Both scale factors 1.0.
    static std::shared_ptr<ScalableImage> initWithCGImage(Bitmap bitmap);

    const Bitmap& CGImage() const { return bitmap_; }
    double horizontalScale() const { return horizontalScale_; }
    double verticalScale() const { return verticalScale_; }

private:
    Bitmap bitmap_;
    double horizontalScale_ = 1.0;
    double verticalScale_ = 1.0;
};
