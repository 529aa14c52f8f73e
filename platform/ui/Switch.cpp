/*
 * Draws a fixed-size on/off control and turns a finger lifted inside it into a tap. Touches and
 * direct callers both go through tap, which flips the state first and then sends value-changed, so
 * a handler reading isOn sees the new state.
 */
#include "platform/ui/Switch.h"

#include <cairo.h>
#include <cmath>

namespace platform {

namespace {

void switchFillRoundedRect(cairo_t* cr, const Rect& r, double radius, const ColorPtr& colour) {
    const Color::RGBA c = colour->rgba();
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    cairo_new_sub_path(cr);
    // Both arcs are centred radius below the top, so the outline fits the rectangle when radius is
    // half its height, as both callers pass it. The second arc's end angle is below its start;
    // cairo adds a full turn, which takes it round the right side.
    cairo_arc(cr, r.x() + radius, r.y() + radius, radius, M_PI / 2, 3 * M_PI / 2);
    cairo_arc(cr, r.maxX() - radius, r.y() + radius, radius, 3 * M_PI / 2, M_PI / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

} // namespace

Switch::Switch(Rect frame) : Control({frame.origin, {kWidth, kHeight}}) {}

// Keeps the origin and drops the size asked for.
void Switch::setFrame(const Rect& frame) { Control::setFrame({frame.origin, {kWidth, kHeight}}); }

void Switch::setOn(bool on, bool) {
    on_ = on;
    setNeedsDisplay();
}

bool Switch::tap() {
    if (!isEnabled()) return false;
    setOn(!on_);
    sendActionsForControlEvents(ControlEventValueChanged);
    return true;
}

void Switch::touchesEnded(const std::vector<Touch>& touches) {
    Control::touchesEnded(touches);
    // A finger lifted outside the bounds leaves the switch as it was.
    if (!touches.empty() && pointInside(touches.front().locationInView(*this))) (void)tap();
}

void Switch::drawRect(cairo_t* cr, const Rect&) {
    // A disabled switch is the same switch at half opacity; a veil over its bounds would show
    // as a square around the rounded track.
    if (!isEnabled()) cairo_push_group(cr);
    const Rect track = bounds();
    const double radius = track.height() / 2;
    ColorPtr on = onTintColor_ ? onTintColor_ : Color::colorWithRed(0.3, 0.85, 0.39, 1);
    switchFillRoundedRect(cr, track, radius, on_ ? on : Color::colorWithWhite(0.9, 1));
    const double inset = 2, thumb = track.height() - 2 * inset;
    // At 51 × 31 the thumb is 27 across and sits at x = 2 when off, at 51 - 2 - 27 = 22 when on.
    const double x = on_ ? track.maxX() - inset - thumb : track.x() + inset;
    switchFillRoundedRect(cr, {x, track.y() + inset, thumb, thumb}, thumb / 2,
                          thumbTintColor_ ? thumbTintColor_ : Color::whiteColor());
    if (!isEnabled()) {
        // Track and thumb are blended as one picture, so the track does not show through the
        // half-transparent thumb.
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.5);
    }
}

std::string Switch::dumpState() const {
    std::string out = on_ ? "on" : "off";
    if (!isEnabled()) out += " disabled";
    return out;
}

} // namespace platform
