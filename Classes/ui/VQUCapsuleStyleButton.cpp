/*
 * Pads the platform button's measured size on both sides and sets the corner radius to half the
 * height at every layout.
 */
#include "Classes/ui/VQUCapsuleStyleButton.h"

using namespace platform;

Size VQUCapsuleStyleButton::intrinsicContentSize() const {
    Size own = Button::sizeThatFits({0, 0});
    return {own.width + 2 * horizontal_, own.height + 2 * vertical_};
}

void VQUCapsuleStyleButton::layoutSubviews() {
    Button::layoutSubviews();
    setCornerRadius(bounds().height() / 2);
}
