/*
 * Supplies the measures, fonts and text fitting of a card row that shows labels and no image.
 * setSubtitle sends its text through styledDisplayStringForString, which fits it to a box derived
 * from the screen width, while rowHeightWithTitle measures the strings as given against the
 * caller's row width. The class functions feed both that height and setUp, so a change to spacing
 * or padding there reaches the measured height and the laid-out row together.
 */
#include "Classes/cardkinds/pages/VQUTwoLineQuotedTextRow.h"

#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLayout.h"

#include <cmath>

namespace {

constexpr double kQuoteBoxHeight = 43;

// Text made up of blanks alone gives an empty string. Otherwise the length runs from the first to
// the last non-blank: for " ab " these are 1 and 2, so 2 - 1 + 1 = 2 characters are kept.
std::string trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

} // namespace

const VQUTwoLineQuotedTextRow::Order& VQUTwoLineQuotedTextRow::classCardRowElementsOrder() {
    static const Order order{ElementLabels};
    return order;
}

const VQUTwoLineQuotedTextRow::Spacing& VQUTwoLineQuotedTextRow::classHorizontalSpacing() {
    static const Spacing spacing{12, 12};
    return spacing;
}

VQUTwoLineQuotedTextRow::AttributesPtr VQUTwoLineQuotedTextRow::classTitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontSmallTitle(), 1, false, 0);
    return attributes;
}

VQUTwoLineQuotedTextRow::AttributesPtr VQUTwoLineQuotedTextRow::classSubtitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontSmallSubtitle(), 2, false, 3);
    return attributes;
}

double VQUTwoLineQuotedTextRow::rowHeightWithTitle(const std::optional<std::string>& title,
                                                   const std::optional<std::string>& subtitle, double rowWidth) {
    // The {0, 0} image size matches imageViewSize_ in setUp. Rounding goes down, so 61.7 becomes
    // 61.
    return std::floor(rowHeightWithTitleText(title, subtitle, classTitleAttributes(), classSubtitleAttributes(), rowWidth, {0, 0},
                                             classHorizontalSpacing(), classTextElementVerticalPadding(), nullptr,
                                             classCardRowElementsOrder()));
}

std::optional<std::string> VQUTwoLineQuotedTextRow::styledDisplayStringForString(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const auto ellipsisWidth = float(platform::TextLayout::measure("...", classTitleAttributes()->labelFont()).size.width);
    platform::TextLayoutOptions box;
    box.font = platform::Font::fontWithName("Helvetica", 12);
    // On a screen 320 wide with an ellipsis 10 wide, the box is 320 - 48 - 10 = 262 wide.
    box.width = platform::Screen::bounds().width() - 48 - ellipsisWidth;
    const platform::AttributedString whole(*text);
    const std::size_t visible = platform::TextLayout::visibleLength(whole, box, kQuoteBoxHeight);
    // visible is compared with the string's size and then used as an offset into it, so it has to
    // count the same units as std::string.
    if (visible >= text->size()) return text;
    // Trimming lets the dots follow the last word directly: a visible part of "one two " becomes
    // "one two...".
    return trimmed(std::string_view(*text).substr(0, visible)) + "...";
}

void VQUTwoLineQuotedTextRow::setUp() {
    // The base set-up comes first, so that the values below are the ones that stay.
    VQUImageTitleSubtitleAccessoryViewCardRow::setUp();
    imageViewSize_ = {0, 0};
    cardRowElementsOrder_ = classCardRowElementsOrder();
    horizontalSpacing_ = classHorizontalSpacing();
    textElementVerticalPadding_ = classTextElementVerticalPadding();
}

void VQUTwoLineQuotedTextRow::setTitle(const std::optional<std::string>& title) {
    if (auto label = titleLabel()) {
        label->setTextColor(VQUIAppearanceFactory::cardSystemColorStaticLyrics());
        // No title is written as empty text, so the label doesn't keep an earlier string.
        label->setText(title.value_or(""));
    }
}

void VQUTwoLineQuotedTextRow::setSubtitle(const std::optional<std::string>& subtitle) {
    if (auto label = subtitleLabel()) {
        label->setTextColor(VQUIAppearanceFactory::cardSystemColorStaticLyrics());
        label->setText(styledDisplayStringForString(subtitle).value_or(""));
    }
}
