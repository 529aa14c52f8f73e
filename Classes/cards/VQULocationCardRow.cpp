/*
 * Builds a card row from subviews and stacks them by hand. setUp makes the subviews, the setters
 * pass texts straight to the labels and ask for layout, and layoutSubviews measures the labels
 * anew, so no height is cached. setUp must run before the text functions or a layout, as these use
 * the pointers without a check. Selection and highlight both feed one dimming state of the
 * picture.
 */
#include "Classes/cards/VQULocationCardRow.h"

#include "Classes/cards/VQUCardRow+ImageDimming.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kLocationMargin = 12;
constexpr double kLocationImageSide = 100;

std::shared_ptr<platform::Label> locationRowLabel(long sizeClass, platform::ColorPtr color) {
    auto label = std::make_shared<platform::Label>();
    label->setBackgroundColor(platform::Color::clearColor());
    label->setFont(VQUIAppearanceFontColorClass::font(0, sizeClass));
    label->setTextColor(std::move(color));
    return label;
}

} // namespace

void VQULocationCardRow::setUp() {
    VQUCardRow::setUp();
    imageView_ = std::make_shared<VQUTransitionImageView>();
    imageView_->setImage(platform::Image::imageNamed("location-row-image"));
    addSubview(imageView_);
    songNameLabel_ = locationRowLabel(1, VQUIAppearanceFontColorClass::color(10));
    artistNameLabel_ = locationRowLabel(1, VQUIAppearanceFontColorClass::color(10));
    messageLabel_ = locationRowLabel(0, VQUIAppearanceFontColorClass::color(10));
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setPreferredMaxLayoutWidth(kMessagePreferredMaxLayoutWidth);
    locationLabel_ = locationRowLabel(1, VQUIAppearanceFactory::cardSystemColorLocationName());
    for (const auto& label : {songNameLabel_, artistNameLabel_, messageLabel_, locationLabel_}) addSubview(label);
    activityIndicator_ = VQUActivityIndicatorView::activityIndicatorWithStyle(1, nullptr);
    // The fallback keeps activityIndicator_ non-null, which layoutSubviews needs when it reads the
    // frame.
    if (!activityIndicator_) activityIndicator_ = std::make_shared<VQUActivityIndicatorView>();
    addSubview(activityIndicator_);
}

std::string VQULocationCardRow::title() const { return songNameLabel_->text(); }
void VQULocationCardRow::setTitle(const std::string& title) {
    songNameLabel_->setText(title);
    setNeedsLayout();
}
std::string VQULocationCardRow::subtitle() const { return artistNameLabel_->text(); }
void VQULocationCardRow::setSubtitle(const std::string& subtitle) {
    artistNameLabel_->setText(subtitle);
    setNeedsLayout();
}
platform::AttributedString VQULocationCardRow::messageString() const { return messageLabel_->attributedText(); }
void VQULocationCardRow::setMessageString(platform::AttributedString message) {
    messageLabel_->setAttributedText(std::move(message));
    setNeedsLayout();
}
std::string VQULocationCardRow::locationString() const { return locationLabel_->text(); }
void VQULocationCardRow::setLocationString(const std::string& location) {
    locationLabel_->setText(location);
    setNeedsLayout();
}

// The picture at the top right; the texts chain down the left up to 12 points before it.
void VQULocationCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    // In a 320-point row imageX is 320 - 12 - 100 = 208 and the text width 208 - 24 = 184, so the
    // texts end at 196.
    const double imageX = bounds().width() - kLocationMargin - kLocationImageSide;
    imageView_->setFrame({imageX, kLocationMargin, kLocationImageSide, kLocationImageSide});
    // A row narrower than 136 points would give a negative width; it stops at 0.
    const double width = std::max(0.0, imageX - 2 * kLocationMargin);
    double y = kLocationMargin;
    // Each call moves y on by the gap and the label's height, so the order of the calls is the
    // order on screen.
    const auto place = [&](const std::shared_ptr<platform::Label>& label, double gap) {
        y += gap;
        const double height = label->sizeThatFits({width, 0}).height;
        label->setFrame({kLocationMargin, y, width, height});
        y += height;
    };
    place(songNameLabel_, 0);
    place(artistNameLabel_, 2);
    place(messageLabel_, 27);
    // Kept before the location label moves y on: the indicator hangs 3 points below the message,
    // in the same spot as the location label, which starts 2 points below it.
    const double messageBottom = y;
    place(locationLabel_, 2);
    // Only the position changes; the indicator keeps the size it already has.
    const platform::Rect indicator = activityIndicator_->frame();
    activityIndicator_->setFrame({kLocationMargin, messageBottom + 3, indicator.width(), indicator.height()});
}

void VQULocationCardRow::setRowSelected(bool selected, bool animated) {
    VQUCardRow::setRowSelected(selected, animated);
    // Both states are asked after the base call, so deselecting a row that is still highlighted
    // leaves the picture dimmed.
    vqu_dimRowImage(imageView_, isRowSelected() || isRowHighlighted(), animated);
}

void VQULocationCardRow::setRowHighlighted(bool highlighted, bool animated) {
    VQUCardRow::setRowHighlighted(highlighted, animated);
    vqu_dimRowImage(imageView_, isRowSelected() || isRowHighlighted(), animated);
}
