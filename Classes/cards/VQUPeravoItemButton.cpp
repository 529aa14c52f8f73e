/*
 * Lays out and dims a custom button for the item buttons built on it. layoutSubviews asks the two
 * virtual rect methods for the frames, so a subclass moves its image or title by overriding those
 * alone.
 */
#include "Classes/cards/VQUPeravoItemButton.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <cmath>

using namespace platform;

VQUPeravoItemButton::VQUPeravoItemButton(Rect frame) : Button(frame, ButtonType::Custom) {
    setBackgroundColor(Color::clearColor());
    setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin);
    imageView()->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    imageView()->setContentMode(ContentMode::ScaleAspectFit);
}

bool VQUPeravoItemButton::delegateAllowsAction() {
    // Locked for the length of the question, so the delegate can't go away during it; a delegate
    // already gone counts as none.
    auto delegate = delegate_.lock();
    return !delegate || delegate->peravoItemButtonCanProcessButtonAction(*this).value_or(true);
}

// Rounded down to whole points: 44 by 44 gives a 29 by 29 image at (7, 7).
Rect VQUPeravoItemButton::contentRectForBounds(const Rect& bounds) const {
    const double width = std::floor(bounds.width() * 2 / 3), height = std::floor(bounds.height() * 2 / 3);
    return {std::floor((bounds.width() - width) / 2), std::floor((bounds.height() - height) / 2), width, height};
}

// Starts 4 above the bottom edge and runs 6 below it.
Rect VQUPeravoItemButton::titleRectForContentRect(const Rect&) const { return {0, bounds().height() - 4, bounds().width(), 10}; }

void VQUPeravoItemButton::setEnabled(bool enabled) {
    Button::setEnabled(enabled);
    setAlpha(enabled ? 1.0 : 0.5);
}

void VQUPeravoItemButton::layoutSubviews() {
    Button::layoutSubviews();
    const Rect content = contentRectForBounds(bounds());
    if (imageView()->superview().get() == this) imageView()->setFrame(content);
    // Image and title are placed only while they are direct subviews, since the frames are in this
    // button's coordinates.
    if (titleLabel()->superview().get() == this) titleLabel()->setFrame(titleRectForContentRect(content));
}
