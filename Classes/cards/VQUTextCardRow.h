#pragma once

#include "Classes/cards/VQUTitleSubtitleCardRow.h"
#include "platform/ui/Color.h"

// The row of a text card: a one-line title over a subtitle of up to 100 lines, no image, in one
// colour (the static-lyrics grey unless the card sets one).
class VQUTextCardRow : public VQUTitleSubtitleCardRow {
public:
    static constexpr const char* kClassName = "VQUTextCardRow";
    static double estimatedHeight() { return 61.0; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }
    static const Order& classCardRowElementsOrder();
    static const Spacing& classHorizontalSpacing();
    static VQUTextElementVerticalPadding classTextElementVerticalPadding() { return {9, 9}; }
    static AttributesPtr classTitleAttributes();
    static AttributesPtr classSubtitleAttributes();
    // HelveticaNeue-Light 16 and 12.
    static platform::FontPtr titleDefaultFont();
    static platform::FontPtr subtitleDefaultFont();
    // 18 plus what the two labels need at rowWidth - 24, cut to whole points.
    static double rowHeightWithTitle(const std::optional<platform::AttributedString>& title,
                                     const std::optional<platform::AttributedString>& subtitle, double rowWidth);

    using VQUTitleSubtitleCardRow::VQUTitleSubtitleCardRow;
    std::string className() const override { return kClassName; }

    void setTitle(const std::optional<std::string>& title);
    void setSubtitle(const std::optional<std::string>& subtitle);
    // None: the static-lyrics grey.
    void setTextColor(const platform::ColorPtr& color);

protected:
    void setUp() override;
    AttributesPtr defaultTitleAttributes() const override { return classTitleAttributes(); }
    AttributesPtr defaultSubtitleAttributes() const override { return classSubtitleAttributes(); }
};
