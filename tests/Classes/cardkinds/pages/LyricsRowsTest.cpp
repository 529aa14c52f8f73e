/*
 * Lays out single rows of the lyrics page and checks the style, the highlight strips and the
 * artwork frame they end up with. A text row is configured from the fixture's shared
 * configuration, given a frame and laid out, and its text view is then asked for fonts, colours
 * and rectangles. The strips are compared with the line fragments of the same view, so those
 * expectations don't depend on fixed font measurements.
 */
#include "Classes/cardkinds/pages/VQUArtworkTableViewCell.h"
#include "Classes/cardkinds/pages/VQUVersefallTableViewCell.h"
#include "Classes/ui/UIColor+VQF.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

bool sameColor(const platform::ColorPtr& a, const char* hex) {
    const auto x = a->rgba(), y = vqf_colorFromHexString(hex)->rgba();
    return std::abs(x.red - y.red) < 1e-6 && std::abs(x.green - y.green) < 1e-6 && std::abs(x.blue - y.blue) < 1e-6 &&
           x.alpha == y.alpha;
}

class LyricsRowsTest : public ::testing::Test {
protected:
    // The configuration is read at the time of the call, so a test sets it before asking for a
    // row. The width decides where the text wraps.
    std::shared_ptr<VQUVersefallTableViewCell> row(VQULyricTextType type, const std::string& text, long orientation = 0,
                                                   double width = 320) {
        auto cell = std::make_shared<VQUVersefallTableViewCell>("lyricsLineTableViewCellID");
        cell->configure(configuration, type, text, orientation);
        cell->setFrame({0, 0, width, 200});
        cell->layoutIfNeeded();
        return cell;
    }
    platform::TestEnvironment env;
    LyricLineConfiguration configuration;
};

TEST_F(LyricsRowsTest, EachStyleTakesItsFontColourAndHighlight) {
    struct Case {
        VQULyricTextType type;
        long orientation;
        double size;
        const char* face;
        const char* color;
        const char* highlight; // none: clear
        platform::TextAlignment alignment;
    };
    // Right differs from Center, so the rows with orientation 1 show that they ignore the
    // configured alignment.
    configuration.lyricsTextAlignment = platform::TextAlignment::Right;
    for (const auto& c : {Case{VQULyricTextTypeLive, 0, 16, "Bold", "#151515", "#fb9a34", platform::TextAlignment::Right},
                          Case{VQULyricTextTypeNonlive, 0, 16, "Light", "#999999", nullptr, platform::TextAlignment::Right},
                          Case{VQULyricTextTypeStatic, 0, 16, "Light", "#cccccc", nullptr, platform::TextAlignment::Right},
                          Case{VQULyricTextTypeLive, 1, 32, "Bold", "#151515", "#fb9a34", platform::TextAlignment::Center},
                          Case{VQULyricTextTypeStatic, 1, 32, "Light", "#cccccc", nullptr, platform::TextAlignment::Center}}) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.orientation));
        auto text = row(c.type, "A line", c.orientation)->textView();
        EXPECT_EQ(text->font()->pointSize(), c.size);
        EXPECT_NE(text->font()->fontName().find(c.face), std::string::npos) << text->font()->fontName();
        EXPECT_TRUE(sameColor(text->textColor(), c.color));
        EXPECT_EQ(text->highlightColor()->rgba().alpha, c.highlight ? 1.0 : 0.0);
        if (c.highlight) {
            EXPECT_TRUE(sameColor(text->highlightColor(), c.highlight));
        }
        EXPECT_EQ(text->textAlignment(), c.orientation ? platform::TextAlignment::Center : c.alignment);
        EXPECT_EQ(text->textPadding(), 4.0);
        EXPECT_EQ(text->lineSpacing(), 2.0);
    }
    // A reused live row made nonlive loses its highlight.
    auto reused = row(VQULyricTextTypeLive, "A line");
    // The same cell is configured twice, as a table does when it reuses a row, so the earlier
    // highlight must be cleared and not just left unset.
    reused->configure(configuration, VQULyricTextTypeNonlive, "A line", 0);
    EXPECT_EQ(reused->textView()->highlightColor()->rgba().alpha, 0.0);
}

TEST_F(LyricsRowsTest, StripsCoverOneLineWithBothInsetsAndTouchAcrossWrappedLines) {
    auto one = row(VQULyricTextTypeLive, "Short")->textView();
    const auto lines = one->lineFragments();
    ASSERT_EQ(lines.size(), 1u);
    auto strips = one->highlightRects();
    ASSERT_EQ(strips.size(), 1u);
    // The extra 8 is the padding of 4 above and 4 below the line; the width gains the same on its
    // left and right.
    EXPECT_DOUBLE_EQ(strips[0].height(), lines[0].usedRect.height() + 8);
    EXPECT_DOUBLE_EQ(strips[0].y(), 0);
    EXPECT_DOUBLE_EQ(strips[0].width(), lines[0].usedRect.width() + 8);

    auto three = row(VQULyricTextTypeLive, "one two three four five six seven eight nine ten eleven", 0, 120)->textView();
    strips = three->highlightRects();
    ASSERT_GE(strips.size(), 3u);
    ASSERT_EQ(strips.size(), three->lineFragments().size());
    // Neighbouring strips must meet, so the spacing of 2 between lines is covered and no gap
    // shows.
    for (std::size_t i = 0; i + 1 < strips.size(); ++i) EXPECT_NEAR(strips[i].maxY(), strips[i + 1].y(), 1e-6) << i;
    // Fragments are measured from inside the top padding, so the last strip ends 4 for the top
    // plus 4 for the bottom below its fragment.
    EXPECT_NEAR(strips.back().maxY(), three->lineFragments().back().usedRect.maxY() + 8, 1e-6);

    // Characters beyond the basic plane are counted as the platform counts them: the last line
    // still reaches the end of the text and takes the bottom inset.
    auto emoji = row(VQULyricTextTypeLive, "Sing \xF0\x9F\x8E\xB5 along \xF0\x9F\x8E\xB6")->textView();
    const auto fragments = emoji->lineFragments();
    ASSERT_EQ(fragments.size(), 1u);
    // Counted in UTF-16 units: 5 for "Sing ", 2 for the first emoji, 7 for " along " and 2 for the
    // last, 16 in all. Counting code points would give 14.
    EXPECT_EQ(fragments[0].length, 16u);
    EXPECT_DOUBLE_EQ(emoji->highlightRects()[0].height(), fragments[0].usedRect.height() + 8);
}

TEST_F(LyricsRowsTest, TheArtworkIsASquareCentredInTheRow) {
    auto cell = std::make_shared<VQUArtworkTableViewCell>("artworkTableViewCellID");
    EXPECT_EQ(cell->imageWidth(), 1);
    cell->setImageWidth(200);
    cell->setFrame({0, 0, 320, 240});
    cell->layoutIfNeeded();
    // Each margin is half of what is left over: (320 - 200) / 2 = 60 across and (240 - 200) / 2 =
    // 20 down.
    EXPECT_EQ(cell->artworkImageView()->frame(), (platform::Rect{60, 20, 200, 200}));
    cell->setFrame({0, 0, 400, 300});
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->artworkImageView()->frame(), (platform::Rect{100, 50, 200, 200}));
}

} // namespace
