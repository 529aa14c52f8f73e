#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

#include <memory>

namespace platform {

// The image effects of the system's image type.
class ImageEffects {
public:
    // A Gaussian blur of the radius (points, at the image's scale), its colour saturation scaled
    // by the factor (1 leaves it), the tint laid over it; with a mask of the same pixel size the
    // blur shows only where the mask is opaque, the original elsewhere. None for an empty image.
    // Safe on any thread.
    static std::shared_ptr<const Image> applyBlur(const Image& image, double radius, const ColorPtr& tintColor,
                                                  double saturationDeltaFactor, const Image* maskImage = nullptr);

    // The image drawn as a template: the colour wherever the image has alpha, at that alpha
    // times the colour's (the platform's always-template rendering under a tint).
    static std::shared_ptr<const Image> templateImage(const Image& image, const Color& tintColor);

    // The dark effect: a blur of radius 20 with saturation 1.8 under white 0.11 at alpha 0.73,
    // for light text over a picture. None for an empty image. Safe on any thread.
    static std::shared_ptr<const Image> applyDarkEffect(const Image& image);

    // The two separable Gaussian passes, over premultiplied 32-bit pixels in place: pixman's
    // horizontal then vertical convolution, to the bit.
    static void gaussianPasses(std::uint32_t* pixels, int width, int height, double sigma);
    // The standard deviation in pixels of a blur radius.
    static double sigmaForRadius(double radius, double scale) { return radius * scale; }
};

} // namespace platform
