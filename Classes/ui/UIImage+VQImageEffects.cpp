/*
 * Tints a bitmap by multiplying each channel byte by the matching colour component, writing to a
 * fresh buffer so the source stays untouched.
 */
#include "Classes/ui/UIImage+VQImageEffects.h"

#include <cmath>

using namespace platform;

std::shared_ptr<const Image> vq_imageWithTintColor(const std::shared_ptr<const Image>& image, const ColorPtr& color) {
    if (!image || !color) return nullptr;
    double r, g, b, a;
    if (!color->getRed(&r, &g, &b, &a)) return nullptr;
    std::vector<std::uint8_t> out(image->rgba().size());
    const auto& in = image->rgba();
    for (std::size_t i = 0; i + 3 < in.size(); i += 4) {
        // Rounds to nearest instead of truncating: 0.5 times 201 gives 101. Bytes that are 0 stay
        // 0, so fully transparent pixels remain so.
        out[i] = std::uint8_t(std::lround(r * in[i]));
        out[i + 1] = std::uint8_t(std::lround(g * in[i + 1]));
        out[i + 2] = std::uint8_t(std::lround(b * in[i + 2]));
        out[i + 3] = std::uint8_t(std::lround(a * in[i + 3]));
    }
    return std::make_shared<Image>(image->pixelWidth(), image->pixelHeight(), image->scale(), std::move(out), image->name());
}
