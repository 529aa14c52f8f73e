#include "platform/ui/ViewRenderer.h"

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageCanvas.h"
#include "platform/ui/ImageDrawing.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShapeLayer.h"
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

// Sets the colour as cairo's source; false when there is nothing to paint.
bool setSource(cairo_t* cr, const Color& color) {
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
    if (c.alpha <= 0) return false;
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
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
    // The view itself at the origin, whatever its frame in its superview.
    cairo_translate(cr.get(), -bounds.x(), -bounds.y());
    View* v = &view;
    // Draw the root without its own placement: undo its centre and transform.
    AffineTransform inverse = v->placementTransform().inverted();
    cairo_matrix_t m{inverse.a, inverse.b, inverse.c, inverse.d, inverse.tx, inverse.ty};
    cairo_transform(cr.get(), &m);
    ViewRenderer::draw(view, cr.get());
    // A window's snapshot shows the windows above its level too, as the screen does.
    if (auto* window = dynamic_cast<Window*>(&view))
        for (const auto& above : Window::windowsByLevel())
            if (above.get() != window && above->windowLevel() > window->windowLevel()) ViewRenderer::draw(*above, cr.get());
    Data png;
    if (cairo_surface_write_to_png_stream(surface.get(), appendToData, &png) != CAIRO_STATUS_SUCCESS)
        return Error("ViewRendererErrorDomain", 2, "PNG encoding failed");
    return png;
}

// Whether the view's own drawing stays inside its bounds: a plain view's and a cell's, which
// draw through their subviews. Other classes may draw past their edges.
bool drawsWithinBounds(const View& view) {
    return typeid(view) == typeid(View) || dynamic_cast<const CollectionViewCell*>(&view) != nullptr;
}

// The smallest rectangle, in the view's bounds coordinates, holding all the view and its
// subviews can draw; none when that cannot be known (content that may leave its bounds).
// Empty when nothing shows.
std::optional<Rect> drawnExtent(const View& view) {
    if (view.isHidden() || view.alpha() <= 0.001) return Rect{};
    const Rect& b = view.bounds();
    if (const auto& mask = view.maskLayer()) {
        std::optional<BezierPath> path = mask->presentationPath();
        if (!path) return Rect{};
        return path->bounds().offsetBy(b.x() + mask->frame().x(), b.y() + mask->frame().y());
    }
    if (view.clipsToBounds()) return b;
    if (!view.sublayers().empty() || !drawsWithinBounds(view)) return std::nullopt;
    std::optional<Rect> extent;
    if (view.backgroundColor() || view.borderWidth() > 0) extent = b;
    for (const ViewPtr& subview : view.subviews()) {
        auto inner = drawnExtent(*subview);
        if (!inner) return std::nullopt;
        if (inner->isEmpty()) continue;
        const Rect placed = subview->placementTransform().applyToRect(*inner);
        extent = extent ? extent->unionWith(placed) : placed;
    }
    return extent.value_or(Rect{});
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
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, std::floor(x0), std::floor(y0), std::ceil(x1) - std::floor(x0), std::ceil(y1) - std::floor(y0));
    cairo_clip(cr);
    cairo_set_matrix(cr, &user);
}

} // namespace

void ViewRenderer::draw(View& view, cairo_t* cr) {
    if (view.isHidden() || view.alpha() <= 0.001) return;
    cairo_save(cr);
    // From the superview's coordinates into the view's bounds coordinates.
    const Rect& b = view.bounds();
    AffineTransform placement = view.placementTransform();
    cairo_matrix_t m{placement.a, placement.b, placement.c, placement.d, placement.tx, placement.ty};
    cairo_transform(cr, &m);
    // A mask lets through only what its path fills; a mask without a path hides the view.
    if (const auto& mask = view.maskLayer()) {
        std::optional<BezierPath> path = mask->presentationPath();
        if (!path) {
            cairo_restore(cr);
            return;
        }
        cairo_save(cr);
        cairo_translate(cr, b.x() + mask->frame().x(), b.y() + mask->frame().y());
        path->addToCairo(cr);
        cairo_restore(cr);
        cairo_set_fill_rule(cr, mask->fillRule() == ShapeLayer::FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                                                  : CAIRO_FILL_RULE_WINDING);
        cairo_clip(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    const bool masked = view.maskView() != nullptr;
    const bool group = view.alpha() < 1 || masked;
    if (group) {
        // A group is as large as the clip: kept to what the view covers, it stays small.
        if (auto extent = drawnExtent(view); extent && !extent->isEmpty()) clipToDevicePixels(cr, *extent);
        cairo_push_group(cr);
    }

    if (view.backgroundColor() && setSource(cr, *view.backgroundColor())) {
        roundedRect(cr, b, view.cornerRadius());
        cairo_fill(cr);
    }
    // The clip holds for the content and the subviews, not for the border. Each subview
    // keeps its own state, so an unclipped view saves only around its own drawing.
    const bool clips = view.clipsToBounds();
    if (clips) {
        cairo_save(cr);
        roundedRect(cr, b, view.cornerRadius());
        cairo_clip(cr);
    }
    cairo_save(cr);
    view.drawRect(cr, b);
    cairo_restore(cr);
    for (const auto& layer : view.sublayers()) layer->draw(cr);
    for (const ViewPtr& subview : view.subviews()) draw(*subview, cr);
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
        cairo_paint_with_alpha(cr, view.alpha());
        cairo_pattern_destroy(content);
    }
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
