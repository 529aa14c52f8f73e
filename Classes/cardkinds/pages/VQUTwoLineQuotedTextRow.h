#pragma once

#include "Classes/cards/VQUImageTitleSubtitleAccessoryViewCardRow.h"

// The row of the biography and review cards: a one-line title over the start of a long text,
// cut to what two lines show and closed with "...". Grey on the card's background.
class VQUTwoLineQuotedTextRow : public VQUImageTitleSubtitleAccessoryViewCardRow {
public:
    static constexpr const char* kClassName = "VQUTwoLineQuotedTextRow";
    static double estimatedHeight() { return 61.0; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }
    static const Order& classCardRowElementsOrder();
    static const Spacing& classHorizontalSpacing();
    static VQUTextElementVerticalPadding classTextElementVerticalPadding() { return {9, 9}; }
    static AttributesPtr classTitleAttributes();
    static AttributesPtr classSubtitleAttributes();
    // 18 plus what the title (one line) and the subtitle (two at most) need at rowWidth - 24.
    static double rowHeightWithTitle(const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
                                     double rowWidth);
    // The text when it fits the quote's box (screen width - 48 - the width of "...", 43 high,
    // Helvetica 12), else its visible part trimmed and followed by "...". None for none.
    static std::optional<std::string> styledDisplayStringForString(const std::optional<std::string>& text);

    using VQUImageTitleSubtitleAccessoryViewCardRow::VQUImageTitleSubtitleAccessoryViewCardRow;
    std::string className() const override { return kClassName; }

    void setTitle(const std::optional<std::string>& title);
    // Fitted by styledDisplayStringForString.
    void setSubtitle(const std::optional<std::string>& subtitle);

protected:
    void setUp() override;
    AttributesPtr defaultTitleAttributes() const override { return classTitleAttributes(); }
    AttributesPtr defaultSubtitleAttributes() const override { return classSubtitleAttributes(); }
};
