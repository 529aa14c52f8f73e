/*
 * Fills the shape of a selected row with cairo: the bounds less the insets, rounded to suit the
 * row's position. The setters only store values and ask for a redraw, and drawRect reads whatever
 * stands when it runs.
 */
#include "Classes/cards/VQUCardTableCellHighlightView.h"

#include "Classes/cards/VQUHexColor.h"
#include "Classes/ui/VQUIShapeGenerator.h"

#include <cairo.h>

VQUCardTableCellHighlightView::VQUCardTableCellHighlightView(platform::Rect frame)
    : View(frame), highlightColor_(VQUHexColor::colorFromHex("404040")) {
    // Clear, so that nothing is painted outside the filled path.
    setBackgroundColor(platform::Color::clearColor());
}

void VQUCardTableCellHighlightView::setPosition(unsigned long position) {
    if (position == position_) return;
    position_ = position;
    setNeedsDisplay();
}

void VQUCardTableCellHighlightView::setInsetEdgesForColorRect(platform::EdgeInsets insets) {
    if (insets == insetEdgesForColorRect_) return;
    insetEdgesForColorRect_ = insets;
    setNeedsDisplay();
}

unsigned VQUCardTableCellHighlightView::roundedCorners() const {
    switch (position_) {
    case VQUCardCellPositionTop: return ignoresLeadingCorners_ ? 0 : VQURectCornerTopLeft | VQURectCornerTopRight;
    case VQUCardCellPositionMiddle: return 0;
    case VQUCardCellPositionBottom: return VQURectCornerBottomLeft | VQURectCornerBottomRight;
    default: return VQURectCornerAllCorners;
    }
}

void VQUCardTableCellHighlightView::drawRect(cairo_t* cr, const platform::Rect&) {
    if (!highlightColor_) return;
    // Bounds of 320 by 44 with insets of 10 left and right give a fill from x 10 that is 300 wide;
    // insets that use up the bounds draw nothing.
    const platform::Rect r = bounds().insetBy(insetEdgesForColorRect_);
    if (r.isEmpty()) return;
    roundedRectPathWithCorners(roundedCorners(), r.x(), r.y(), r.width(), r.height(), cornerRadius_).addToCairo(cr);
    const auto c = highlightColor_->rgba();
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    cairo_fill(cr);
}
