/*
 * Checks how a vertical stack of text segments is measured and placed. Rules for height, gap and
 * line count come from an attributes array shared by the view and the static height calculation,
 * so several tests feed the same array to both and expect one answer. Each view test follows one
 * path: build the attributes, create the view, set texts on the labels it owns, then force layout
 * before reading frames. Heights are expressed as whole lines of the font's line height rounded
 * up, which keeps the expectations independent of the font's real metrics.
 */
#include "Classes/ui/VQUSegmentedLabel.h"
#include "platform/ui/TextLayout.h"
#include "support/UISnapshot.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

// A system font whose line height rounds up to exactly this many points.
FontPtr fontWithLineHeight(double points) {
    // A step of 0.25 is exact in binary, so the sizes don't drift. The smallest match wins, and
    // the result is null when no size from 6 up to 40 matches, so callers assert on it before
    // building attributes.
    for (double size = 6; size < 40; size += 0.25) {
        FontPtr font = Font::systemFontOfSize(size);
        if (std::ceil(float(font->lineHeight())) == points) return font;
    }
    return nullptr;
}

// Builds a segment that doesn't shrink: it takes its given number of lines even when the text
// needs fewer. The gap is the space above this segment, not below it.
VQUSegmentedLabelAttributesPtr fixedLines(FontPtr font, long lines, double gap) {
    return std::make_shared<VQUSegmentedLabelAttributes>(std::move(font), lines, false, gap);
}

} // namespace

// The first constructor receives a minimum of 2 and a maximum of 1; the minimum wins and the
// maximum becomes 2. The shorter constructor takes no minimum and starts from 1, so its maximum of
// 3 stays as given.
TEST(VQUSegmentedLabelTest, AttributesRaiseTheMaximumToTheMinimum) {
    VQUSegmentedLabelAttributes attributes(Font::systemFontOfSize(12), EdgeInsets{}, 2, 1, true, 0);
    EXPECT_EQ(attributes.minNumberOfLines(), 2u);
    EXPECT_EQ(attributes.maxNumberOfLines(), 2);
    VQUSegmentedLabelAttributes shorter(Font::systemFontOfSize(12), 3, true, 4);
    EXPECT_EQ(shorter.minNumberOfLines(), 1u);
    EXPECT_EQ(shorter.maxNumberOfLines(), 3);
}

// The stack is 15 + 5 + 20 = 40 points high in a view of 100, which leaves 60 free. Half of that
// goes above it, so the first label starts at 30 and the second at 30 + 15 + 5 = 50.
TEST(VQUSegmentedLabelTest, CentredStackOfFifteenAndTwentyWithAGapOfFiveMovesDownThirty) {
    FontPtr fifteen = fontWithLineHeight(15), twenty = fontWithLineHeight(20);
    // Without this stop a null font would go into the attributes and the exact frames below would
    // mean nothing.
    ASSERT_TRUE(fifteen && twenty);
    auto attributes = std::make_shared<VQUSegmentedLabel::Attributes>(
        VQUSegmentedLabel::Attributes{fixedLines(fifteen, 1, 0), fixedLines(twenty, 1, 5)});
    auto view = VQUSegmentedLabel::create(Rect(0, 0, 200, 100), attributes);
    view->setBackgroundColor(Color::whiteColor());
    view->labelAtIndex(0)->setText("Title");
    view->labelAtIndex(1)->setText("Subtitle");
    view->layoutIfNeeded();
    EXPECT_EQ(view->labelAtIndex(0)->frame(), Rect(0, 30, 200, 15));
    EXPECT_EQ(view->labelAtIndex(1)->frame(), Rect(0, 50, 200, 20));
    testsupport::writeUISnapshot(*view, "VQUSegmentedLabelCentred");

    // Top alignment keeps the stack at the top.
    view->setVerticalAlignment(1);
    // The second label now starts at 15 + 5 = 20, so changing the alignment has to make the view
    // lay out again although neither text nor size changed.
    view->layoutIfNeeded();
    EXPECT_EQ(view->labelAtIndex(0)->frame().y(), 0);
    EXPECT_EQ(view->labelAtIndex(1)->frame().y(), 20);
}

// The gap belongs to the segment below it. Hiding the first segment removes its line and its own
// gap of 0, while the second keeps its 7 points and starts there instead of at the top edge.
TEST(VQUSegmentedLabelTest, EmptySegmentIsHiddenAndTakesNoRoomButTheGapStays) {
    FontPtr font = Font::systemFontOfSize(14);
    auto attributes = std::make_shared<VQUSegmentedLabel::Attributes>(
        VQUSegmentedLabel::Attributes{fixedLines(font, 1, 0), fixedLines(font, 1, 7)});
    // The last argument selects top alignment, so y shows the gap alone with no centring offset
    // mixed in.
    auto view = VQUSegmentedLabel::create(Rect(0, 0, 200, 100), attributes, 1);
    view->labelAtIndex(1)->setText("Only the second");
    view->layoutIfNeeded();
    EXPECT_TRUE(view->labelAtIndex(0)->isHidden());
    EXPECT_FALSE(view->labelAtIndex(1)->isHidden());
    EXPECT_EQ(view->labelAtIndex(1)->frame().y(), 7);
}

// Without shrinking, the height is the maximum number of lines whatever the text. With shrinking,
// the measured height is held between the minimum and the maximum: one word with limits 2 and 4
// gives 2 lines, and a text wrapping past 3 lines with limits 1 and 3 gives 3.
TEST(VQUSegmentedLabelTest, SegmentHeightFollowsTheLineRules) {
    FontPtr font = Font::systemFontOfSize(14);
    const double line = std::ceil(float(font->lineHeight()));
    const std::string longText =
        "A title long enough to wrap over several lines in a narrow label, and then some more words after it";
    struct Case {
        const char* name;
        unsigned minLines;
        long maxLines;
        bool shrink;
        std::string text;
        double expected;
    } cases[] = {
        {"fixed height even for one word", 1, 3, false, "Word", 3 * line},
        {"shrinking one word keeps the minimum", 2, 4, true, "Word", 2 * line},
        {"shrinking long text stops at the maximum", 1, 3, true, longText, 3 * line},
    };
    for (const Case& c : cases) {
        auto attributes = std::make_shared<VQUSegmentedLabel::Attributes>(VQUSegmentedLabel::Attributes{
            std::make_shared<VQUSegmentedLabelAttributes>(font, EdgeInsets{}, c.minLines, c.maxLines, c.shrink, 0)});
        // The height of 300 is far more than any expected segment needs, so the line rules decide
        // the result and not the room in the view.
        auto view = VQUSegmentedLabel::create(Rect(0, 0, 120, 300), attributes, 1);
        view->labelAtIndex(0)->setText(c.text);
        view->layoutIfNeeded();
        EXPECT_EQ(view->labelAtIndex(0)->frame().height(), c.expected) << c.name;
        // The static calculation gets the same width, 120, as the view. Callers can size a row
        // before any view exists only if both agree exactly.
        EXPECT_EQ(VQUSegmentedLabel::requiredHeightWithArrayOfLabelAttributes(*attributes, {c.text}, 120), c.expected) << c.name;
    }
}

// The segments have gaps 0, 6 and 4, and the middle one has no text. Its line and its gap of 6
// both drop out, leaving one line, the gap of 4 and two fixed lines. The inputs also mix a plain
// string, an empty variant and an attributed string, which all have to be accepted in one call.
TEST(VQUSegmentedLabelTest, RequiredHeightSkipsEmptyTextsAndAddsGapsOfShownOnes) {
    FontPtr font = Font::systemFontOfSize(14);
    const double line = std::ceil(float(font->lineHeight()));
    VQUSegmentedLabel::Attributes attributes{fixedLines(font, 1, 0), fixedLines(font, 1, 6), fixedLines(font, 2, 4)};
    EXPECT_EQ(VQUSegmentedLabel::requiredHeightWithArrayOfLabelAttributes(
                  attributes, {std::string("a"), std::monostate{}, AttributedString("c")}, 100),
              line + 4 + 2 * line);
    // Empty strings count as missing text just like the empty variant. With nothing shown, even
    // the gaps 6 and 4 are left out and the total is 0.
    EXPECT_EQ(VQUSegmentedLabel::requiredHeightWithArrayOfLabelAttributes(attributes,
                                                                          {std::string(), std::string(), std::string()}, 100),
              0);
}

// Measures one shrinking segment three times, so a stale cached height would show up as an
// unchanged frame. The limit of 5 lines leaves room for growth: if the second text already reached
// it at width 300, narrowing could not make the label any taller.
TEST(VQUSegmentedLabelTest, CachedHeightsDropOnTextOrSizeChangeOnly) {
    FontPtr font = Font::systemFontOfSize(14);
    auto attributes = std::make_shared<VQUSegmentedLabel::Attributes>(
        VQUSegmentedLabel::Attributes{std::make_shared<VQUSegmentedLabelAttributes>(font, EdgeInsets{}, 1, 5, true, 0)});
    auto view = VQUSegmentedLabel::create(Rect(0, 0, 300, 300), attributes, 1);
    view->labelAtIndex(0)->setText("Short");
    view->layoutIfNeeded();
    const double oneLine = view->labelAtIndex(0)->frame().height();
    // The text is changed on the label, not through the view, so the view has to learn of it from
    // its label before the next layout.
    view->labelAtIndex(0)->setText("Now a much longer text that surely wraps onto more than one line here");
    view->layoutIfNeeded();
    const double wrapped = view->labelAtIndex(0)->frame().height();
    EXPECT_GT(wrapped, oneLine);
    // Narrower: measured again.
    view->setFrame({0, 0, 120, 300});
    view->layoutIfNeeded();
    EXPECT_GT(view->labelAtIndex(0)->frame().height(), wrapped);
    EXPECT_EQ(view->labelAtIndex(0)->frame().width(), 120);
}

// Follows a view from three segments to one and then to none. Labels are reused by index, so a
// caller holding the first label keeps the same object and its text while the font and line count
// are replaced by those of the new array.
TEST(VQUSegmentedLabelTest, AttributesArraysReuseAddAndRemoveLabels) {
    FontPtr font = Font::systemFontOfSize(14);
    auto three = std::make_shared<VQUSegmentedLabel::Attributes>(
        VQUSegmentedLabel::Attributes{fixedLines(font, 1, 0), fixedLines(font, 1, 0), fixedLines(font, 1, 0)});
    auto view = VQUSegmentedLabel::create(Rect(0, 0, 100, 100), three);
    ASSERT_EQ(view->numberOfLabels(), 3u);
    // This copy of the pointer keeps the label alive after the view has let go of it, which the
    // last step depends on.
    auto first = view->labelAtIndex(0);
    first->setText("kept");
    // An index past the end yields null instead of failing, and each label's tag is its index.
    EXPECT_EQ(view->labelAtIndex(3), nullptr);
    EXPECT_EQ(view->labelAtIndex(2)->tag(), 2);

    view->setLabelAttributes(three); // the same array: nothing changes
    EXPECT_EQ(view->labelAtIndex(0), first);

    auto one = std::make_shared<VQUSegmentedLabel::Attributes>(
        VQUSegmentedLabel::Attributes{fixedLines(Font::systemFontOfSize(20), 2, 0)});
    view->setLabelAttributes(one);
    EXPECT_EQ(view->numberOfLabels(), 1u);
    // The dropped labels must leave the view hierarchy too, not just the list behind the label
    // count.
    EXPECT_EQ(view->subviews().size(), 1u);
    EXPECT_EQ(view->labelAtIndex(0), first);
    EXPECT_EQ(first->text(), "kept");
    EXPECT_EQ(first->numberOfLines(), 2);
    EXPECT_EQ(first->font()->pointSize(), 20);

    view->setLabelAttributes(std::make_shared<VQUSegmentedLabel::Attributes>());
    EXPECT_EQ(view->numberOfLabels(), 0u);
    EXPECT_TRUE(view->subviews().empty());
    // A label that left the view no longer reaches it.
    first->setText("after removal");
}

// The number passed in is the size to compare against. The first run sets no font and must not
// count as a difference, and a run of 12 matches, so the text is mixed only once the run of 20 is
// added.
TEST(VQUSegmentedLabelTest, MixedFontSizesAreFoundByRun) {
    TextAttributes big, small;
    big.font = Font::systemFontOfSize(20);
    small.font = Font::systemFontOfSize(12);
    AttributedString text("plain");
    text.append(" small", small);
    EXPECT_FALSE(VQUSegmentedLabel::attributedStringHasMixedFontSize(text, 12));
    text.append(" big", big);
    EXPECT_TRUE(VQUSegmentedLabel::attributedStringHasMixedFontSize(text, 12));
}

// A row of fixed height keeps its texts inside it: the title shows, a long subtitle gets the
// lines that fit below it, and a subtitle with no room for its first line is hidden.
TEST(VQUSegmentedLabelTest, StackTallerThanItsHeightKeepsItsLabelsInside) {
    FontPtr title = Font::systemFontOfSize(16), subtitle = Font::systemFontOfSize(12);
    auto attributes = std::make_shared<VQUSegmentedLabel::Attributes>(
        VQUSegmentedLabel::Attributes{fixedLines(title, 1, 0), fixedLines(subtitle, 0, 2)});
    const std::string longText = "This card is forty points high whatever it says, however long the text that the server "
                                 "sends for it happens to be, and it goes on for several lines at this width.";
    struct Case {
        double height;
        bool subtitleShown;
    };
    // The first height leaves room for some subtitle lines. The second ends half a subtitle line
    // below the title and the gap of 2, so not even one line fits and the label has to be hidden
    // rather than cut through.
    for (const Case& c : {Case{80, true}, Case{std::ceil(title->lineHeight()) + 2 + subtitle->lineHeight() / 2, false}}) {
        auto view = VQUSegmentedLabel::create(Rect(0, 0, 200, c.height), attributes, 1);
        view->labelAtIndex(0)->setText("Forty points");
        view->labelAtIndex(1)->setText(longText);
        view->layoutIfNeeded();
        EXPECT_FALSE(view->labelAtIndex(0)->isHidden()) << c.height;
        EXPECT_EQ(!view->labelAtIndex(1)->isHidden(), c.subtitleShown) << c.height;
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& label = view->labelAtIndex(i);
            if (label->isHidden()) continue;
            // The small tolerance absorbs rounding from adding fractional heights. The check below
            // allows half a point, since drawn text is measured separately from the label's frame.
            EXPECT_LE(label->frame().maxY(), c.height + 1e-9) << c.height << " label " << i;
            const TextMetrics shown = label->textMetrics();
            EXPECT_LE(shown.size.height, label->frame().height() + 0.5) << "only whole lines that fit are drawn";
        }
    }
}
