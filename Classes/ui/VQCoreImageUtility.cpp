/*
 * Tints an image by scaling each byte of its pixels in turn and wrapping the result as a new
 * image, so the source stays as it was.
 */
#include "Classes/ui/VQCoreImageUtility.h"

#include <cmath>

using namespace platform;

std::shared_ptr<const Image> VQCoreImageUtility::createCGImageRefFromCGImageRef(const std::shared_ptr<const Image>& image,
                                                                                const ColorPtr& color, bool) {
    if (!image || !color || color->space() != Color::Space::RGB) return nullptr;
    const Color::RGBA factors = color->rgba();
    const double f[4] = {factors.red, factors.green, factors.blue, factors.alpha};
    std::vector<std::uint8_t> rgba = image->rgba();
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        // Bytes run red, green, blue, alpha, so i % 4 picks the factor. A byte of 101 with factor
        // 0.5 gives 50.5 and is stored as 51; products above 255 stop at 255.
        const double v = rgba[i] * f[i % 4];
        rgba[i] = std::uint8_t(std::lround(std::clamp(v, 0.0, 255.0)));
    }
    return std::make_shared<const Image>(image->pixelWidth(), image->pixelHeight(), image->scale(), std::move(rgba));
}
