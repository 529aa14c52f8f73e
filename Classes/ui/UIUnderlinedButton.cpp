/*
 * Strokes the underline in the button's current title colour, reading the title label's frame at
 * each draw so that it follows layout.
 */
#include "Classes/ui/UIUnderlinedButton.h"

#include <cairo.h>

using namespace platform;

void UIUnderlinedButton::underlineSegment(Point& from, Point& to) const {
    const Rect title = titleLabel()->frame();
    // A title at y 10, 20 high, with a descender of -4 has its baseline at 26 and its line at 28.
    const double y = title.y() + title.height() + titleLabel()->font()->descender() + 2;
    from = {title.x(), y};
    to = {title.x() + title.width(), y};
}

void UIUnderlinedButton::drawRect(cairo_t* cr, const Rect& rect) {
    // The title and image are subviews; only the line is drawn here.
    ColorPtr color = currentTitleColor();
    if (!color) return;
    Point from, to;
    underlineSegment(from, to);
    Color::RGBA c = color->rgba();
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    cairo_stroke(cr);
}
