/*
 * Draws a small filled circle or triangle with cairo, in a view whose size is fixed by its style.
 * A frame set on it goes through setFrame, which keeps the origin and puts in the style's size, so
 * drawRect can derive the shape from the bounds alone.
 */
#include "Classes/ui/VQUTableViewCellSelectionIndicatorView.h"

#include <cairo.h>

#include <cmath>

using namespace platform;

VQUTableViewCellSelectionIndicatorView::VQUTableViewCellSelectionIndicatorView(unsigned style) : style_(style) {
    setFrame({});
    setBackgroundColor(Color::clearColor());
    tintColor_ = Color::blackColor();
}

void VQUTableViewCellSelectionIndicatorView::setIndicatorTintColor(ColorPtr color) {
    tintColor_ = std::move(color);
    setNeedsDisplay();
}

Size VQUTableViewCellSelectionIndicatorView::sizeForStyle(unsigned style) {
    switch (style) {
    case Dot: return {4, 4};
    case TriangleUp:
    case TriangleDown: return {8, 8};
    default: return {};
    }
}

void VQUTableViewCellSelectionIndicatorView::setFrame(const Rect& frame) { View::setFrame({frame.origin, sizeForStyle(style_)}); }

void VQUTableViewCellSelectionIndicatorView::drawRect(cairo_t* cr, const Rect& rect) {
    if (!tintColor_) return;
    const Rect b = bounds();
    Color::RGBA c = tintColor_->rgba();
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    if (style_ == Dot) {
        // Cairo stores path points already transformed, so the restore drops the scaling while the
        // fill still covers the circle. In 4 by 4 bounds the unit arc becomes radius 2 round (2,
        // 2).
        cairo_save(cr);
        cairo_translate(cr, b.midX(), b.midY());
        cairo_scale(cr, b.width() / 2, b.height() / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    } else if (style_ == TriangleUp || style_ == TriangleDown) {
        cairo_save(cr);
        if (style_ == TriangleDown) {
            // The same triangle turned half way round its centre.
            cairo_translate(cr, b.midX(), b.midY());
            cairo_rotate(cr, M_PI);
            cairo_translate(cr, -b.midX(), -b.midY());
        }
        // In 8 by 8 bounds the tip is (4, 0); the half turn takes it to (4, 8).
        cairo_move_to(cr, b.midX(), b.minY());
        cairo_line_to(cr, b.maxX(), b.maxY());
        cairo_line_to(cr, b.minX(), b.maxY());
        cairo_close_path(cr);
        cairo_restore(cr);
        cairo_fill(cr);
    }
}
