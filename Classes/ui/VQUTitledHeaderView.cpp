/*
 * Builds a header from a button and a title label and fits the title to the space left over. The
 * constructor wires the button's tap to leftButtonAction, which forwards it to the delegate.
 * Frames, alignment and the title's colours are all set in layoutSubviews, so changing the text
 * only stores it and requests a layout.
 */
#include "Classes/ui/VQUTitledHeaderView.h"

#include "platform/ui/Image.h"
#include "platform/ui/TextLayout.h"

std::shared_ptr<VQUTitledHeaderView> VQUTitledHeaderView::initWithFrame(platform::Rect frame) {
    return std::make_shared<VQUTitledHeaderView>(frame);
}

VQUTitledHeaderView::VQUTitledHeaderView(platform::Rect frame)
    : View(frame), leftButtonView_(std::make_shared<platform::Button>()), titleTextView_(std::make_shared<platform::Label>()) {
    leftButtonView_->addTarget(
        this, [this](platform::Control&) { leftButtonAction(); }, platform::ControlEventTouchUpInside);
    leftButtonView_->setAutoresizingMask(platform::AutoresizingFlexibleLeftMargin | platform::AutoresizingFlexibleTopMargin |
                                         platform::AutoresizingFlexibleBottomMargin);
    leftButtonView_->setBackgroundImage(platform::Image::imageNamed("button-header-margin"), platform::ControlStateNormal);
    leftButtonView_->setTitleColor(platform::Color::whiteColor(), platform::ControlStateNormal);
    leftButtonView_->titleLabel()->setFont(platform::Font::boldSystemFontOfSize(12));
    titleTextView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    titleTextView_->setFont(platform::Font::systemFontOfSize(20));
    addSubview(leftButtonView_);
    addSubview(titleTextView_);
}

void VQUTitledHeaderView::setTitleText(std::string text) {
    titleTextView_->setText(std::move(text));
    setNeedsLayout();
}

void VQUTitledHeaderView::leftButtonAction() {
    // Locking keeps the delegate alive during the call; with no delegate the tap does nothing.
    if (auto delegate = delegate_.lock()) delegate->titledHeaderViewDidSelectLeftButton(*this);
}

void VQUTitledHeaderView::layoutSubviews() {
    const platform::Rect r = bounds();
    const auto background = leftButtonView_->backgroundImageForState(platform::ControlStateNormal);
    // The button's width comes from its background image; without an image it is zero and the
    // title moves left.
    const double b = background ? background->size().width : 0;
    const double t =
        titleText().empty() ? 0 : platform::TextLayout::measure(titleText(), titleTextView_->font(), 0, 1).size.width;
    leftButtonView_->setFrame({r.x(), r.y(), b, r.height()});
    // Reserves the button's width and a margin on both sides, so the centred title sits in the
    // middle of the whole header. With width 320 and a 50-point image, c is 208 and the title
    // spans 56 to 264.
    const double c = r.width() - 2 * b - 2 * kTitleMargin;
    // A title exactly as wide as c already takes the other branch.
    if (t < c) {
        titleTextView_->setFrame({r.x() + kTitleMargin + b, r.y(), c, r.height()});
        titleTextView_->setTextAlignment(platform::TextAlignment::Center);
    } else {
        // Gives up the space kept free on the right: in the same example the title runs from 56 to
        // the header's edge at 320.
        titleTextView_->setFrame({r.x() + kTitleMargin + b, r.y(), r.width() - kTitleMargin - b, r.height()});
        titleTextView_->setTextAlignment(platform::TextAlignment::Left);
    }
    // Colours are copied to the label here, so values set directly on the label are overwritten at
    // each layout.
    titleTextView_->setTextColor(titleTextColor_);
    titleTextView_->setBackgroundColor(labelBackgroundColor_);
}
