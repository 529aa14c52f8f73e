/*
 * Draws a feed row with three stacked texts beside a square picture, and works out the height such
 * a row needs before one exists. The static height calculation and the live layout share the same
 * label attributes and top inset, so a change to one side's margins must be made on the other.
 * setUp creates the labels and the picture, which the accessors and setters then use without a
 * null test. layoutSubviews places both from the current bounds. Selection and highlighting dim
 * the picture through the helper of the top-image row.
 */
#include "Classes/cardkinds/feed/VQUCustomRightImageCardRow.h"

#include "Classes/cardkinds/feed/VQUCustomTopImageCardRow.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/UIFont+VQFAdditions.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUSegmentedLabel.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

// Measuring and drawing read this one list, built on the first call. The subtitle entry appears
// twice because the content label takes the same font and limits.
const std::shared_ptr<const std::vector<VQUSegmentedLabelAttributesPtr>>& VQUCustomRightImageCardRow::classLabelAttributes() {
    static const auto attributes = [] {
        const auto subtitle =
            std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontCardSubtitle(), 4, true, 6);
        return std::make_shared<const std::vector<VQUSegmentedLabelAttributesPtr>>(std::vector<VQUSegmentedLabelAttributesPtr>{
            std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontCardTitle(), 2, true, 0), subtitle,
            subtitle});
    }();
    return attributes;
}

// Takes the whole points of the title font's gap off a 12-point margin: a gap of 3.6 gives 12 - 3
// = 9.
double VQUCustomRightImageCardRow::topInset() {
    const auto gap = static_cast<float>(vqf_gapBetweenTopOfCapAndAscender(*VQUIAppearanceFactory::cardSystemFontCardTitle()));
    return 12 - std::floor(gap);
}

double VQUCustomRightImageCardRow::rowHeightWithContentTitle(const std::optional<std::string>& title,
                                                             const std::optional<std::string>& subtitle,
                                                             const std::optional<std::string>& content, double rowWidth) {
    // A missing text becomes an empty string, so the list keeps three entries in step with the
    // three attributes.
    const std::vector<VQUSegmentedLabel::TextValue> texts{title.value_or(""), subtitle.value_or(""), content.value_or("")};
    // 124 is the two 12-point side insets plus the 100-point picture, the same width
    // layoutSubviews leaves: a 320-point row measures its texts at 196.
    const double labels =
        VQUSegmentedLabel::requiredHeightWithArrayOfLabelAttributes(*classLabelAttributes(), texts, rowWidth - 124);
    // 6 is the bottom inset set in setUp. With a top inset of 9, labels 70 high need 85 and the
    // picture's 100 wins; labels 100 high give 115.
    return std::max(kImageSide, topInset() + 6 + labels);
}

void VQUCustomRightImageCardRow::setUp() {
    VQUCardRow::setUp();
    // The labels must exist before the colours are set, as the three label accessors read labels_.
    // The bounds are a starting frame that layoutSubviews replaces.
    labels_ = VQUSegmentedLabel::create(bounds(), classLabelAttributes(), 0);
    addSubview(labels_);
    titleLabel()->setTextColor(VQUIAppearanceFactory::cardSystemColorCardTitle());
    subtitleLabel()->setTextColor(VQUIAppearanceFactory::cardSystemColorCardSubtitle());
    contentLabel()->setTextColor(VQUIAppearanceFactory::cardSystemColorCardSubtitle());
    imageView_ = std::make_shared<VQUTransitionImageView>(bounds());
    imageView_->setImageContentMode(platform::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    addSubview(imageView_);
    labelInsets_ = {topInset(), 12, 6, 12};
}

std::shared_ptr<platform::Label> VQUCustomRightImageCardRow::titleLabel() const { return labels_->labelAtIndex(0); }
std::shared_ptr<platform::Label> VQUCustomRightImageCardRow::subtitleLabel() const { return labels_->labelAtIndex(1); }
std::shared_ptr<platform::Label> VQUCustomRightImageCardRow::contentLabel() const { return labels_->labelAtIndex(2); }

void VQUCustomRightImageCardRow::setImageURL(const std::optional<std::string>& url) {
    imageView_->setImageURL(url, static_cast<long>(bounds().width()));
}

// The picture is always 100 points wide, so the asked corners are kept whatever the row's width.
void VQUCustomRightImageCardRow::setImageRoundedCorners(std::int32_t corners) {
    if (corners == imageRoundedCorners_) return;
    imageRoundedCorners_ = corners;
    applyCornerMask();
}

void VQUCustomRightImageCardRow::applyCornerMask() {
    // Only the low four bits choose corners: 10 (2 + 8) rounds the two right ones, while 0 or 16
    // removes the mask.
    if (imageRoundedCorners_ & 0xF)
        imageView_->maskRoundCorners(static_cast<unsigned>(imageRoundedCorners_ & 0xF), 2);
    else
        imageView_->removeRoundedCornerMask();
}

void VQUCustomRightImageCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    const auto b = bounds();
    labels_->setFrame({labelInsets_.left, labelInsets_.top, b.width() - labelInsets_.left - labelInsets_.right - kImageSide,
                       b.height() - labelInsets_.top - labelInsets_.bottom});
    // Rounding down keeps the picture on a whole point: in a row 131 high, 15.5 becomes 15.
    const platform::Rect image{b.width() - kImageSide, std::floor(static_cast<float>((b.height() - kImageSide) * 0.5f)),
                               kImageSide, kImageSide};
    const auto old = imageView_->frame();
    // An unchanged frame leaves the picture and its mask alone. After a change the mask is applied
    // again, once the new frame is in place.
    if (image.origin != old.origin || image.size != old.size) {
        imageView_->setFrame(image);
        applyCornerMask();
    }
}

void VQUCustomRightImageCardRow::setRowSelected(bool selected, bool animated) {
    VQUCardRow::setRowSelected(selected, animated);
    // Selection and highlighting drive the same alpha, so the latest call decides how the picture
    // looks.
    VQUCustomTopImageCardRow::dimPicture(imageView_, selected, animated);
}

void VQUCustomRightImageCardRow::setRowHighlighted(bool highlighted, bool animated) {
    VQUCardRow::setRowHighlighted(highlighted, animated);
    VQUCustomTopImageCardRow::dimPicture(imageView_, highlighted, animated);
}
