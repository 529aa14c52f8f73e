#include "platform/ui/PopoverController.h"

#include "platform/ui/Window.h"

#include <algorithm>

namespace platform {

PopoverController::PopoverController(ViewControllerPtr contentViewController) : content_(std::move(contentViewController)) {}

PopoverController::~PopoverController() {
    if (container_) container_->removeFromSuperview();
}

void PopoverController::presentPopoverFromRect(const Rect& rect, const ViewPtr& inView, unsigned permitted, bool) {
    Window* window = inView ? inView->window() : nullptr;
    std::shared_ptr<Window> key = Window::keyWindow();
    View* root = window ? static_cast<View*>(window) : key.get();
    if (!root || !content_) return;
    anchor_ = rect;
    anchorView_ = inView;
    permitted_ = permitted;
    if (!container_) {
        container_ = std::make_shared<View>();
        background_ = backgroundFactory_ ? backgroundFactory_() : std::make_shared<PopoverBackgroundView>();
        container_->addSubview(background_);
        container_->addSubview(content_->view());
        root->addSubview(container_);
    }
    place();
}

void PopoverController::place() {
    View* root = container_->superview().get();
    Rect a = anchorView_ ? anchorView_->convertRectToView(anchor_, root) : anchor_;
    const Rect space = root->bounds();
    const double arrow = background_->arrowHeight();
    const EdgeInsets in = background_->contentViewInsets();
    const Size body{contentSize_.width + in.left + in.right, contentSize_.height + in.top + in.bottom};
    // The first permitted side with room, in the platform's order of preference.
    struct Choice {
        unsigned direction;
        Rect frame;
    };
    const Choice choices[] = {
        {PopoverArrowDirectionUp, {a.midX() - body.width / 2, a.maxY(), body.width, body.height + arrow}},
        {PopoverArrowDirectionDown, {a.midX() - body.width / 2, a.minY() - body.height - arrow, body.width, body.height + arrow}},
        {PopoverArrowDirectionLeft, {a.maxX(), a.midY() - body.height / 2, body.width + arrow, body.height}},
        {PopoverArrowDirectionRight,
         {a.minX() - body.width - arrow, a.midY() - body.height / 2, body.width + arrow, body.height}},
    };
    const Choice* chosen = nullptr;
    for (const Choice& c : choices) {
        if (!(permitted_ & c.direction)) continue;
        bool fits = c.frame.minY() >= space.minY() && c.frame.maxY() <= space.maxY() && c.frame.minX() >= space.minX() &&
                    c.frame.maxX() <= space.maxX();
        if (fits || !chosen) chosen = &c;
        if (fits) break;
    }
    if (!chosen) chosen = &choices[0];
    Rect f = chosen->frame;
    // Slide along the arrow's side to stay on screen; the arrow keeps pointing at the anchor.
    double offset = 0;
    if (chosen->direction & (PopoverArrowDirectionUp | PopoverArrowDirectionDown)) {
        double x = std::clamp(f.minX(), space.minX(), std::max(space.minX(), space.maxX() - f.width()));
        offset = f.minX() - x;
        f.origin.x = x;
    } else {
        double y = std::clamp(f.minY(), space.minY(), std::max(space.minY(), space.maxY() - f.height()));
        offset = f.minY() - y;
        f.origin.y = y;
    }
    direction_ = chosen->direction;
    container_->setFrame(f);
    background_->setFrame({0, 0, f.width(), f.height()});
    background_->setArrowDirection(direction_);
    background_->setArrowOffset(offset);
    Rect content{in.left, in.top, contentSize_.width, contentSize_.height};
    if (direction_ == PopoverArrowDirectionUp) content.origin.y += arrow;
    if (direction_ == PopoverArrowDirectionLeft) content.origin.x += arrow;
    content_->view()->setFrame(content);
}

void PopoverController::dismissPopoverAnimated(bool) {
    if (!container_) return;
    ViewPtr container = std::exchange(container_, nullptr);
    container->removeFromSuperview();
    background_.reset();
}

void PopoverController::dismissByUser() {
    if (!container_) return;
    auto keep = shared_from_this();
    dismissPopoverAnimated(true);
    if (auto d = delegate()) d->popoverControllerDidDismissPopover(*this);
}

void PopoverController::reposition() {
    if (!container_) return;
    if (auto d = delegate()) d->popoverControllerWillRepositionPopoverToRect(*this, anchor_, anchorView_);
    place();
}

} // namespace platform
