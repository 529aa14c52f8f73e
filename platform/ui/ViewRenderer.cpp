#include "platform/ui/ViewRenderer.h"

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageCanvas.h"
#include "platform/ui/ImageDrawing.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRefresh.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <typeinfo>

namespace platform {

namespace {

void roundedRect(cairo_t* cr, const Rect& r, double radius) {
    radius = std::min({radius, r.width() / 2, r.height() / 2});
    if (radius <= 0) {
        cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
        return;
    }
    const double pi = 3.14159265358979323846;
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.maxX() - radius, r.minY() + radius, radius, -pi / 2, 0);
    cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, pi / 2);
    cairo_arc(cr, r.minX() + radius, r.maxY() - radius, radius, pi / 2, pi);
    cairo_arc(cr, r.minX() + radius, r.minY() + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// Sets the colour as cairo's source, its alpha times the given opacity for a plain colour;
// false when there is nothing to paint.
bool setSource(cairo_t* cr, const Color& color, double opacity = 1) {
    if (color.space() == Color::Space::Pattern) {
        const auto& image = color.patternImage();
        if (!image || image->pixelWidth() == 0) return false;
        cairo_surface_t* surface = createImageSurface(*image);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, image->scale(), image->scale());
        cairo_pattern_set_matrix(pattern, &m);
        cairo_set_source(cr, pattern);
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(surface);
        return true;
    }
    Color::RGBA c = color.rgba();
    if (c.alpha * opacity <= 0) return false;
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * opacity);
    return true;
}

cairo_status_t appendToData(void* closure, const unsigned char* bytes, unsigned int length) {
    static_cast<Data*>(closure)->insert(static_cast<Data*>(closure)->end(), bytes, bytes + length);
    return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

Result<Data> render(View& view, double scale) {
    view.layoutIfNeeded();
    const Rect bounds = view.bounds();
    const int width = std::max(1, int(std::ceil(bounds.width() * scale)));
    const int height = std::max(1, int(std::ceil(bounds.height() * scale)));
    if (!(scale > 0) || width > 16384 || height > 16384) return Error("ViewRendererErrorDomain", 1, "Image too large");
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), scale, scale);
    // A window lies on the screen, which is black wherever no window draws.
    if (dynamic_cast<Window*>(&view)) {
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
    }
    ViewRenderer::drawAtOrigin(view, cr.get());
    Data png;
    if (cairo_surface_write_to_png_stream(surface.get(), appendToData, &png) != CAIRO_STATUS_SUCCESS)
        return Error("ViewRendererErrorDomain", 2, "PNG encoding failed");
    return png;
}

// Whether the rectangle lies inside the other, give or take a rounding error.
bool within(const Rect& inner, const Rect& outer) {
    constexpr double kSlack = 1e-9;
    return inner.minX() >= outer.minX() - kSlack && inner.minY() >= outer.minY() - kSlack &&
           inner.maxX() <= outer.maxX() + kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

// Whether the view's own drawing stays inside its bounds: a plain view's, a cell's and a table
// cell's (they draw through their subviews), an image view's (every content mode is clipped to
// the bounds) and a plain label's (its text is clipped to them). Other classes may draw past
// their edges.
bool drawsWithinBounds(const View& view) {
    return typeid(view) == typeid(View) || typeid(view) == typeid(Label) || dynamic_cast<const ImageView*>(&view) != nullptr ||
           dynamic_cast<const CollectionViewCell*>(&view) != nullptr || dynamic_cast<const TableViewCell*>(&view) != nullptr;
}

// A plain view that draws nothing but a plain background colour: its opacity can go into
// the fill instead of an offscreen pass.
bool drawsOnlyPlainBackground(const View& view) {
    return typeid(view) == typeid(View) && view.subviews().empty() && view.sublayers().empty() && !view.maskView() &&
           view.borderWidth() <= 0 && view.backgroundColor() && view.backgroundColor()->space() != Color::Space::Pattern;
}

// The smallest rectangle, in the view's bounds coordinates, holding all the view and its
// subviews can draw; none when that cannot be known (content that may leave its bounds).
// Empty when nothing shows.
std::optional<Rect> drawnExtent(const View& view) {
    if (view.isHidden() || view.presentationAlpha() <= 0.001) return Rect{};
    const Rect& b = view.bounds();
    if (const auto& mask = view.maskLayer()) {
        std::optional<BezierPath> path = mask->presentationPath();
        if (!path) return Rect{};
        const Rect placed = mask->presentationFrame();
        return path->bounds().offsetBy(b.x() + placed.x(), b.y() + placed.y());
    }
    if (view.clipsToBounds()) return b;
    if (!view.sublayers().empty() || !drawsWithinBounds(view)) return std::nullopt;
    std::optional<Rect> extent;
    // A plain view draws nothing of its own; any other class may fill its bounds.
    if (view.backgroundColor() || view.borderWidth() > 0 || typeid(view) != typeid(View)) extent = b;
    for (const ViewPtr& subview : view.subviews()) {
        auto inner = drawnExtent(*subview);
        if (!inner) return std::nullopt;
        if (inner->isEmpty()) continue;
        const Rect placed = subview->presentationPlacementTransform().applyToRect(*inner);
        extent = extent ? extent->unionWith(placed) : placed;
    }
    return extent.value_or(Rect{});
}

// Whether the subview can put a pixel inside the clip, given in its superview's bounds
// coordinates: a view whose frame meets the clip is drawn; one out of it is skipped when all it
// and its subviews draw is known to lie out of it too, as the rows of a long page scrolled out
// of sight.
bool canShowInClip(const View& subview, const Rect& clip) {
    const AffineTransform placement = subview.presentationPlacementTransform();
    if (placement.applyToRect(subview.bounds()).intersects(clip)) return true;
    const std::optional<Rect> extent = drawnExtent(subview);
    return !extent || extent->isEmpty() || placement.applyToRect(*extent).intersects(clip);
}

// The clip's extents in user coordinates, widened by a rounding error.
Rect clipExtents(cairo_t* cr) {
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    constexpr double kSlack = 1e-6;
    return {x0 - kSlack, y0 - kSlack, x1 - x0 + 2 * kSlack, y1 - y0 + 2 * kSlack};
}

// Limits what follows to a rectangle in device pixels.
void clipToDeviceRect(cairo_t* cr, double x, double y, double width, double height) {
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_set_matrix(cr, &user);
}

// Limits what follows to whole device pixels around the rectangle (user coordinates), so that
// an offscreen pass allocates no more than the view can cover.
void clipToDevicePixels(cairo_t* cr, const Rect& r) {
    double xs[4] = {r.minX(), r.maxX(), r.minX(), r.maxX()}, ys[4] = {r.minY(), r.minY(), r.maxY(), r.maxY()};
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        x0 = std::min(x0, xs[i]), y0 = std::min(y0, ys[i]), x1 = std::max(x1, xs[i]), y1 = std::max(y1, ys[i]);
    }
    clipToDeviceRect(cr, std::floor(x0), std::floor(y0), std::ceil(x1) - std::floor(x0), std::ceil(y1) - std::floor(y0));
}

void setFillRule(cairo_t* cr, ShapeLayer::FillRule rule) {
    cairo_set_fill_rule(cr, rule == ShapeLayer::FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
}

// Adds the path, placed at origin in user coordinates, to the current path.
void addPath(cairo_t* cr, const BezierPath& path, Point origin) {
    cairo_save(cr);
    cairo_translate(cr, origin.x, origin.y);
    path.addToCairo(cr);
    cairo_restore(cr);
}

void clipToPath(cairo_t* cr, const BezierPath& path, Point origin, ShapeLayer::FillRule rule) {
    addPath(cr, path, origin);
    setFillRule(cr, rule);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// A mask path that the background colour fills in place of the view's bounds.
struct MaskedBackground {
    BezierPath path;
    Point origin;
    ShapeLayer::FillRule rule;
};

// A mask path in device pixels: an alpha surface as large as what can show of the path, and
// where it lies.
struct DeviceMask {
    cairo_surface_t* surface = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
};

// Larger masks are clipped instead of drawn offscreen.
constexpr double kMaxDeviceMaskPixels = 4096.0 * 4096.0;

// Where the path (placed at origin in user coordinates) can show, in whole device pixels cut
// to the clip: empty when nowhere, none when too large to draw offscreen.
std::optional<DeviceMask> deviceMaskArea(cairo_t* cr, const BezierPath& path, Point origin) {
    // The control points' bounds hold the filled area.
    const Rect extent = path.bounds();
    if (extent.isEmpty()) return DeviceMask{};
    cairo_save(cr);
    cairo_translate(cr, origin.x, origin.y);
    double xs[4] = {extent.minX(), extent.maxX(), extent.minX(), extent.maxX()};
    double ys[4] = {extent.minY(), extent.minY(), extent.maxY(), extent.maxY()};
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        x0 = std::min(x0, xs[i]), y0 = std::min(y0, ys[i]), x1 = std::max(x1, xs[i]), y1 = std::max(y1, ys[i]);
    }
    double cx0, cy0, cx1, cy1;
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    cairo_restore(cr);
    x0 = std::floor(std::max(x0, cx0)), y0 = std::floor(std::max(y0, cy0));
    x1 = std::ceil(std::min(x1, cx1)), y1 = std::ceil(std::min(y1, cy1));
    if (!(x1 > x0 && y1 > y0)) return DeviceMask{};
    if (!std::isfinite(x0) || !std::isfinite(y0) || (x1 - x0) * (y1 - y0) > kMaxDeviceMaskPixels) return std::nullopt;
    return DeviceMask{nullptr, int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

// Fills the path into the area's alpha surface, drawn as cr would draw it.
void rasterizeMask(cairo_t* cr, DeviceMask& mask, const BezierPath& path, Point origin, ShapeLayer::FillRule rule) {
    cairo_matrix_t placed;
    cairo_get_matrix(cr, &placed);
    cairo_matrix_translate(&placed, origin.x, origin.y);
    mask.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, mask.width, mask.height);
    cairo_t* m = cairo_create(mask.surface);
    cairo_set_antialias(m, cairo_get_antialias(cr));
    cairo_set_tolerance(m, cairo_get_tolerance(cr));
    cairo_translate(m, -mask.x, -mask.y);
    cairo_transform(m, &placed);
    path.addToCairo(m);
    setFillRule(m, rule);
    cairo_fill(m);
    cairo_destroy(m);
}

} // namespace

void ViewRenderer::draw(View& view, cairo_t* cr) {
    if (view.isHidden()) return;
    const double alpha = view.presentationAlpha();
    // An animation under way here (faded out for now, too) is drawn again at the next refresh.
    if (view.hasRunningAnimation() || (view.maskLayer() && view.maskLayer()->isAnimating()) ||
        std::any_of(view.sublayers().begin(), view.sublayers().end(), [](const auto& layer) { return layer->isAnimating(); }))
        ScreenRefresh::requestAnimationFrame();
    if (alpha <= 0.001) return;
    cairo_save(cr);
    // From the superview's coordinates into the view's bounds coordinates.
    const Rect& b = view.bounds();
    AffineTransform placement = view.presentationPlacementTransform();
    cairo_matrix_t m{placement.a, placement.b, placement.c, placement.d, placement.tx, placement.ty};
    cairo_transform(cr, &m);
    // A mask lets through only what its path fills; a mask without a path hides the view. A
    // colour is clipped to the path; other content is drawn offscreen and masked once, since
    // under a clip cairo composites it a row at a time (slow for a scaled image).
    bool maskWithinBounds = false;
    DeviceMask deviceMask;
    std::optional<MaskedBackground> background;
    if (const auto& mask = view.maskLayer()) {
        std::optional<BezierPath> path = mask->presentationPath();
        if (!path) {
            cairo_restore(cr);
            return;
        }
        const Rect placed = mask->presentationFrame();
        const Point origin{b.x() + placed.x(), b.y() + placed.y()};
        maskWithinBounds = within(path->bounds().offsetBy(origin.x, origin.y), b);
        if (drawsOnlyPlainBackground(view)) {
            // A square-cornered colour under a mask inside it is the mask's shape filled.
            if (maskWithinBounds && view.cornerRadius() <= 0)
                background = MaskedBackground{*path, origin, mask->fillRule()};
            else
                clipToPath(cr, *path, origin, mask->fillRule());
        } else if (auto area = deviceMaskArea(cr, *path, origin)) {
            if (area->width == 0) {
                cairo_restore(cr);
                return;
            }
            deviceMask = *area;
            rasterizeMask(cr, deviceMask, *path, origin, mask->fillRule());
            clipToDeviceRect(cr, deviceMask.x, deviceMask.y, deviceMask.width, deviceMask.height);
            cairo_push_group(cr);
        } else {
            clipToPath(cr, *path, origin, mask->fillRule());
        }
    }
    const bool masked = view.maskView() != nullptr;
    const bool foldsOpacity = !masked && drawsOnlyPlainBackground(view);
    const bool group = (alpha < 1 && !foldsOpacity) || masked;
    if (group) {
        // A group is as large as the clip: kept to what the view covers, it stays small.
        if (auto extent = drawnExtent(view); extent && !extent->isEmpty()) clipToDevicePixels(cr, *extent);
        cairo_push_group(cr);
    }

    if (view.backgroundColor() && setSource(cr, *view.backgroundColor(), foldsOpacity ? alpha : 1)) {
        if (background) {
            addPath(cr, background->path, background->origin);
            setFillRule(cr, background->rule);
        } else {
            roundedRect(cr, b, view.cornerRadius());
        }
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    // The clip holds for the content and the subviews, not for the border. Each subview
    // keeps its own state, so an unclipped view saves only around its own drawing.
    // A mask inside the bounds already keeps everything within them.
    const bool clips = view.clipsToBounds() && !(maskWithinBounds && view.cornerRadius() <= 0);
    if (clips) {
        cairo_save(cr);
        roundedRect(cr, b, view.cornerRadius());
        cairo_clip(cr);
    }
    cairo_save(cr);
    view.drawRect(cr, b);
    cairo_restore(cr);
    for (const auto& layer : view.sublayers()) layer->draw(cr);
    if (!view.subviews().empty()) {
        const Rect clip = clipExtents(cr);
        for (const ViewPtr& subview : view.subviews())
            if (canShowInClip(*subview, clip)) draw(*subview, cr);
    }
    if (clips) cairo_restore(cr);

    // The border lies inside the bounds, above the content.
    if (view.borderWidth() > 0 && view.borderColor() && setSource(cr, *view.borderColor())) {
        double inset = view.borderWidth() / 2;
        roundedRect(cr, b.insetBy(inset, inset), std::max(0.0, view.cornerRadius() - inset));
        cairo_set_line_width(cr, view.borderWidth());
        cairo_stroke(cr);
    }
    if (group) {
        cairo_pattern_t* content = cairo_pop_group(cr);
        if (masked) {
            // The mask's own alpha, drawn where the mask view lies in this view's bounds.
            cairo_push_group(cr);
            draw(*view.maskView(), cr);
            cairo_pattern_t* mask = cairo_pop_group(cr);
            cairo_push_group(cr);
            cairo_set_source(cr, content);
            cairo_mask(cr, mask);
            cairo_pattern_destroy(mask);
            cairo_pattern_destroy(content);
            content = cairo_pop_group(cr);
        }
        cairo_set_source(cr, content);
        cairo_paint_with_alpha(cr, alpha);
        cairo_pattern_destroy(content);
    }
    if (deviceMask.surface) {
        cairo_pop_group_to_source(cr);
        cairo_identity_matrix(cr);
        cairo_mask_surface(cr, deviceMask.surface, deviceMask.x, deviceMask.y);
        cairo_surface_destroy(deviceMask.surface);
    }
    cairo_restore(cr);
}

void ViewRenderer::drawAtOrigin(View& view, cairo_t* cr) {
    const Rect bounds = view.bounds();
    cairo_save(cr);
    // The view itself at the origin, whatever its frame in its superview.
    cairo_translate(cr, -bounds.x(), -bounds.y());
    // Draw the root without its own placement: undo its centre and transform.
    AffineTransform inverse = view.placementTransform().inverted();
    cairo_matrix_t m{inverse.a, inverse.b, inverse.c, inverse.d, inverse.tx, inverse.ty};
    cairo_transform(cr, &m);
    draw(view, cr);
    // A window shows the windows above its level too, as the screen does.
    if (auto* window = dynamic_cast<Window*>(&view))
        for (const auto& above : Window::windowsByLevel())
            if (above.get() != window && above->windowLevel() > window->windowLevel()) draw(*above, cr);
    cairo_restore(cr);
}

std::shared_ptr<const Image> ViewRenderer::snapshotImage(View& view, double scale) {
    view.layoutIfNeeded();
    const Rect bounds = view.bounds();
    ImageCanvas canvas(bounds.size, scale);
    cairo_t* cr = canvas.context();
    if (!cr) return nullptr;
    cairo_translate(cr, -bounds.x(), -bounds.y());
    const AffineTransform inverse = view.placementTransform().inverted();
    cairo_matrix_t m{inverse.a, inverse.b, inverse.c, inverse.d, inverse.tx, inverse.ty};
    cairo_transform(cr, &m);
    draw(view, cr);
    return canvas.image();
}

ViewPtr ViewRenderer::snapshotView(View& view) {
    auto image = snapshotImage(view, Screen::scale());
    if (!image) return nullptr;
    auto snapshot = std::make_shared<ImageView>(Rect{{0, 0}, view.bounds().size});
    snapshot->setImage(std::move(image));
    return snapshot;
}

Result<Data> ViewRenderer::renderToPNGData(View& view, double scale) { return render(view, scale); }

Status ViewRenderer::renderToPNG(View& view, const std::filesystem::path& path, double scale) {
    Result<Data> png = render(view, scale);
    if (!png) return png.error();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return Error("ViewRendererErrorDomain", 3, "Cannot write " + path.string());
    bool ok = std::fwrite(png->data(), 1, png->size(), file) == png->size();
    ok = std::fclose(file) == 0 && ok;
    if (!ok) return Error("ViewRendererErrorDomain", 3, "Cannot write " + path.string());
    return {};
}

} // namespace platform
