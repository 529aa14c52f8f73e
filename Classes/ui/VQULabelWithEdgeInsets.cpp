/*
 * Measures and draws text in the same inset rectangle, so the two must change together.
 */
#include "Classes/ui/VQULabelWithEdgeInsets.h"

using platform::Rect;

Rect VQULabelWithEdgeInsets::textRectForBounds(const Rect& bounds, int numberOfLines) const {
    const platform::EdgeInsets& e = edgeInsets_;
    const Rect inner = Label::textRectForBounds(bounds.insetBy(e), numberOfLines);
    // With insets of 10 left and right, text 50 wide at x 10 gives width 70 at x 0.
    return {inner.x() - e.left, inner.y() - e.top, inner.width() + e.left + e.right, inner.height() + e.top + e.bottom};
}

void VQULabelWithEdgeInsets::drawTextInRect(cairo_t* cr, const Rect& rect) {
    Label::drawTextInRect(cr, rect.insetBy(edgeInsets_));
}
