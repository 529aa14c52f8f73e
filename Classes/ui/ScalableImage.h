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
    // The bitmap's pixel size times the two scales.
    platform::Size size() const;

    // Scales to the target: a scale above 1 only when expanding is allowed, both scales the
    // smaller one when the aspect ratio is kept. The one-argument form keeps it and expands.
    void fitToSize(platform::Size size, bool preserveAspectRatio, bool allowExpanding);
    void fitToSize(platform::Size size) { fitToSize(size, true, true); }
    // A new image (scales 1) of the bitmap without the insets, given in scaled points of the
    // image's size; none when nothing is left or the rest reaches outside the bitmap.
    std::shared_ptr<ScalableImage> imageCroppedToEdgeInsets(platform::EdgeInsets insets) const;
    // A new image of the target's aspect ratio cut from the bitmap, centred across but taking
    // only a tenth of the spare height from the top, fitted to the target; none when it fails.
    std::shared_ptr<ScalableImage> imageCroppedToSize(platform::Size size) const;

private:
    // The pixels of the rectangle, none when it is empty or reaches outside the bitmap.
    std::shared_ptr<ScalableImage> cropped(long x, long y, long width, long height) const;

    Bitmap bitmap_;
    double horizontalScale_ = 1.0;
    double verticalScale_ = 1.0;
};
