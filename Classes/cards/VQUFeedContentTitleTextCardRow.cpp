/*
 * Adapts the title and subtitle row to a feed card's footer by giving it its own label attributes,
 * spacing and colours. Set-up and reuse both run the base row's step first and then adjust the
 * result. The two content setters write into labels that the base row provides, setting colour and
 * text together.
 */
#include "Classes/cards/VQUFeedContentTitleTextCardRow.h"

#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/ui/Label.h"

VQUFeedContentTitleTextCardRow::AttributesPtr VQUFeedContentTitleTextCardRow::classTitleAttributes() {
    // Built at the first call and then shared by every caller, so a change made to this object
    // would show in all rows that use it.
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontSmallTitle(), 1, true, 0);
    return attributes;
}

VQUFeedContentTitleTextCardRow::AttributesPtr VQUFeedContentTitleTextCardRow::classSubtitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontCardSubtitle(), 1, true, -1.0);
    return attributes;
}

void VQUFeedContentTitleTextCardRow::setUp() {
    VQUTitleSubtitleCardRow::setUp();
    setAccessoryType(0);
    // A gap between the texts and a later accessory; the class value stays the title row's.
    setHorizontalSpacing({12, 5, 12});
}

void VQUFeedContentTitleTextCardRow::prepareForReuse() {
    VQUTitleSubtitleCardRow::prepareForReuse();
    // Without this, an accessory added for one card would stay on the row when it is reused for
    // the next.
    setAccessoryView(nullptr);
}

void VQUFeedContentTitleTextCardRow::setContentTitle(const std::optional<std::string>& text) {
    // If there is no label, the text is dropped. A missing text is written as an empty one, so the
    // words of an earlier card do not stay behind.
    if (auto label = titleLabel()) {
        label->setTextColor(VQUIAppearanceFactory::cardSystemColorCardSmallTitle());
        label->setText(text.value_or(""));
    }
}

void VQUFeedContentTitleTextCardRow::setContentText(const std::optional<std::string>& text) {
    if (auto label = subtitleLabel()) {
        label->setTextColor(VQUIAppearanceFactory::cardSystemColorPageSubtitle());
        label->setText(text.value_or(""));
    }
}
