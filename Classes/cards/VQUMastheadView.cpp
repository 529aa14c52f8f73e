/*
 * Stacks a spinner, a picture and a button over one another, and passes touches on the button to
 * the delegate as taps. The stacking order carries the behaviour: the button is added last so it
 * lies over the picture and takes the touch, while showing the spinner lifts it above both. Setup
 * runs after the view is in a shared pointer, because the tap handler needs a weak reference to
 * it.
 */
#include "Classes/cards/VQUMastheadView.h"

#include "Classes/ui/VQUActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"

#include <cmath>

namespace {
// The large white spinner.
constexpr long kLargeSpinnerStyle = 0;
} // namespace

std::shared_ptr<VQUMastheadView> VQUMastheadView::initWithFrame(platform::Rect frame) {
    auto view = std::make_shared<VQUMastheadView>(frame);
    view->setUp();
    return view;
}

void VQUMastheadView::setUp() {
    setBackgroundColor(platform::Color::clearColor());
    const auto b = bounds();
    activityIndicator_ = VQUActivityIndicatorView::activityIndicatorWithStyle(kLargeSpinnerStyle, platform::Color::whiteColor());
    if (activityIndicator_) {
        // Centres the spinner on whole points: a 37 point spinner in a 320 point width starts at
        // 141, not 141.5. The four flexible margins keep it centred when the view resizes.
        const auto size = activityIndicator_->frame().size;
        activityIndicator_->setFrame({std::floor(static_cast<float>((b.width() - size.width) / 2)),
                                      std::floor(static_cast<float>((b.height() - size.height) / 2)), size.width, size.height});
        activityIndicator_->setAutoresizingMask(
            platform::AutoresizingFlexibleLeftMargin | platform::AutoresizingFlexibleRightMargin |
            platform::AutoresizingFlexibleTopMargin | platform::AutoresizingFlexibleBottomMargin);
        activityIndicator_->setHidden(true);
        addSubview(activityIndicator_);
    }
    imageView_ = std::make_shared<platform::ImageView>(platform::Rect{0, 0, b.width(), b.height()});
    imageView_->setAutoresizingMask(platform::AutoresizingFlexibleLeftMargin | platform::AutoresizingFlexibleRightMargin |
                                    platform::AutoresizingFlexibleHeight);
    addSubview(imageView_);
    button_ = platform::Button::buttonWithType(platform::ButtonType::Custom);
    button_->setFrame(imageView_->frame());
    // The view owns the button and the button its handler, so a strong reference here would keep
    // the view alive for ever.
    std::weak_ptr<platform::View> weak = weak_from_this();
    button_->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto self = std::static_pointer_cast<VQUMastheadView>(weak.lock())) self->buttonDidTap();
        },
        platform::ControlEventTouchUpInside);
    addSubview(button_);
}

void VQUMastheadView::showActivityIndicator() {
    if (!activityIndicator_) return;
    activityIndicator_->setHidden(false);
    bringSubviewToFront(activityIndicator_);
    activityIndicator_->startAnimating();
}

void VQUMastheadView::hideActivityIndicator() {
    if (!activityIndicator_) return;
    activityIndicator_->stopAnimating();
    activityIndicator_->setHidden(true);
}

void VQUMastheadView::buttonDidTap() {
    if (auto delegate = delegate_.lock()) delegate->mastHeadViewDidTap(*this);
}
