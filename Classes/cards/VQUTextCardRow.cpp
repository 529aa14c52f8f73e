/*
 * Lays out and measures the text row of a card from one set of class values. setUp copies those
 * values into a row, while rowHeightWithTitle passes the same ones to the measuring code, so a
 * height can be had without a row. Both must keep the same sources, or the measured height no
 * longer fits the row.
 */
#include "Classes/cards/VQUTextCardRow.h"

#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/ui/Label.h"

#include <cmath>

const VQUTextCardRow::Order& VQUTextCardRow::classCardRowElementsOrder() {
    static const Order order{ElementLabels, ElementAccessory};
    return order;
}

const VQUTextCardRow::Spacing& VQUTextCardRow::classHorizontalSpacing() {
    static const Spacing spacing{12, 12};
    return spacing;
}

platform::FontPtr VQUTextCardRow::titleDefaultFont() { return VQUIAppearanceFactory::cardSystemFontSmallTitle(); }

platform::FontPtr VQUTextCardRow::subtitleDefaultFont() { return VQUIAppearanceFactory::cardSystemFontSmallSubtitle(); }

VQUTextCardRow::AttributesPtr VQUTextCardRow::classTitleAttributes() {
    static const auto attributes = std::make_shared<VQUSegmentedLabelAttributes>(titleDefaultFont(), 1, true, 0);
    return attributes;
}

VQUTextCardRow::AttributesPtr VQUTextCardRow::classSubtitleAttributes() {
    static const auto attributes = std::make_shared<VQUSegmentedLabelAttributes>(subtitleDefaultFont(), 100, true, 3);
    return attributes;
}

double VQUTextCardRow::rowHeightWithTitle(const std::optional<platform::AttributedString>& title,
                                          const std::optional<platform::AttributedString>& subtitle, double rowWidth) {
    return std::floor(rowHeightWithAttributedTitleText(title, subtitle, classTitleAttributes(), classSubtitleAttributes(),
                                                       rowWidth, {0, 0}, classHorizontalSpacing(),
                                                       classTextElementVerticalPadding(), nullptr, classCardRowElementsOrder()));
}

// The base writes its own order, spacing and padding, so it has to run before the values here
// replace them.
void VQUTextCardRow::setUp() {
    VQUTitleSubtitleCardRow::setUp();
    imageViewSize_ = {0, 0};
    cardRowElementsOrder_ = classCardRowElementsOrder();
    horizontalSpacing_ = classHorizontalSpacing();
    textElementVerticalPadding_ = classTextElementVerticalPadding();
    setTextColor(nullptr);
}

// A missing title is written as empty text, so a row that is filled again does not keep the
// previous title.
void VQUTextCardRow::setTitle(const std::optional<std::string>& title) {
    if (auto label = titleLabel()) label->setText(title.value_or(""));
}

void VQUTextCardRow::setSubtitle(const std::optional<std::string>& subtitle) {
    if (auto label = subtitleLabel()) label->setText(subtitle.value_or(""));
}

void VQUTextCardRow::setTextColor(const platform::ColorPtr& color) {
    const auto shown = color ? color : VQUIAppearanceFactory::cardSystemColorStaticLyrics();
    if (auto label = titleLabel()) label->setTextColor(shown);
    if (auto label = subtitleLabel()) label->setTextColor(shown);
}
