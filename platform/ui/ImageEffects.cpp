/*
 * Blurs, saturates, tints and masks images in memory with pixman, and recolours template images. A
 * blur turns straight RGBA bytes into premultiplied 32-bit pixels, runs every step on those, and
 * converts back at the end into a new image with the source's scale and name. The source image is
 * not modified, and the helpers share no state beyond the buffers passed to them. Premultiplied
 * form matters because otherwise the hidden colour of transparent pixels would bleed into their
 * neighbours.
 */
#include "platform/ui/ImageEffects.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// A normalised Gaussian of three standard deviations either side, as pixman convolution
// parameters (width, height, weights) for a row or a column.
std::vector<pixman_fixed_t> gaussianKernel(double sigma, bool horizontal) {
    // A sigma of 2 gives a half width of 6 and 13 weights. The size is always odd, so the kernel
    // has a centre, and at least 3. Sigma must be above zero because it is divided by below;
    // gaussianPasses checks that.
    const int half = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
    const int size = 2 * half + 1;
    std::vector<double> weights(static_cast<std::size_t>(size));
    double sum = 0;
    for (int i = 0; i < size; ++i) {
        const double x = i - half;
        weights[static_cast<std::size_t>(i)] = std::exp(-x * x / (2 * sigma * sigma));
        sum += weights[static_cast<std::size_t>(i)];
    }
    std::vector<pixman_fixed_t> params;
    params.reserve(static_cast<std::size_t>(size) + 2);
    params.push_back(pixman_int_to_fixed(horizontal ? size : 1));
    params.push_back(pixman_int_to_fixed(horizontal ? 1 : size));
    // Dividing by the sum makes the weights add up to about one, so the blur neither brightens nor
    // darkens the image.
    for (double w : weights) params.push_back(pixman_double_to_fixed(w / sum));
    return params;
}

// One convolution pass from `from` into `to`, edges extended.
void convolve(std::uint32_t* from, std::uint32_t* to, int width, int height, const std::vector<pixman_fixed_t>& kernel) {
    const int stride = width * 4;
    // Both pixman images wrap the caller's memory without copying it, so the unrefs below release
    // the wrappers alone. The two buffers must be different, or later pixels would be computed
    // from neighbours that are already blurred.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, from, stride);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, to, stride);
    // Without this, reads beyond the border would be transparent and the edges would fade.
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    pixman_image_set_filter(src, PIXMAN_FILTER_CONVOLUTION, kernel.data(), static_cast<int>(kernel.size()));
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, width, height);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

// The image turned about its diagonal, in tiles that stay in cache.
void transpose(const std::uint32_t* from, std::uint32_t* to, int width, int height) {
    constexpr int kTile = 32;
    for (int y0 = 0; y0 < height; y0 += kTile)
        for (int x0 = 0; x0 < width; x0 += kTile) {
            // Tiles at the right and bottom are cut short: a width of 70 is covered by columns
            // 0-31, 32-63 and 64-69. Pixel (x, y) lands in row x, column y of an image that is
            // height wide and width high, so the buffers must not overlap.
            const int yEnd = std::min(height, y0 + kTile), xEnd = std::min(width, x0 + kTile);
            for (int y = y0; y < yEnd; ++y)
                for (int x = x0; x < xEnd; ++x)
                    to[static_cast<std::size_t>(x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y)] =
                        from[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        }
}

// Straight RGBA bytes to premultiplied native 32-bit ARGB, and back.
std::vector<std::uint32_t> premultiplied(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint32_t> out(rgba.size() / 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint32_t a = rgba[4 * i + 3];
        // Rounds to nearest, as createImageSurface does, and keeps each channel at or below its
        // alpha.
        const auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        out[i] = a << 24 | mul(rgba[4 * i]) << 16 | mul(rgba[4 * i + 1]) << 8 | mul(rgba[4 * i + 2]);
    }
    return out;
}

std::vector<std::uint8_t> straight(const std::vector<std::uint32_t>& argb) {
    std::vector<std::uint8_t> out(argb.size() * 4);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint32_t p = argb[i], a = p >> 24;
        const auto un = [a](std::uint32_t c) {
            // Zero alpha has no colour to recover and gives 0. The round trip can lose a step: 200
            // at alpha 128 is stored as 100 and comes back as 25564 / 128 = 199. The cap covers a
            // channel above its alpha, which would not fit a byte.
            return a ? static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)) : 0;
        };
        out[4 * i] = un(p >> 16 & 0xff);
        out[4 * i + 1] = un(p >> 8 & 0xff);
        out[4 * i + 2] = un(p & 0xff);
        out[4 * i + 3] = static_cast<std::uint8_t>(a);
    }
    return out;
}

// The luminance-preserving saturation matrix; premultiplied values stay premultiplied.
void saturate(std::vector<std::uint32_t>& argb, double s) {
    const double r = 0.0722, g = 0.7152, b = 0.2126; // weights of blue, green and red
    // Each row adds up to 1, so greys keep their value for any s. With s = 1 this is the identity,
    // and with s = 0 all three channels become the luminance. At 1.8 the first row is about 1.630,
    // -0.572 and -0.058.
    const double m[3][3] = {{b + (1 - b) * s, g - g * s, r - r * s},
                            {b - b * s, g + (1 - g) * s, r - r * s},
                            {b - b * s, g - g * s, r + (1 - r) * s}};
    for (auto& p : argb) {
        const double a = p >> 24, cr = p >> 16 & 0xff, cg = p >> 8 & 0xff, cb = p & 0xff;
        const auto channel = [&](const double* row) {
            // Factors above 1 can push a channel below zero or past its alpha; clamping to that
            // range keeps the pixel valid as premultiplied.
            return static_cast<std::uint32_t>(
                std::clamp(std::lround(row[0] * cr + row[1] * cg + row[2] * cb), 0L, std::lround(a)));
        };
        p = static_cast<std::uint32_t>(a) << 24 | channel(m[0]) << 16 | channel(m[1]) << 8 | channel(m[2]);
    }
}

} // namespace

void ImageEffects::gaussianPasses(std::uint32_t* pixels, int width, int height, double sigma) {
    // A sigma of zero or less leaves the pixels as they are.
    if (width <= 0 || height <= 0 || sigma <= 0) return;
    // The data goes from pixels to scratch, turned into pixels, blurred into scratch and turned
    // back into pixels, so the result ends in the caller's buffer. One scratch buffer is enough
    // because the turned image has the same number of pixels.
    std::vector<std::uint32_t> scratch(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const auto kernel = gaussianKernel(sigma, true);
    convolve(pixels, scratch.data(), width, height, kernel);
    // A column's neighbours lie a row apart, a row's side by side: pixman's convolution reads the
    // latter faster, so the vertical pass runs along the rows of the turned image (same sums).
    transpose(scratch.data(), pixels, width, height);
    // Width and height are swapped here and in the next call because the image now lies on its
    // side.
    convolve(pixels, scratch.data(), height, width, kernel);
    transpose(scratch.data(), pixels, height, width);
}

std::shared_ptr<const Image> ImageEffects::applyBlur(const Image& image, double radius, const ColorPtr& tintColor,
                                                     double saturationDeltaFactor, const Image* maskImage) {
    const int width = image.pixelWidth(), height = image.pixelHeight();
    if (width <= 0 || height <= 0) return nullptr;
    std::vector<std::uint32_t> pixels = premultiplied(image.rgba());
    // The unblurred copy is made just when a mask is given, since the passes below overwrite
    // pixels.
    const std::vector<std::uint32_t> original = maskImage ? pixels : std::vector<std::uint32_t>{};
    // The radius grows with the scale: 20 points at scale 2 are a sigma of 40 pixels and a kernel
    // of 241 weights.
    gaussianPasses(pixels.data(), width, height, sigmaForRadius(radius, image.scale()));
    if (std::abs(saturationDeltaFactor - 1.0) > 1e-6) saturate(pixels, saturationDeltaFactor);

    const int stride = width * 4;
    // This wraps the memory of pixels, so the tint composited below is written straight into that
    // vector.
    pixman_image_t* blurred = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), stride);
    double r = 0, g = 0, b = 0, a = 0;
    if (tintColor && tintColor->getRed(&r, &g, &b, &a) && a > 0) {
        // Pixman takes a solid colour as premultiplied 16-bit channels: 0.11 at alpha 0.73 becomes
        // 5262, with an alpha of 47841.
        const auto component = [a](double c) { return static_cast<std::uint16_t>(std::lround(c * a * 0xffff)); };
        const pixman_color_t tint{component(r), component(g), component(b), static_cast<std::uint16_t>(std::lround(a * 0xffff))};
        pixman_image_t* fill = pixman_image_create_solid_fill(&tint);
        pixman_image_composite32(PIXMAN_OP_OVER, fill, nullptr, blurred, 0, 0, 0, 0, 0, 0, width, height);
        pixman_image_unref(fill);
    }
    std::vector<std::uint32_t> result;
    // A mask of another pixel size is ignored, and the blur then covers the whole image.
    if (maskImage && maskImage->pixelWidth() == width && maskImage->pixelHeight() == height) {
        // The original where the mask is clear, the blur where it is opaque.
        result = original;
        std::vector<std::uint32_t> maskPixels = premultiplied(maskImage->rgba());
        pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, maskPixels.data(), stride);
        pixman_image_t* out = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, result.data(), stride);
        pixman_image_composite32(PIXMAN_OP_OVER, blurred, mask, out, 0, 0, 0, 0, 0, 0, width, height);
        pixman_image_unref(out);
        pixman_image_unref(mask);
    } else {
        // Moving a vector hands over its buffer without relocating it, so the memory behind
        // blurred stays alive in result until the unref.
        result = std::move(pixels);
    }
    pixman_image_unref(blurred);
    return std::make_shared<Image>(width, height, image.scale(), straight(result), image.name());
}

std::shared_ptr<const Image> ImageEffects::templateImage(const Image& image, const Color& tintColor) {
    double r = 0, g = 0, b = 0, a = 1;
    tintColor.getRed(&r, &g, &b, &a);
    std::vector<std::uint8_t> rgba = image.rgba();
    // The source's colours are dropped and its alpha is scaled: 200 under a tint alpha of 0.5
    // becomes 100. The values stay straight, not premultiplied.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        rgba[i] = static_cast<std::uint8_t>(std::lround(r * 255));
        rgba[i + 1] = static_cast<std::uint8_t>(std::lround(g * 255));
        rgba[i + 2] = static_cast<std::uint8_t>(std::lround(b * 255));
        rgba[i + 3] = static_cast<std::uint8_t>(std::lround(rgba[i + 3] * a));
    }
    return std::make_shared<const Image>(image.pixelWidth(), image.pixelHeight(), image.scale(), std::move(rgba), image.name());
}

std::shared_ptr<const Image> ImageEffects::applyDarkEffect(const Image& image) {
    return applyBlur(image, 20, Color::colorWithWhite(0.11, 0.73), 1.8);
}

} // namespace platform
