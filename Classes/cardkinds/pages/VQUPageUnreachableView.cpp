/*
 * Builds the title, message and retry button once in the constructor, then places them as one
 * vertical group in layoutSubviews(). Nothing here handles a tap; the button is only created,
 * styled and added. Positions are worked out again from the current bounds on each layout pass, so
 * the constructor sets no frames on the labels or the button.
 */
#include "Classes/cardkinds/pages/VQUPageUnreachableView.h"

#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"

#include <algorithm>
#include <cmath>

namespace {

// Taken off both sides, so the labels get the view's width less 64.
constexpr double kSideInset = 32;
constexpr double kTitleToMessage = 8;
constexpr double kMessageToButton = 24;
constexpr double kButtonMinimumWidth = 140;

} // namespace

VQUPageUnreachableView::VQUPageUnreachableView(const platform::Rect& frame) : platform::View(frame) {
    // Both dimensions follow the superview when it resizes.
    setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    title_ = std::make_shared<platform::Label>();
    title_->setFont(VQUIAppearanceFactory::cardSystemFontCardTitle());
    title_->setTextColor(VQUIAppearanceFactory::cardSystemColorPageTitle());
    title_->setTextAlignment(platform::TextAlignment::Center);
    title_->setNumberOfLines(2);
    title_->setText(VQULocalizedString::accountErrorNetworkErrorTitleStringKey());
    addSubview(title_);
    message_ = std::make_shared<platform::Label>();
    message_->setFont(VQUIAppearanceFactory::cardSystemFontCardFeedSubtitle());
    message_->setTextColor(VQUIAppearanceFactory::cardSystemColorPageSubtitle());
    message_->setTextAlignment(platform::TextAlignment::Center);
    message_->setNumberOfLines(3);
    message_->setText(VQULocalizedString::localizedStringForKey("searchFailureCouldNotConnectAlertMessageStringKey"));
    addSubview(message_);
    retry_ = std::make_shared<VQUCapsuleStyleButton>();
    retry_->setAdditionalHorizontalPadding(24);
    retry_->setBackgroundColor(VQUIAppearanceFactory::globalTintColor());
    retry_->titleLabel()->setFont(platform::Font::boldSystemFontOfSize(17));
    retry_->setTitleColor(platform::Color::whiteColor(), platform::ControlStateNormal);
    retry_->setTitle(VQULocalizedString::localizedStringForKey("generalRetryButtonTitleStringKey"), platform::ControlStateNormal);
    addSubview(retry_);
}

void VQUPageUnreachableView::layoutSubviews() {
    sequence_.checkCalledOnValidSequence();
    platform::View::layoutSubviews();
    const platform::Rect area = bounds();
    // Clamped because a view narrower than 64 would otherwise give the labels a negative width.
    const double width = std::max(0.0, area.width() - 2 * kSideInset);
    // All heights are measured before anything is placed, since the group's top depends on their
    // sum. Rounding up keeps a fractional text height from being cut off.
    const double titleHeight = std::ceil(title_->sizeThatFits({width, 0}).height);
    const double messageHeight = std::ceil(message_->sizeThatFits({width, 0}).height);
    const platform::Size button = retry_->intrinsicContentSize();
    const double buttonWidth = std::max(kButtonMinimumWidth, button.width);
    // With heights of 25, 40 and 50 the total is 25 + 8 + 40 + 24 + 50 = 147. In a view 600 high
    // the title then starts at floor(453 * 0.4) = 181, the message at 214 and the button at 278. A
    // group taller than the view starts at 0 and runs past the bottom.
    const double total = titleHeight + kTitleToMessage + messageHeight + kMessageToButton + button.height;
    // The group sits a little above the middle, where the eye looks first.
    double y = std::floor(std::max(0.0, (area.height() - total) * 0.4));
    title_->setFrame({kSideInset, y, width, titleHeight});
    y += titleHeight + kTitleToMessage;
    message_->setFrame({kSideInset, y, width, messageHeight});
    y += messageHeight + kMessageToButton;
    retry_->setFrame({std::floor((area.width() - buttonWidth) / 2), y, buttonWidth, button.height});
}
