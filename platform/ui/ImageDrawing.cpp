/*
 * Places an image in a rectangle and paints it through cairo. Placement works in the image's own
 * size in points, while painting works in its pixels, and the scale set before the fill joins the
 * two. drawImage converts the pixels for a single draw and hands the result to drawImageSurface,
 * which a caller that keeps a converted surface can call directly. Nothing is kept between calls,
 * so each createImageSurface call repeats the whole conversion.
 */
#include "platform/ui/ImageDrawing.h"

#include "platform/ui/Image.h"

#include <cairo.h>

#include <algorithm>

namespace platform {

Size imageSize(const Image* image) { return image ? image->size() : Size{}; }

// The result may be larger than b or reach outside it, since no mode but the first two and the
// aspect fit is bound to it; clipping is left to drawImageSurface.
Rect placeImage(Size image, const Rect& b, ContentMode mode) {
    double w = image.width, h = image.height;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw: return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // An empty image has no aspect ratio, and the divisions below would be by zero.
        if (w <= 0 || h <= 0) return b;
        double sx = b.width() / w, sy = b.height() / h;
        // A 40x30 image in a 100x100 box at the origin gives sx 2.5 and sy 3.33. Fit takes 2.5, so
        // 100x75 at (0, 12.5); fill takes 3.33, so 133.3x100 starting at x -16.7.
        double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        return {b.midX() - w * s / 2, b.midY() - h * s / 2, w * s, h * s};
    }
    case ContentMode::Center: return {b.midX() - w / 2, b.midY() - h / 2, w, h};
    case ContentMode::Top: return {b.midX() - w / 2, b.minY(), w, h};
    case ContentMode::Bottom: return {b.midX() - w / 2, b.maxY() - h, w, h};
    case ContentMode::Left: return {b.minX(), b.midY() - h / 2, w, h};
    case ContentMode::Right: return {b.maxX() - w, b.midY() - h / 2, w, h};
    case ContentMode::TopLeft: return {b.minX(), b.minY(), w, h};
    case ContentMode::TopRight: return {b.maxX() - w, b.minY(), w, h};
    case ContentMode::BottomLeft: return {b.minX(), b.maxY() - h, w, h};
    case ContentMode::BottomRight: return {b.maxX() - w, b.maxY() - h, w, h};
    }
    return b;
}

cairo_surface_t* createImageSurface(const Image& image) {
    const int w = image.pixelWidth(), h = image.pixelHeight();
    // Cairo wants premultiplied native-endian ARGB.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Cairo asks for a flush before its pixel memory is touched directly, and for the matching
    // mark_dirty once the writing is done.
    cairo_surface_flush(surface);
    unsigned char* out = cairo_image_surface_get_data(surface);
    // Cairo chooses the row length in bytes, so rows are stepped by stride and not by w * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    const auto& in = image.rgba();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(out + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &in[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            std::uint32_t a = p[3];
            // Adding 127 rounds to the nearest value: 200 at alpha 128 is 25727 / 255 = 100. Alpha
            // 255 leaves a channel as it was, and no channel can exceed its alpha.
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

void drawImage(cairo_t* cr, const Image& image, const Rect& bounds, ContentMode mode) {
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return;
    cairo_surface_t* surface = createImageSurface(image);
    drawImageSurface(cr, surface, image, bounds, mode);
    cairo_surface_destroy(surface);
}

// The surface must hold this image's pixels at its full pixel size; the image itself supplies just
// the dimensions here.
void drawImageSurface(cairo_t* cr, cairo_surface_t* surface, const Image& image, const Rect& bounds, ContentMode mode) {
    const int w = image.pixelWidth(), h = image.pixelHeight();
    if (w <= 0 || h <= 0) return;
    Rect target = placeImage(image.size(), bounds, mode);
    cairo_save(cr);
    // An image that stays inside the bounds needs no clip (a clip costs a mask per draw).
    // Within a rounding error counts as inside: an image scaled to fill the bounds exactly.
    constexpr double kSlack = 1e-9;
    const bool inside = target.minX() >= bounds.minX() - kSlack && target.minY() >= bounds.minY() - kSlack &&
                        target.maxX() <= bounds.maxX() + kSlack && target.maxY() <= bounds.maxY() + kSlack;
    if (!inside) {
        // The clip also consumes this path, so the rectangle filled below starts from an empty
        // one.
        cairo_rectangle(cr, bounds.x(), bounds.y(), bounds.width(), bounds.height());
        cairo_clip(cr);
    }
    // Move first, then scale, so that the offset stays in the caller's units. Afterwards one unit
    // is one source pixel: 80 pixels across a target 100 wide give a factor of 1.25.
    cairo_translate(cr, target.x(), target.y());
    cairo_scale(cr, target.width() / w, target.height() / h);
    // Cairo fixes a source to the transform in force when it is set, so this has to follow the
    // translate and scale.
    cairo_set_source_surface(cr, surface, 0, 0);
    // Filled to the image's own rectangle with its edge pixels repeated: a painted, scaled-up
    // image would fade out over a source pixel past each side (a wide blurred band round a
    // stretched card background) and fade in inside it.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
}

std::string describeImage(const Image& image) {
    Size s = image.size();
    std::string out = image.name().empty() ? std::string() : "'" + image.name() + "' ";
    out += formatNumber(s.width) + "x" + formatNumber(s.height);
    if (image.scale() != 1) out += "@" + formatNumber(image.scale()) + "x";
    return out;
}

} // namespace platform
