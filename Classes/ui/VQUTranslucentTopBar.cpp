/*
 * Keeps a title centred below the status bar and aligns two optional buttons with it. A change of
 * title text resizes the label at once and requests a layout, which uses that size to place the
 * label. Buttons are placed last because they take their vertical centre from the title.
 */
#include "Classes/ui/VQUTranslucentTopBar.h"

#include "platform/ui/StatusBar.h"

std::shared_ptr<VQUTranslucentTopBar> VQUTranslucentTopBar::initWithFrame(platform::Rect frame) {
    return std::make_shared<VQUTranslucentTopBar>(frame);
}

VQUTranslucentTopBar::VQUTranslucentTopBar(platform::Rect frame) : View(frame), titleLabel_(std::make_shared<platform::Label>()) {
    addSubview(titleLabel_);
    // The label lives no longer than the bar holds it, and the destructor lets go of the handler.
    titleLabel_->setTextDidChangeHandler([this] { titleTextDidChange(); });
}

// Callers can keep the label through titleLabel(), so it may outlive the bar; clearing the handler
// prevents a call on a destroyed bar.
VQUTranslucentTopBar::~VQUTranslucentTopBar() { titleLabel_->setTextDidChangeHandler({}); }

void VQUTranslucentTopBar::titleTextDidChange() {
    titleLabel_->sizeToFit();
    setNeedsLayout();
}

void VQUTranslucentTopBar::replaceButton(std::shared_ptr<platform::Button>& slot, std::shared_ptr<platform::Button> button) {
    // The old button must be detached before the slot is overwritten, while it can still be
    // reached.
    if (slot) slot->removeFromSuperview();
    slot = std::move(button);
    // Removing a button needs no layout, as nothing else is positioned by it.
    if (!slot) return;
    addSubview(slot);
    setNeedsLayout();
}

void VQUTranslucentTopBar::setLeftButton(std::shared_ptr<platform::Button> button) {
    replaceButton(leftButton_, std::move(button));
}

void VQUTranslucentTopBar::setRightButton(std::shared_ptr<platform::Button> button) {
    replaceButton(rightButton_, std::move(button));
}

void VQUTranslucentTopBar::layoutSubviews() {
    const double W = bounds().width(), H = bounds().height();
    const double S = platform::StatusBar::frame().height();
    const platform::Size L = titleLabel_->bounds().size;
    // With a height of 64, a status bar of 20 and a label 20 high, y is 20 + (64 - 20 - 20) / 2 =
    // 32, putting the centre at 42.
    titleLabel_->setFrame({(W - L.width) / 2, S + (H - S - L.height) / 2, L.width, L.height});
    const double centreY = titleLabel_->center().y;
    if (leftButton_) {
        leftButton_->setFrame({0, 0, kButtonSize, kButtonSize});
        leftButton_->setCenter({kButtonSize / 2, centreY});
    }
    if (rightButton_) {
        const platform::Rect f = rightButton_->frame();
        rightButton_->setFrame({f.x(), f.y(), kButtonSize, kButtonSize});
        // In a bar 320 wide the centre lies at 293, so the button spans 271 to 315.
        rightButton_->setCenter({W - kButtonSize / 2 - kRightButtonInset, centreY});
    }
}
