/*
 * Paints the dim layer as one fill with the callouts left out, then strokes each callout and its
 * arrow on top. Everything happens inside one saved cairo state, so the caller's source, line
 * width and fill rule are restored at the end.
 */
#include "Classes/ui/VQUTutorialLayer.h"

#include "Classes/ui/VQUTutorialCalloutShape.h"

#include <cairo.h>

namespace {
void setSource(cairo_t* cr, const platform::ColorPtr& color) {
    const auto c = color ? color->rgba() : platform::Color::RGBA{};
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}
} // namespace

void VQUTutorialLayer::drawInContext(cairo_t* cr, const platform::Rect& bounds) const {
    cairo_save(cr);
    // cairo_save does not cover the current path, so one left by the caller would join the fill.
    cairo_new_path(cr);
    setSource(cr, fillColor_);
    cairo_rectangle(cr, bounds.origin.x, bounds.origin.y, bounds.width(), bounds.height());
    // The callouts must share one path with the rectangle: a point inside both is enclosed twice,
    // an even count, and stays unpainted.
    for (const auto& callout : callouts_) callout->path().addToCairo(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);

    cairo_set_line_width(cr, 1.5);
    for (const auto& callout : callouts_) {
        setSource(cr, callout->strokeColor());
        cairo_new_path(cr);
        callout->path().addToCairo(cr);
        cairo_stroke(cr);
        const platform::Point start = callout->arrowStartPoint();
        const platform::Point end = callout->arrowEndPoint();
        cairo_move_to(cr, start.x, start.y);
        cairo_line_to(cr, end.x, end.y);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}
