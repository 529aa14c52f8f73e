/*
 * Crops, scales and composites bitmaps without changing the source image. The cropping functions
 * work out a source rectangle, trim and snap it through insetAndSnap and let cutBitmap copy the
 * bytes. The drawing functions open an ImageCanvas, check that it has a context, paint through
 * drawBitmap and return the canvas's image. resizedImageWithContentMode does both for aspect fill:
 * it draws first, then cuts. Several functions hand back the very pointer they were given when
 * there is nothing to do or no context, so a result is not always a new image.
 */
#include "Classes/ui/UIImage+VQF.h"

#include "platform/system/Bundle.h"
#include "platform/ui/ImageCanvas.h"
#include "platform/ui/ImageDrawing.h"
#include "platform/ui/Screen.h"

#include <cairo.h>

#include <cmath>
#include <stdexcept>
#include <string>

using namespace platform;

namespace {

// Draws the whole bitmap scaled into rect (points of the canvas).
void drawBitmap(cairo_t* cr, const Image& image, const Rect& rect) {
    // An empty bitmap would make the scale below divide by zero, and an empty target would give
    // cairo a scale it cannot invert.
    if (image.pixelWidth() == 0 || image.pixelHeight() == 0 || rect.isEmpty()) return;
    cairo_surface_t* source = createImageSurface(image);
    cairo_save(cr);
    // After the translate and scale, one user unit is one bitmap pixel, so the source and the
    // rectangle are both given in pixels. A 200 pixel wide bitmap drawn into a 50 point wide rect
    // gets a horizontal scale of 0.25.
    cairo_translate(cr, rect.x(), rect.y());
    cairo_scale(cr, rect.width() / image.pixelWidth(), rect.height() / image.pixelHeight());
    cairo_set_source_surface(cr, source, 0, 0);
    // The filter belongs to the current source pattern, so it has to be set after the source
    // surface.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, image.pixelWidth(), image.pixelHeight());
    cairo_fill(cr);
    // Restoring brings back the caller's transform and source but leaves a clip set before the
    // call in force, which roundedImageWithRadiusFactor depends on.
    cairo_restore(cr);
    cairo_surface_destroy(source);
}

// Rounds down to a multiple of 1/scale: 10.7 at scale 2 becomes floor(21.4) / 2 = 10.5.
double snapDown(double value, double scale) { return std::floor(value * scale) / scale; }

Rect insetAndSnap(Rect rect, unsigned thickness, double scale) {
    // The inset applies to both sides of each axis, so width and height each lose twice this
    // amount.
    const double inset = double(thickness) / scale;
    rect = rect.insetBy(inset, inset);
    return {snapDown(rect.x(), scale), snapDown(rect.y(), scale), snapDown(rect.width(), scale), snapDown(rect.height(), scale)};
}

} // namespace

ImagePtr cutBitmap(const Image& image, const Rect& pixels) {
    const Rect clamped = pixels.intersection({0, 0, double(image.pixelWidth()), double(image.pixelHeight())});
    // Flooring origin and size separately keeps the copy inside the bitmap, as their sum cannot
    // pass the clamped edge. In a 10 pixel wide bitmap, x 7.5 with width 5 is clamped to width 2.5
    // and copies columns 7 and 8.
    const int x0 = int(std::floor(clamped.x())), y0 = int(std::floor(clamped.y()));
    const int w = int(std::floor(clamped.width())), h = int(std::floor(clamped.height()));
    if (w <= 0 || h <= 0) return nullptr;
    std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        // Rows are packed at four bytes a pixel with no padding. The casts come before the
        // multiplications so that large bitmaps do not overflow int.
        const std::uint8_t* row = &image.rgba()[(std::size_t(y0 + y) * std::size_t(image.pixelWidth()) + std::size_t(x0)) * 4];
        std::copy(row, row + std::size_t(w) * 4, &rgba[std::size_t(y) * std::size_t(w) * 4]);
    }
    return std::make_shared<const Image>(w, h, 1.0, std::move(rgba));
}

Rect croppedSquareRect(const Image& image, unsigned thickness) {
    const double W = image.size().width, H = image.size().height, s = image.scale();
    Rect rect;
    // The square's side is the shorter side. A portrait image starts a tenth of its width down,
    // but never below the centred position: at scale 1, 100 x 200 gives y = min(10, 50) = 10,
    // while 100 x 110 gives min(10, 5) = 5.
    if (W > H)
        rect = {(W - H) / 2, 0, H, H};
    else if (W < H)
        rect = {0, std::min(0.1 * W, (H - W) / 2), W, W};
    else
        rect = {0, 0, W, H};
    return insetAndSnap(rect, thickness, s);
}

ImagePtr croppedSquareImageRemovingPixelBorderThickness(const ImagePtr& image, unsigned thickness) {
    if (!image) return nullptr;
    if (image->size().width == image->size().height && thickness == 0) return image;
    return cutBitmap(*image, croppedSquareRect(*image, thickness));
}

ImagePtr croppedImageWithAspectRatio(const ImagePtr& image, double ratio, unsigned thickness) {
    // Writing the test as !(ratio > 0) also turns away NaN, which a plain ratio <= 0 would let
    // through.
    if (!image || !(ratio > 0)) return image;
    const double W = image->size().width, H = image->size().height, s = image->scale();
    Rect rect;
    // A ratio within one percent of the wanted one counts as equal, so only the border is trimmed:
    // 199 x 100 against 2 is off by 0.005.
    if (std::fabs((W / H - ratio) / ratio) < 0.01) {
        if (thickness == 0) return image;
        rect = {0, 0, W * s, H * s};
    } else if (W / H > ratio) {
        // Too wide, so the sides go: at scale 1, 400 x 200 with ratio 1 keeps 200 x 200 from x
        // 100. The other branch trims top and bottom: 100 x 100 with ratio 2 keeps 100 x 50 from y
        // 25.
        rect = {s * (W - H * ratio) / 2, 0, H * ratio * s, H * s};
    } else {
        rect = {0, (H * s - W * s / ratio) / 2, W * s, W * s / ratio};
    }
    return cutBitmap(*image, insetAndSnap(rect, thickness, s));
}

ImagePtr resizeWithSize(const ImagePtr& image, double width, double height) {
    if (!image) return nullptr;
    // Past this test the image is stretched to exactly the given size; its proportions are not
    // kept.
    if (image->size().width < width || image->size().height < height) return image;
    ImageCanvas canvas({width, height}, 1);
    if (!canvas.context()) return image;
    drawBitmap(canvas.context(), *image, {0, 0, width, height});
    return canvas.image();
}

ImagePtr scaleToSize(const ImagePtr& image, Size size, bool maintainAspectRatio, bool fillShape) {
    if (!image) return nullptr;
    // A zero size gives an empty image rather than null, so a null check alone does not tell a
    // caller that there are pixels.
    if (size.width == 0 || size.height == 0) return std::make_shared<const Image>(0, 0, 1.0, std::vector<std::uint8_t>{});
    const double W = image->size().width, H = image->size().height, s = image->scale();
    if (size.width == W && size.height == H)
        return std::make_shared<const Image>(image->pixelWidth(), image->pixelHeight(), s, image->rgba(), image->name());
    double w = size.width, h = size.height;
    if (maintainAspectRatio) {
        // The smaller factor fits the image inside the size and the larger one covers it. For 200
        // x 100 into 100 x 100, rx is 0.5 and ry is 1: fitting gives 100 x 50, filling gives 200 x
        // 100. The overhang when filling is kept, not cropped.
        const double ry = h / H, rx = w / W;
        if (!fillShape) {
            if (ry < rx)
                w = W * ry;
            else
                h = H * rx;
        } else {
            if (ry < rx)
                h = H * rx;
            else
                w = W * ry;
        }
    }
    // Rounds to the nearest 1/s of a point: at s = 2, 33.3 becomes 67 / 2 = 33.5.
    w = std::round(s * w) / s;
    h = std::round(s * h) / s;
    ImageCanvas canvas({w, h}, 1);
    if (!canvas.context()) return image;
    drawBitmap(canvas.context(), *image, {0, 0, w, h});
    return canvas.image();
}

ImagePtr roundedImageWithRadiusFactor(const ImagePtr& image, double topLeft, double topRight, double bottomRight,
                                      double bottomLeft, bool square) {
    if (!image) return nullptr;
    if (topLeft == 0 && topRight == 0 && bottomRight == 0 && bottomLeft == 0) return image;
    const double W = image->size().width, H = image->size().height;
    const double R = std::min(W, H) / 2;
    Rect target{0, 0, W, H};
    if (square && W != H) target = W > H ? Rect((W - H) / 2, 0, H, H) : Rect(0, (H - W) / 2, W, W);
    ImageCanvas canvas({W, H}, image->scale());
    cairo_t* cr = canvas.context();
    if (!cr) return image;
    // The clip runs corner by corner; each corner's radius is its factor of R.
    const double tl = R * topLeft, tr = R * topRight, br = R * bottomRight, bl = R * bottomLeft;
    const Rect& t = target;
    // Starts halfway down the left edge and goes by way of the bottom, right and top. y grows
    // downwards, so maxY is the bottom edge, and cairo joins the arcs with straight lines. A
    // factor of 0 leaves a sharp corner; a factor of 1 at all corners of a square gives a circle.
    cairo_move_to(cr, t.minX(), t.midY());
    cairo_arc_negative(cr, t.minX() + bl, t.maxY() - bl, bl, M_PI, M_PI / 2);
    cairo_arc_negative(cr, t.maxX() - br, t.maxY() - br, br, M_PI / 2, 0);
    cairo_arc_negative(cr, t.maxX() - tr, t.minY() + tr, tr, 0, -M_PI / 2);
    cairo_arc_negative(cr, t.minX() + tl, t.minY() + tl, tl, -M_PI / 2, -M_PI);
    cairo_close_path(cr);
    // The clip must be set before the bitmap is drawn, since it only limits later drawing.
    cairo_clip(cr);
    drawBitmap(cr, *image, target);
    return canvas.image(1);
}

ImagePtr compositeOverWithImage(const ImagePtr& image, const ImagePtr& over, const Rect& rect) {
    if (!image) return nullptr;
    // A default-constructed rect means there is nowhere to draw the overlay; any other rect has
    // the overlay stretched to fill it.
    if (!over || rect == Rect()) return image;
    const double W = image->size().width, H = image->size().height;
    ImageCanvas canvas({W, H}, image->scale());
    if (!canvas.context()) return image;
    drawBitmap(canvas.context(), *image, {0, 0, W, H});
    drawBitmap(canvas.context(), *over, rect);
    return canvas.image();
}

ImagePtr scaledImageWithScale(const ImagePtr& image, float factor) {
    if (!image) return nullptr;
    const double w = image->size().width * factor, h = image->size().height * factor;
    ImageCanvas canvas({w, h}, image->scale());
    if (!canvas.context()) return image;
    drawBitmap(canvas.context(), *image, {0, 0, w, h});
    return canvas.image();
}

ImagePtr imageByApplyingAlpha(const ImagePtr& image, double alpha) {
    if (!image) return nullptr;
    const double W = image->size().width, H = image->size().height;
    ImageCanvas canvas({W, H}, Screen::scale());
    cairo_t* cr = canvas.context();
    if (!cr) return image;
    // The image is collected in a group and painted once, so alpha applies to the finished
    // picture. Popping the group makes it the source that the paint call uses.
    cairo_push_group(cr);
    drawBitmap(cr, *image, {0, 0, W, H});
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    return canvas.image();
}

ImagePtr newImageFromResourceFileNamed(const std::string& name) {
    // Every "/" is refused, so files in subfolders of the bundle cannot be reached through here
    // either.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return nullptr;
    auto bundle = Bundle::mainBundle();
    if (!bundle) return nullptr;
    return Image::imageWithContentsOfFile(bundle->resourcePath() / name);
}

ImagePtr resizedImageWithContentMode(long contentMode, const ImagePtr& image, Size bounds) {
    if (!image) return nullptr;
    const double iw = image->size().width, ih = image->size().height;
    double k;
    switch (contentMode) {
    // Mode 0 draws at the image's own size, so bounds plays no part in it.
    case 0: k = 1.0; break;
    case 1: k = std::min(bounds.width / iw, bounds.height / ih); break;
    case 2: k = std::max(bounds.width / iw, bounds.height / ih); break;
    default: // a programming error
        throw std::invalid_argument("UIImage+VQF: Unsupported content mode: " + std::to_string(contentMode));
    }
    // The canvas is rounded up to whole units so that a fractional last row or column still has
    // room, while the drawing below keeps the exact scaled size.
    const double w = std::ceil(iw * k), h = std::ceil(ih * k);
    ImageCanvas canvas({w, h}, 1);
    if (!canvas.context()) return nullptr;
    drawBitmap(canvas.context(), *image, {0, 0, iw * k, ih * k});
    ImagePtr drawn = canvas.image();
    if (contentMode != 2) return drawn;
    double x = 0, y = 0;
    // With aspect fill one axis matches the bounds and the other may overhang, so only one offset
    // is needed. 200 x 100 into 100 x 100 has k = 1 and is cut from x = (200 - 100) / 2 = 50.
    if (ih * k <= bounds.height)
        x = std::trunc((iw * k - bounds.width) / 2);
    else
        y = std::trunc((ih * k - bounds.height) / 2);
    return cutBitmap(*drawn, {x, y, bounds.width, bounds.height});
}
