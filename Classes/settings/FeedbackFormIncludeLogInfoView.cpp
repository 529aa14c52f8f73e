/*
 * Builds one button that covers both an image and a label, so a tap on either flips a single flag.
 * The constructor creates the children, and they are added later, on the first move to a superview
 * or the first layout pass. A tap changes the flag, swaps the image to match, then reports the new
 * value to a weakly held delegate.
 */
#include "Classes/settings/FeedbackFormIncludeLogInfoView.h"

#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

FeedbackFormIncludeLogInfoView::FeedbackFormIncludeLogInfoView(platform::Rect frame) : View(frame) {
    includeLogLabel_ = std::make_shared<platform::Label>();
    includeLogLabel_->setText(VQULocalizedString::localizedStringForKey("feedbackFormIncludeLog"));
    includeLogLabel_->setFont(platform::Font::fontWithName("HelveticaNeue", 14));
    includeLogLabel_->setTextColor(appearanceColorCache()->colorWithRGBAHex("F2F2F2"));
    checkMarkImageView_ = std::make_shared<platform::ImageView>(platform::Image::imageNamed("ic_btn_connect_check_small"));
    includeLogButton_ = platform::Button::buttonWithType(platform::ButtonType::System);
    includeLogButton_->addTarget(
        this, [this](platform::Control&) { includeLogButtonTapped(); }, platform::ControlEventTouchUpInside);
}

void FeedbackFormIncludeLogInfoView::attachChildren() {
    if (attached_) return;
    attached_ = true;
    addSubview(checkMarkImageView_);
    addSubview(includeLogLabel_);
    // Added last so that it lies over the image and the label and gets their taps.
    addSubview(includeLogButton_);
}

void FeedbackFormIncludeLogInfoView::includeLogButtonTapped() {
    checkDeviveLog_ = !checkDeviveLog_;
    checkMarkImageView_->setImage(
        platform::Image::imageNamed(checkDeviveLog_ ? "ic_btn_connect_check_small" : "ic_btn_connect_uncheck_small"));
    if (auto d = delegate_.lock()) d->includeLogInfoTappedWithIncludeLogInfoView(*this, checkDeviveLog_);
}

void FeedbackFormIncludeLogInfoView::layoutSubviews() {
    attachChildren();
    const platform::Size mark = checkMarkImageView_->sizeThatFits({});
    const platform::Size label = includeLogLabel_->sizeThatFits({bounds().width(), bounds().height()});
    // In a width of 320 with a 20-point mark and a 100-point label, guideWidth is 128 and guideX
    // is 160 - 16 - 64 = 80; the label then starts at 108 and is 100 wide.
    const double guideWidth = std::min(bounds().width(), mark.width + 8 + label.width);
    const double guideX = bounds().width() / 2 - 16 - guideWidth / 2, midY = bounds().height() / 2;
    checkMarkImageView_->setFrame({guideX, std::floor(midY - mark.height / 2), mark.width, mark.height});
    const double labelX = guideX + mark.width + 8;
    includeLogLabel_->setFrame({labelX, std::floor(midY - label.height / 2), guideX + guideWidth - labelX, label.height});
    includeLogButton_->setFrame({guideX, 0, guideWidth, bounds().height()});
}
