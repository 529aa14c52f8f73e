/*
 * Shows a centred title with a triangle to its right, and lays a button over the whole view to
 * take the taps. Just the triangle for the current state is a subview, and setSelected() swaps it
 * for the other. A change to the title's text or font comes in through label handlers and asks for
 * a new layout.
 */
#include "Classes/mapscreens/VQUMapKindChooserButton.h"

#include "Classes/ui/VQUTableViewCellSelectionIndicatorView.h"
#include "platform/ui/Label.h"

#include <cmath>

std::shared_ptr<VQUMapKindChooserButton> VQUMapKindChooserButton::make(platform::Rect frame) {
    auto button = std::make_shared<VQUMapKindChooserButton>(frame);
    button->addSubview(button->textButton_);
    button->addSubview(button->actionButton_);
    // Comes last because it inserts the first triangle below actionButton_, which must already be
    // a subview.
    button->setSelected(false);
    return button;
}

VQUMapKindChooserButton::VQUMapKindChooserButton(platform::Rect frame) : platform::View(frame) {
    textButton_ = std::make_shared<platform::Button>(platform::Rect{}, platform::ButtonType::Custom);
    textButton_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    textButton_->titleLabel()->setMinimumScaleFactor(0.5);
    // The owner sets the title and its font on the text button; either change needs a new layout.
    const auto relayout = [this] {
        // Handlers that fire while layoutSubviews() runs are ignored, so a layout does not ask for
        // another one.
        if (!layingOut_) setNeedsLayout();
    };
    textButton_->titleLabel()->setTextDidChangeHandler(relayout);
    textButton_->titleLabel()->setFontDidChangeHandler(relayout);
    upTriangle_ = std::make_shared<VQUTableViewCellSelectionIndicatorView>(VQUTableViewCellSelectionIndicatorView::TriangleUp);
    downTriangle_ =
        std::make_shared<VQUTableViewCellSelectionIndicatorView>(VQUTableViewCellSelectionIndicatorView::TriangleDown);
    actionButton_ = std::make_shared<platform::Button>(bounds(), platform::ButtonType::Custom);
    actionButton_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
}

// The handlers hold a bare `this`, and whoever took textButton() may keep the label longer than
// this view lives, so they are cleared here.
VQUMapKindChooserButton::~VQUMapKindChooserButton() {
    textButton_->titleLabel()->setTextDidChangeHandler({});
    textButton_->titleLabel()->setFontDidChangeHandler({});
}

void VQUMapKindChooserButton::setSelected(bool selected) {
    // currentIndicator() picks by selected_, so the old triangle has to leave before the flag
    // changes.
    currentIndicator()->removeFromSuperview();
    selected_ = selected;
    insertSubviewBelow(currentIndicator(), actionButton_);
    setNeedsLayout();
}

void VQUMapKindChooserButton::setIndicatorTintColor(platform::ColorPtr color) {
    setTintColor(color);
    upTriangle_->setIndicatorTintColor(color);
    downTriangle_->setIndicatorTintColor(std::move(color));
}

void VQUMapKindChooserButton::layoutSubviews() {
    layingOut_ = true;
    platform::View::layoutSubviews();
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    const auto& indicator = currentIndicator();
    const platform::Size indicatorSize = indicator->frame().size;
    double t = textButton_->sizeThatFits({w, h}).width;
    // A title too wide shrinks so that the triangle stays inside.
    if (w < t + kIndicatorGap + indicatorSize.width) t = w - kIndicatorGap - indicatorSize.width;
    // Just the title is centred. With a width of 200, a title of 100 and a triangle 10 wide, the
    // title starts at 50 and the triangle at 50 + 100 + 2 = 152.
    textButton_->setFrame({std::floor((w - t) * 0.5), 0, t, h});
    double x = textButton_->frame().origin.x + t + kIndicatorGap;
    // A long title can still push the triangle over the edge. With a width of 100 and a triangle
    // 10 wide, the title is cut to 88 and starts at 6, so the triangle would start at 96 and is
    // pulled back to 90.
    if (w < x + indicatorSize.width) x = w - indicatorSize.width;
    indicator->setFrame({x, std::floor((h - indicatorSize.height) * 0.5), indicatorSize.width, indicatorSize.height});
    layingOut_ = false;
}
