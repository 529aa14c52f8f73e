/*
 * Places arranged subviews one after another from 0 along the axis; setters and additions request
 * a layout, and layoutSubviews sets the frames.
 */
#include "platform/ui/StackView.h"

namespace platform {

void StackView::addArrangedSubview(const ViewPtr& view) {
    if (!view) return;
    arranged_.push_back(view);
    addSubview(view);
    setNeedsLayout();
}

void StackView::layoutSubviews() {
    View::layoutSubviews();
    const Size size = bounds().size;
    double at = 0;
    for (const auto& view : arranged_) {
        // Hidden views and those since moved to another parent take neither room nor spacing.
        if (view->superview().get() != this || view->isHidden()) continue;
        Rect frame = view->frame();
        if (axis_ == Axis::horizontal) {
            frame = {at, 0, frame.size.width, size.height};
            // Widths 50 and 30 with spacing 10 start at 0 and 60.
            at += frame.size.width + spacing_;
        } else {
            frame = {0, at, size.width, frame.size.height};
            at += frame.size.height + spacing_;
        }
        view->setFrame(frame);
    }
}

} // namespace platform
