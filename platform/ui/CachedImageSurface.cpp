/*
 * Converts an image into a cairo surface once and, when caps are given, cuts it into up to nine
 * smaller surfaces, so that later draws only paint. The constructor does all the pixel work; draw
 * paints the whole surface, while drawStretched lays the pieces out against a target rectangle.
 * Both cutting and stretching start from the same grid in image points, and the image's scale
 * converts between points and pixels. Without a usable image no surface exists and both draws do
 * nothing.
 */
#include "platform/ui/CachedImageSurface.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageDrawing.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>

namespace platform {

namespace {

struct Grid {
    double x[4];
    double y[4];
};

// The cut lines along each axis in points, where entries i and i + 1 bound column or row i. An
// image 30 wide with caps of 10 left and 12 right gives 0, 10, 18, 30: columns of 10, 8 and 12.
Grid sourceGrid(const Image& image, const EdgeInsets& caps) {
    const Size size = image.size();
    return {{0, caps.left, size.width - caps.right, size.width}, {0, caps.top, size.height - caps.bottom, size.height}};
}

} // namespace

CachedImageSurface::CachedImageSurface(std::shared_ptr<const Image> image, EdgeInsets caps)
    : image_(std::move(image)), caps_(caps) {
    if (!image_ || image_->pixelWidth() <= 0 || image_->pixelHeight() <= 0) return;
    surface_ = createImageSurface(*image_);
    // With zero caps no piece is cut, so only draw has something to paint.
    if (caps_ == EdgeInsets{}) return;
    const Grid g = sourceGrid(*image_, caps_);
    const double scale = image_->scale();
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // The shared line is rounded, not each piece's width, so neighbours meet without gap
            // or overlap: at scale 2 a line at 10.3 is pixel 21 for the columns on both sides.
            const int x0 = int(std::lround(g.x[col] * scale)), x1 = int(std::lround(g.x[col + 1] * scale));
            const int y0 = int(std::lround(g.y[row] * scale)), y1 = int(std::lround(g.y[row + 1] * scale));
            // Caps that meet leave no middle; its slot keeps a null surface, which drawStretched
            // skips.
            if (x1 <= x0 || y1 <= y0) continue;
            Piece& piece = pieces_[std::size_t(row * 3 + col)];
            // A piece of its own: painting part of a surface with padded edges makes cairo copy it each time.
            piece.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
            // Cairo wants a flush before its pixels are written directly and mark_dirty
            // afterwards. Rows are stepped by stride, which may be larger than four bytes times
            // the width.
            cairo_surface_flush(piece.surface);
            unsigned char* out = cairo_image_surface_get_data(piece.surface);
            const int outStride = cairo_image_surface_get_stride(piece.surface);
            const auto first = *reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y0) * stride + x0 * 4);
            piece.uniform = true;
            for (int y = y0; y < y1; ++y) {
                const auto* in = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride) + x0;
                auto* to = reinterpret_cast<std::uint32_t*>(out + std::ptrdiff_t(y - y0) * outStride);
                for (int x = 0; x < x1 - x0; ++x) {
                    to[x] = in[x];
                    piece.uniform = piece.uniform && in[x] == first;
                }
            }
            cairo_surface_mark_dirty(piece.surface);
            if (piece.uniform) {
                const double a = double(first >> 24) / 255;
                // ARGB32 holds colours multiplied by alpha, but cairo_set_source_rgba takes them
                // straight. Pixel 0x80400000 has alpha 128/255 and stored red 64/255, so red
                // becomes 0.5. Zero alpha must not be divided by.
                auto channel = [&](int shift) { return a > 0 ? double((first >> shift) & 0xff) / 255 / a : 0.0; };
                piece.red = channel(16);
                piece.green = channel(8);
                piece.blue = channel(0);
                piece.alpha = a;
            }
        }
}

CachedImageSurface::~CachedImageSurface() {
    for (Piece& piece : pieces_)
        if (piece.surface) cairo_surface_destroy(piece.surface);
    if (surface_) cairo_surface_destroy(surface_);
}

void CachedImageSurface::draw(cairo_t* cr, const Rect& bounds, ContentMode mode) const {
    if (surface_) drawImageSurface(cr, surface_, *image_, bounds, mode);
}

void CachedImageSurface::drawStretched(cairo_t* cr, const Rect& to) const {
    if (!surface_) return;
    const Grid s = sourceGrid(*image_, caps_);
    // Caps are measured inwards from the target's edges. A target from 0 to 100 with caps 10 and
    // 12 gives 0, 10, 88, 100, so the middle takes all the stretch; if the caps leave it no room,
    // it is skipped below.
    const double dx[4] = {to.minX(), to.minX() + caps_.left, to.maxX() - caps_.right, to.maxX()};
    const double dy[4] = {to.minY(), to.minY() + caps_.top, to.maxY() - caps_.bottom, to.maxY()};
    const double scale = image_->scale();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Piece& piece = pieces_[std::size_t(row * 3 + col)];
            const double sw = s.x[col + 1] - s.x[col], sh = s.y[row + 1] - s.y[row];
            const double dw = dx[col + 1] - dx[col], dh = dy[row + 1] - dy[row];
            if (!piece.surface || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            if (piece.uniform) {
                if (piece.alpha <= 0) continue;
                cairo_set_source_rgba(cr, piece.red, piece.green, piece.blue, piece.alpha);
                cairo_rectangle(cr, dx[col], dy[row], dw, dh);
                cairo_fill(cr);
                continue;
            }
            cairo_save(cr);
            cairo_rectangle(cr, dx[col], dy[row], dw, dh);
            // The padded pattern has no end, so without this clip the paint would spill over the
            // other pieces.
            cairo_clip(cr);
            cairo_translate(cr, dx[col], dy[row]);
            // The piece is measured in pixels and sw in points, hence the division by scale: 8
            // points at scale 2 are 16 pixels, and filling 78 points takes 78 / 8 / 2 = 4.875 per
            // pixel.
            cairo_scale(cr, dw / sw / scale, dh / sh / scale);
            // Each piece samples only its own pixels, repeating its edges: filtering a stretched
            // middle must not smear the caps' border into it, nor fade at the image's edges.
            cairo_set_source_surface(cr, piece.surface, 0, 0);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
}

} // namespace platform
