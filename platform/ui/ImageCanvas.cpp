/*
 * Draws into a Cairo image surface and copies the result out as an Image. The constructor makes
 * the surface first and a context scaled to points on top of it; if either the size or the surface
 * is refused, both pointers stay null and image() answers null. Each call to image() takes a
 * separate copy, so drawing may go on afterwards.
 */
#include "platform/ui/ImageCanvas.h"

#include "platform/ui/Image.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

namespace platform {

ImageCanvas::ImageCanvas(Size size, double scale) : scale_(scale) {
    const double w = std::round(size.width * scale), h = std::round(size.height * scale);
    // Written as a negated test so that a NaN size is refused too.
    if (!(w >= 1 && h >= 1 && w <= 16384 && h <= 16384)) return;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        return;
    }
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, scale, scale);
}

ImageCanvas::~ImageCanvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

std::shared_ptr<const Image> ImageCanvas::image(double imageScale) const {
    if (!cr_) return nullptr;
    cairo_surface_flush(surface_);
    const int width = cairo_image_surface_get_width(surface_);
    const int height = cairo_image_surface_get_height(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel;
            // ARGB32 is defined as a native 32-bit word, so reading it whole puts alpha in the top
            // byte on either byte order.
            std::memcpy(&pixel, data + y * stride + x * 4, 4);
            const std::uint8_t a = std::uint8_t(pixel >> 24);
            std::uint8_t* out = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            // Cairo keeps premultiplied colour; images hold straight alpha.
            auto straight = [a](std::uint32_t c) { return a == 0 ? std::uint8_t(0) : std::uint8_t((c * 255 + a / 2) / a); };
            // Half of alpha is added to round: a stored 64 under alpha 128 gives (16320 + 64) /
            // 128 = 128.
            out[0] = straight((pixel >> 16) & 0xFF);
            out[1] = straight((pixel >> 8) & 0xFF);
            out[2] = straight(pixel & 0xFF);
            out[3] = a;
        }
    return std::make_shared<const Image>(width, height, imageScale > 0 ? imageScale : scale_, std::move(rgba));
}

} // namespace platform
