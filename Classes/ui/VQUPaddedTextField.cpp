/*
 * Text, editing and placeholder rects all come from the base class, which is handed bounds already
 * shrunk by the insets, so the three stay aligned.
 */
#include "Classes/ui/VQUPaddedTextField.h"

platform::Rect VQUPaddedTextField::inset(const platform::Rect& b) const {
    const platform::EdgeInsets& i = textInsets_;
    // With 8 left and 8 right, a width of 100 from x 0 becomes 84 from x 8.
    return {b.x() + i.left, b.y() + i.top, b.width() - i.right - i.left, b.height() - i.bottom - i.top};
}

platform::Rect VQUPaddedTextField::textRectForBounds(const platform::Rect& bounds) const {
    return TextField::textRectForBounds(inset(bounds));
}

platform::Rect VQUPaddedTextField::editingRectForBounds(const platform::Rect& bounds) const {
    return TextField::editingRectForBounds(inset(bounds));
}

platform::Rect VQUPaddedTextField::placeholderRectForBounds(const platform::Rect& bounds) const {
    return TextField::placeholderRectForBounds(inset(bounds));
}
