/*
 * Describes shapes as Bezier paths and fills them through cairo on a canvas at the screen's scale.
 * The simple images fill one path. The full operation works out the image size and cap insets
 * first, then paints in layers: background, shadow, fill and border. It keeps two outlines, outer
 * and inner, so that the border is the area between them. An image function returns null when the
 * canvas has no drawing context.
 */
#include "Classes/ui/VQUIShapeGenerator.h"

#include "platform/ui/ImageCanvas.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <numbers>

using platform::BezierPath;
using platform::ColorPtr;
using platform::EdgeInsets;
using platform::Point;
using platform::Size;

namespace {

constexpr double kPi = std::numbers::pi;

void setSource(cairo_t* cr, const ColorPtr& color) {
    // A null colour falls back to a default-constructed RGBA, so callers may pass none.
    const auto c = color ? color->rgba() : platform::Color::RGBA{};
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

void fillPath(cairo_t* cr, const BezierPath& path, const ColorPtr& color) {
    // Cairo appends to the current path, so anything left there must be dropped or it would be
    // filled too.
    cairo_new_path(cr);
    path.addToCairo(cr);
    setSource(cr, color);
    cairo_fill(cr);
}

// True when at least one of the bits is set, so passing two corners asks whether either is
// flagged.
bool has(unsigned mask, unsigned bits) { return (mask & bits) != 0; }

} // namespace

// Walks the outline from the top-left corner, putting a line and a quarter arc at each rounded
// corner and a plain line to each square one. The radius is used as given, not limited to half the
// shorter side. For a 100 x 40 rectangle at the origin with radius 10 and all corners, it starts
// at (0, 10), curves to (10, 0), runs to (90, 0), and so on round to (0, 10).
BezierPath roundedRectPathWithCorners(unsigned corners, double x, double y, double width, double height, double radius) {
    const double r = radius > 0 ? radius : 0;
    auto rounded = [&](unsigned corner) { return r > 0 && has(corners, corner); };
    const double right = x + width, bottom = y + height;
    BezierPath path;
    const Point start = rounded(VQURectCornerTopLeft) ? Point{x, y + r} : Point{x, y};
    path.moveTo(start);
    // With y growing downwards, the angles from pi to 1.5 pi lead from the left side to the top.
    if (rounded(VQURectCornerTopLeft)) path.addArc({x + r, y + r}, r, kPi, 1.5 * kPi, true);
    if (rounded(VQURectCornerTopRight)) {
        path.addLineTo({right - r, y});
        path.addArc({right - r, y + r}, r, 1.5 * kPi, 2 * kPi, true);
    } else {
        path.addLineTo({right, y});
    }
    if (rounded(VQURectCornerBottomRight)) {
        path.addLineTo({right, bottom - r});
        path.addArc({right - r, bottom - r}, r, 0, 0.5 * kPi, true);
    } else {
        path.addLineTo({right, bottom});
    }
    if (rounded(VQURectCornerBottomLeft)) {
        path.addLineTo({x + r, bottom});
        path.addArc({x + r, bottom - r}, r, 0.5 * kPi, kPi, true);
    } else {
        path.addLineTo({x, bottom});
    }
    path.addLineTo(start);
    return path;
}

VQUIShapeGenerator::ImagePtr VQUIShapeGenerator::imageOfEllipseWithSize(Size size, const ColorPtr& fillColor) {
    platform::ImageCanvas canvas(size, platform::Screen::scale());
    cairo_t* cr = canvas.context();
    if (!cr) return nullptr;
    fillPath(cr, BezierPath::pathWithOvalInRect({0, 0, size.width, size.height}), fillColor);
    return canvas.image();
}

VQUIShapeGenerator::ImagePtr VQUIShapeGenerator::imageOfRectangleWithSize(Size size, const ColorPtr& fillColor) {
    // No corner bits and no radius leave a plain rectangle.
    return imageOfRectangleWithSize(size, 0, 0, fillColor);
}

VQUIShapeGenerator::ImagePtr VQUIShapeGenerator::imageOfRectangleWithSize(Size size, unsigned corners, double radius,
                                                                          const ColorPtr& fillColor) {
    platform::ImageCanvas canvas(size, platform::Screen::scale());
    cairo_t* cr = canvas.context();
    if (!cr) return nullptr;
    fillPath(cr, roundedRectPathWithCorners(corners, 0, 0, size.width, size.height, radius), fillColor);
    return canvas.image();
}

VQUIShapeGenerator::ImagePtr VQUIShapeGenerator::imageOfRectangleWithSize(Size size, unsigned corners, double radius,
                                                                          const ColorPtr& fillColor, Size shadowOffset,
                                                                          const ColorPtr& shadowColor, double shadowBlur,
                                                                          double borderWidth, const ColorPtr& borderColor,
                                                                          bool isOpaque, const ColorPtr& imageBackgroundColor,
                                                                          EdgeInsets* stretchCapInsets, unsigned borderEdges) {
    const double sx = shadowOffset.width, sy = shadowOffset.height, b = shadowBlur;
    const bool shadow = sx != 0 || sy != 0;
    // A 100 x 40 shape with offset (3, -2) and blur 4 needs a 107 x 46 image. Without an offset
    // the blur is ignored and the image keeps the shape's size.
    const Size imageSize = shadow ? Size{size.width + b + std::abs(sx), size.height + b + std::abs(sy)} : size;
    const double r = radius > 0 ? radius : 0;
    // A border needs both a width and a colour. Lacking either, its width and its edge mask become
    // 0, and the later steps fill the whole outline.
    const double border = borderWidth > 0 && borderColor ? borderWidth : 0;
    const unsigned edges = border > 0 ? borderEdges : 0;

    // Set before the canvas is made, so the caller gets its insets even when no image comes back.
    if (stretchCapInsets) {
        EdgeInsets caps;
        if (r > 0) {
            caps.top = has(corners, VQURectCornerTopLeft | VQURectCornerTopRight) ? r : 0;
            caps.left = has(corners, VQURectCornerTopLeft | VQURectCornerBottomLeft) ? r : 0;
            caps.bottom = has(corners, VQURectCornerBottomLeft | VQURectCornerBottomRight) ? r : 0;
            caps.right = has(corners, VQURectCornerTopRight | VQURectCornerBottomRight) ? r : 0;
        }
        // A bordered edge keeps its line width, or stretching would thicken the border.
        if (has(edges, VQURectEdgeTop)) caps.top = std::max(caps.top, border);
        // The larger of the two is taken, not the sum, because the border runs inside the rounded
        // corner: radius 10 with border 2 keeps 10.
        if (has(edges, VQURectEdgeLeft)) caps.left = std::max(caps.left, border);
        if (has(edges, VQURectEdgeBottom)) caps.bottom = std::max(caps.bottom, border);
        if (has(edges, VQURectEdgeRight)) caps.right = std::max(caps.right, border);
        if (shadow) {
            (sx >= 0 ? caps.right : caps.left) += std::abs(sx);
            (sy >= 0 ? caps.bottom : caps.top) += std::abs(sy);
        }
        *stretchCapInsets = caps;
    }

    platform::ImageCanvas canvas(imageSize, platform::Screen::scale());
    cairo_t* cr = canvas.context();
    if (!cr) return nullptr;
    // This covers the whole canvas, so it must come before the shape. A given background colour
    // takes precedence over the opaque flag.
    if (imageBackgroundColor) {
        setSource(cr, imageBackgroundColor);
        cairo_paint(cr);
    } else if (isOpaque) {
        // An opaque image has no transparent pixels: what nothing covers is black.
        setSource(cr, platform::Color::blackColor());
        cairo_paint(cr);
    }

    // Half the blur is left on each side, plus room for a shadow falling left or up. With offset
    // (3, -2) and blur 4 the shape stands at (2, 4) and its shadow at (5, 2).
    const double ox = b / 2 + (sx < 0 ? -sx : 0), oy = b / 2 + (sy < 0 ? -sy : 0);
    const BezierPath outer = roundedRectPathWithCorners(corners, ox, oy, size.width, size.height, r);
    if (shadow) {
        // Drawn sharp at the offset: the headless renderer has no blur, the shape is the same.
        cairo_save(cr);
        // The shift is undone by the restore below, or the fill and border would move with the
        // shadow.
        cairo_translate(cr, sx, sy);
        fillPath(cr, outer, shadowColor ? shadowColor : platform::Color::blackColor());
        cairo_restore(cr);
    }

    // The fill inside the border, the border as the ring between the two outlines; bordered
    // rounded corners keep an inner radius of r - border.
    const double top = has(edges, VQURectEdgeTop) ? border : 0, left = has(edges, VQURectEdgeLeft) ? border : 0;
    const double bottom = has(edges, VQURectEdgeBottom) ? border : 0, right = has(edges, VQURectEdgeRight) ? border : 0;
    // Only bordered edges take space: width 100 with a border of 2 on the left and right leaves
    // 96. If nothing is left, the inner path stays empty and the border colour covers the whole
    // shape.
    const double innerWidth = size.width - left - right, innerHeight = size.height - top - bottom;
    const BezierPath inner =
        innerWidth > 0 && innerHeight > 0
            ? roundedRectPathWithCorners(corners, ox + left, oy + top, innerWidth, innerHeight, std::max(r - border, 0.0))
            : BezierPath();
    // The save brackets the clip and the fill rule set below, so neither outlasts the restore.
    cairo_save(cr);
    cairo_new_path(cr);
    outer.addToCairo(cr);
    // Clipping to the outer outline keeps fill and border inside the rounded corners. It also
    // consumes the path, which is why the border step adds the outline again.
    cairo_clip(cr);
    if (!inner.isEmpty()) fillPath(cr, inner, fillColor);
    if (border > 0) {
        cairo_new_path(cr);
        outer.addToCairo(cr);
        inner.addToCairo(cr);
        // Under the even-odd rule, points inside both outlines count twice and stay unpainted,
        // leaving just the ring between them.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        setSource(cr, borderColor);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    return canvas.image();
}
