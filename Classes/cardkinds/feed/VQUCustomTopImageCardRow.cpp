/*
 * Draws a feed row with a picture strip across the top and two single-line texts under it. setUp
 * builds the picture and the labels, and the accessors and setters rely on it having run.
 * layoutSubviews then gives the picture a fixed height and the labels what is left, less in fit
 * mode. The dimming helper is static because the right-image row uses it too.
 */
#include "Classes/cardkinds/feed/VQUCustomTopImageCardRow.h"

#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUSegmentedLabel.h"
#include "platform/ui/Label.h"

// Built on the first call and shared from then on, so code that measures a row and the row itself
// can use the same font and line limit.
VQUSegmentedLabelAttributesPtr VQUCustomTopImageCardRow::classTitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontCardSmallTitle(), 1, true, 0);
    return attributes;
}

VQUSegmentedLabelAttributesPtr VQUCustomTopImageCardRow::classSubtitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontCardSubtitle(), 1, true, 6);
    return attributes;
}

void VQUCustomTopImageCardRow::setUp() {
    VQUCardRow::setUp();
    imageView_ = std::make_shared<VQUTransitionImageView>(bounds());
    imageView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    imageView_->setImageContentMode(platform::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    addSubview(imageView_);
    // The order fixes the indexes: title 0 and subtitle 1, as the two label accessors expect.
    labels_ = VQUSegmentedLabel::create(bounds(),
                                        std::make_shared<const VQUSegmentedLabel::Attributes>(
                                            VQUSegmentedLabel::Attributes{classTitleAttributes(), classSubtitleAttributes()}));
    titleLabel()->setTextColor(VQUIAppearanceFactory::cardSystemColorCardSmallTitle());
    subtitleLabel()->setTextColor(VQUIAppearanceFactory::cardSystemColorCardSubtitle());
    titleLabel()->setLineBreakMode(platform::LineBreakMode::ByTruncatingTail);
    subtitleLabel()->setLineBreakMode(platform::LineBreakMode::ByTruncatingTail);
    addSubview(labels_);
}

std::shared_ptr<platform::Label> VQUCustomTopImageCardRow::titleLabel() const { return labels_->labelAtIndex(0); }
std::shared_ptr<platform::Label> VQUCustomTopImageCardRow::subtitleLabel() const { return labels_->labelAtIndex(1); }

void VQUCustomTopImageCardRow::setImageURL(const std::optional<std::string>& url) {
    imageView_->setImageURL(url, static_cast<long>(bounds().width()));
}

void VQUCustomTopImageCardRow::setImageContentModeToFit(bool fit) {
    imageView_->setImageContentMode(fit ? platform::ContentMode::ScaleAspectFit : platform::ContentMode::ScaleAspectFill);
    // Layout reads this flag, so the labels' height follows at the next layout pass.
    fitMode_ = fit;
}

void VQUCustomTopImageCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    const auto b = bounds();
    imageView_->setFrame({b.x(), b.y(), b.width(), 100});
    // The labels start where the picture ends, 12 points in from both sides. A row 160 high leaves
    // them 60 points in fill mode and 40 in fit mode.
    labels_->setFrame({12, 100, b.width() - 24, b.height() - (fitMode_ ? 120 : 100)});
}

void VQUCustomTopImageCardRow::dimPicture(const std::shared_ptr<platform::View>& picture, bool dimmed, bool animated) {
    // The block holds its own reference to the picture, so the view lives until the change has
    // run. Without animation the duration is 0.
    platform::View::animateWithDuration(animated ? 0.3 : 0, [picture, dimmed] { picture->setAlpha(dimmed ? 0.4 : 1.0); });
}

void VQUCustomTopImageCardRow::setRowSelected(bool selected, bool animated) {
    VQUCardRow::setRowSelected(selected, animated);
    dimPicture(imageView_, selected, animated);
}

void VQUCustomTopImageCardRow::setRowHighlighted(bool highlighted, bool animated) {
    VQUCardRow::setRowHighlighted(highlighted, animated);
    dimPicture(imageView_, highlighted, animated);
}
