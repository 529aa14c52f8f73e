/*
 * Measures and lays out a row of an image, a block of labels and an accessory, placed from left to
 * right in the order of a list of element codes. The spacing array holds the gap before each
 * element and one more after the last, so n elements use n + 1 entries. The static height
 * functions and layoutSubviews() take the same amounts off the row width to get the text width,
 * and must be changed together or measured heights stop fitting the text. setUp() creates the
 * image and label views that the other methods rely on.
 */
#include "Classes/cards/VQUImageTitleSubtitleAccessoryViewCardRow.h"

#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"

#include <algorithm>
#include <cmath>

using platform::Rect;
using platform::Size;
using Self = VQUImageTitleSubtitleAccessoryViewCardRow;

namespace {

bool contains(const Self::Order& order, unsigned long code) { return std::find(order.begin(), order.end(), code) != order.end(); }

} // namespace

Self::AttributesPtr Self::classTitleAttributes() {
    // One shared object for all callers; a subclass supplies different attributes by overriding
    // defaultTitleAttributes().
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFontColorClass::font(8, 6), 1, true, 0);
    return attributes;
}

Self::AttributesPtr Self::classSubtitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFontColorClass::font(0, 7), 1, true, 0);
    return attributes;
}

unsigned long Self::horizontalSpacingFromArray(const Spacing& spacing, std::size_t index) {
    // Entries that are missing count as 0, so a spacing array shorter than the order is allowed.
    return index < spacing.size() ? spacing[index] : 0;
}

double Self::rowHeightWithTitleText(const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
                                    const AttributesPtr& titleAttributes, const AttributesPtr& subtitleAttributes,
                                    double rowWidth, Size imageSize, const Spacing& spacing,
                                    VQUTextElementVerticalPadding padding, const platform::View* accessoryView,
                                    const Order& order) {
    // A missing text is measured as an empty one, which keeps title and subtitle in step with
    // their attributes.
    return rowHeightWithTitleSubtitleText({title.value_or(""), subtitle.value_or("")}, {titleAttributes, subtitleAttributes},
                                          rowWidth, imageSize, spacing, padding, accessoryView, order);
}

double Self::rowHeightWithAttributedTitleText(const std::optional<platform::AttributedString>& title,
                                              const std::optional<platform::AttributedString>& subtitle,
                                              const AttributesPtr& titleAttributes, const AttributesPtr& subtitleAttributes,
                                              double rowWidth, Size imageSize, const Spacing& spacing,
                                              VQUTextElementVerticalPadding padding, const platform::View* accessoryView,
                                              const Order& order) {
    return rowHeightWithTitleSubtitleText(
        {title.value_or(platform::AttributedString()), subtitle.value_or(platform::AttributedString())},
        {titleAttributes, subtitleAttributes}, rowWidth, imageSize, spacing, padding, accessoryView, order);
}

double Self::rowHeightWithTitleSubtitleText(const std::vector<TextValue>& texts, const std::vector<AttributesPtr>& attributes,
                                            double rowWidth, Size imageSize, const Spacing& spacing,
                                            VQUTextElementVerticalPadding padding, const platform::View* accessoryView,
                                            const Order& order) {
    // For example, a width of 320, a 50-point image, the order image then labels and spacing {12,
    // 5, 12} leave 320 - 50 - 29 = 241 for the text.
    double textWidth = rowWidth;
    if (contains(order, ElementImage)) textWidth -= imageSize.width;
    // The accessory must already have its final width here. Without one no width is taken off,
    // though the gaps around its place still count.
    if (contains(order, ElementAccessory) && accessoryView) textWidth -= accessoryView->frame().width();
    // The bound is inclusive because the gap after the last element counts too.
    for (std::size_t j = 0; j <= order.size(); ++j) textWidth -= double(horizontalSpacingFromArray(spacing, j));
    VQUSegmentedLabel::Attributes labelAttributes;
    for (const auto& a : attributes)
        if (a) labelAttributes.push_back(a);
    const double h = VQUSegmentedLabel::requiredHeightWithArrayOfLabelAttributes(labelAttributes, texts, textWidth);
    // The padding applies to the text alone, so an image of 60 beats a text of 37.6 with padding 8
    // and 8, which comes to 53. The image height counts even if the order has no image. Going
    // through float lets a height a hair under a whole number, from double arithmetic, round up to
    // it before the floor.
    return std::max(padding.top + padding.bottom + double(std::floor(float(h))), imageSize.height);
}

Self::VQUImageTitleSubtitleAccessoryViewCardRow(std::string reuseIdentifier) : VQUCardRow(std::move(reuseIdentifier)) {}

void Self::setUp() {
    VQUCardRow::setUp();
    // Attributes already in place are kept. The defaults are asked for here and not in the
    // constructor, where a subclass's override would not be reached.
    if (!titleAttributes_) titleAttributes_ = defaultTitleAttributes();
    if (!subtitleAttributes_) subtitleAttributes_ = defaultSubtitleAttributes();
    imageView_ = std::make_shared<VQUTransitionImageView>(bounds());
    imageView_->setImageContentMode(platform::ContentMode::ScaleAspectFit);
    addSubview(imageView_);
    // The order fixes the label indices: title 0, subtitle 1.
    labels_ = VQUSegmentedLabel::create(bounds(), std::make_shared<const VQUSegmentedLabel::Attributes>(
                                                      VQUSegmentedLabel::Attributes{titleAttributes(), subtitleAttributes()}));
    addSubview(labels_);
    titleLabel()->setTextColor(VQUIAppearanceFactory::cardSystemColorListRowTitle());
    subtitleLabel()->setTextColor(VQUIAppearanceFactory::cardSystemColorListRowSubtitle());
    titleLabel()->setLineBreakMode(platform::LineBreakMode::ByTruncatingTail);
    subtitleLabel()->setLineBreakMode(platform::LineBreakMode::ByTruncatingTail);
}

void Self::setTitleAttributes(AttributesPtr attributes) {
    // Pointers are compared, so another object with equal values still causes an update, while a
    // change made inside the held object goes unnoticed here.
    if (attributes == titleAttributes_) return;
    titleAttributes_ = std::move(attributes);
    updateLabelAttributes();
}

void Self::setSubtitleAttributes(AttributesPtr attributes) {
    if (attributes == subtitleAttributes_) return;
    subtitleAttributes_ = std::move(attributes);
    updateLabelAttributes();
}

void Self::setOtherLabelAttributes(std::vector<AttributesPtr> attributes) {
    if (attributes == otherLabelAttributes_) return;
    otherLabelAttributes_ = std::move(attributes);
    updateLabelAttributes();
}

void Self::updateLabelAttributes() {
    // The whole list is rebuilt, with the extra labels from index 2 on. The labels view must
    // exist, so this is for after setUp().
    VQUSegmentedLabel::Attributes all{titleAttributes(), subtitleAttributes()};
    all.insert(all.end(), otherLabelAttributes_.begin(), otherLabelAttributes_.end());
    labels_->setLabelAttributes(std::make_shared<const VQUSegmentedLabel::Attributes>(std::move(all)));
    setNeedsLayout();
}

std::shared_ptr<platform::Label> Self::otherLabelAtIndex(std::size_t index) const {
    // Skips title and subtitle: index 0 is label 2. An index past the extra labels gives null.
    return index < otherLabelAttributes_.size() ? labels_->labelAtIndex(index + 2) : nullptr;
}

void Self::setAccessoryView(platform::ViewPtr view) {
    if (view == accessoryView_) return;
    // The old view has to leave the row before its pointer is replaced, or it would stay on
    // screen. Passing null just removes it.
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void Self::setImageViewSize(Size size) {
    if (size == imageViewSize_) return;
    imageViewSize_ = size;
    setNeedsLayout();
}

void Self::setCardRowElementsOrder(Order order) {
    // Compared before the move, since the argument's contents are gone afterwards.
    const bool same = order == cardRowElementsOrder_;
    cardRowElementsOrder_ = std::move(order);
    if (!same) setNeedsLayout();
}

void Self::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    const double W = bounds().width(), H = bounds().height();
    const Order& order = cardRowElementsOrder();
    const std::size_t n = order.size();
    const bool imagePresent = contains(order, ElementImage);
    const bool labelsPresent = contains(order, ElementLabels);
    const bool accessoryPresent = contains(order, ElementAccessory) && accessoryView_;
    // The last entry of the array, which equals the gap at index n when the array has n + 1
    // entries.
    const unsigned long lastSpacing = horizontalSpacingAtIndex(horizontalSpacing_.empty() ? 0 : horizontalSpacing_.size() - 1);

    double x = 0;
    for (std::size_t i = 0; i < n; ++i) {
        x += double(horizontalSpacingAtIndex(i));
        // The last element is placed from the right edge, but a lone element stays at its left
        // gap.
        const bool lastOfSeveral = i != 0 && i == n - 1;
        switch (order[i]) {
        case ElementImage:
            // With width 320, labels then a 50-point image and spacing {12, 5, 12}, x is 320 - 12
            // - 50 = 258. The labels run from 12 to 253, so the gap of 5 is kept.
            if (lastOfSeveral) x = W - double(lastSpacing) - imageViewSize_.width;
            // Centred and rounded down to a whole point: a 50-point image in a row of 83 starts at
            // 16, not 16.5.
            imageView_->setFrame(
                {x, double(std::floor(float((H - imageViewSize_.height) * 0.5))), imageViewSize_.width, imageViewSize_.height});
            x += imageViewSize_.width;
            break;
        case ElementLabels: {
            // The same sum as in rowHeightWithTitleSubtitleText(), including the inclusive bound
            // below.
            double textWidth =
                W - (imagePresent ? imageViewSize_.width : 0) - (accessoryPresent ? accessoryView_->frame().width() : 0);
            for (std::size_t j = 0; j <= n; ++j) textWidth -= double(horizontalSpacingAtIndex(j));
            if (lastOfSeveral) x = W - textWidth - double(horizontalSpacingAtIndex(n));
            const auto padding = textElementVerticalPadding_;
            labels_->setFrame({x, padding.top, textWidth, H - padding.top - padding.bottom});
            x += textWidth;
            break;
        }
        case ElementAccessory:
            if (accessoryView_) {
                // The accessory keeps its own size; only its position is set.
                const Size size = accessoryView_->frame().size;
                if (lastOfSeveral) x = W - size.width - double(lastSpacing);
                accessoryView_->setFrame({x, double(std::floor(float((H - size.height) * 0.5))), size.width, size.height});
            }
            break;
        default: break;
        }
    }
    // Elements left out of the order got no new frame above, so they are hidden rather than shown
    // at an old place.
    imageView_->setHidden(!imagePresent);
    labels_->setHidden(!labelsPresent);
    if (accessoryView_) accessoryView_->setHidden(!accessoryPresent);
}

void Self::dimImage(bool dimmed, bool animated) {
    // The animation block holds the image view itself, not the row, so it does not depend on the
    // row staying alive.
    auto image = imageView_;
    platform::View::animateWithDuration(animated ? 0.3 : 0, [image, dimmed] { image->setAlpha(dimmed ? 0.4 : 1.0); });
}

void Self::setRowSelected(bool selected, bool animated) {
    VQUCardRow::setRowSelected(selected, animated);
    // Selection and highlight drive the same alpha, so whichever call comes last decides how the
    // image looks.
    dimImage(selected, animated);
}

void Self::setRowHighlighted(bool highlighted, bool animated) {
    VQUCardRow::setRowHighlighted(highlighted, animated);
    dimImage(highlighted, animated);
}
