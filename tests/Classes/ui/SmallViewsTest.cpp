/*
 * Exercises several small controls: a section header that shortens weekday titles, a selection
 * indicator drawn as a shape, an on/off button and a bar button with a limited title. Tables of
 * cases cover the text and size rules, while the indicator's triangles are rendered to PNG and
 * checked by pixel. The bar button test changes the device idiom, which is shared state, and puts
 * it back at the end.
 */
#include "Classes/ui/UIBarButtonItem_VQ.h"
#include "Classes/ui/VQUOnOffButton.h"
#include "Classes/ui/VQUTableSectionHeaderView.h"
#include "Classes/ui/VQUTableViewCellSelectionIndicatorView.h"
#include "platform/system/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewRenderer.h"
#include "support/UISnapshot.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(VQUTableSectionHeaderViewTest, TitlesAreAbbreviatedOnlyForWeekdays) {
    struct Case {
        std::string title;
        std::string shown;
        bool attributed;
    } cases[] = {
        {"Monday", "MON", true},
        {"Sunday 5 - Saturday 11", "SUN 5 - Saturday 11", true},
        {"friday - today", "FRI - TOD", true}, // fewer than five words: only those it has
        {"Sunday -", "SUN -", true},
        {"Recent", "RECENT", false},
        {"Mondays", "MONDAYS", false},
    };
    // The first word must be a whole weekday name in either case: "friday" counts, "Mondays" does
    // not. Other titles are only put in capitals, as plain text. In the five-word range the second
    // weekday stays whole, while in "friday - today" the last word is shortened although it is no
    // weekday.
    for (const Case& c : cases) {
        auto header = VQUTableSectionHeaderView::create({0, 0, 320, 32});
        header->setTitle(c.title);
        EXPECT_EQ(header->title(), c.shown) << c.title;
        EXPECT_EQ(header->label()->hasAttributedText(), c.attributed) << c.title;
    }
    // The first three characters bold.
    AttributedString shortened = VQUTableSectionHeaderView::shortenTitle("Sunday 5 - Saturday 11");
    // Both runs are indexed below, so a missing one must stop the test here.
    ASSERT_GE(shortened.runs().size(), 2u);
    EXPECT_EQ(shortened.runs()[0].text, "SUN");
    EXPECT_TRUE(shortened.runs()[0].attributes.font->isBold());
    EXPECT_FALSE(shortened.runs()[1].attributes.font);
}

TEST(VQUTableSectionHeaderViewTest, ShortenWordAndBackgroundPlacement) {
    // Words of fewer than three characters are kept whole and only put in capitals, and an empty
    // one stays empty.
    EXPECT_EQ(VQUTableSectionHeaderView::shortenWord("ab"), "AB");
    EXPECT_EQ(VQUTableSectionHeaderView::shortenWord(""), "");
    EXPECT_EQ(VQUTableSectionHeaderView::shortenWord("wednesday"), "WED");

    auto tall = VQUTableSectionHeaderView::create({0, 0, 320, 44});
    // The background stays 32 high in a header of 44. It starts at 7, one point below the exact
    // centre of (44 - 32) / 2 = 6, and ends at 39.
    EXPECT_EQ(tall->backgroundView()->frame(), Rect(0, 7, 320, 32));
    auto exact = VQUTableSectionHeaderView::create({0, 0, 320, 32});
    EXPECT_EQ(exact->backgroundView()->frame(), Rect(0, 0, 320, 32));
    exact->setTitle("Tuesday 3 - Monday 9");
    // The title was set after creation, so layout is run before the label's frame is read.
    exact->layoutIfNeeded();
    EXPECT_EQ(exact->label()->frame(), Rect(10, 0, 310, 32));
    testsupport::writeUISnapshot(*exact, "VQUTableSectionHeaderView");
}

TEST(VQUTableViewCellSelectionIndicatorViewTest, SizeComesFromTheStyle) {
    struct Case {
        unsigned style;
        Size size;
    } cases[] = {{0, {4, 4}}, {1, {8, 8}}, {2, {8, 8}}, {9, {0, 0}}};
    for (const Case& c : cases) {
        VQUTableViewCellSelectionIndicatorView indicator(c.style);
        // Only the origin of this frame is kept; the 50 x 50 gives way to the style's size, which
        // is zero for the unlisted style 9.
        indicator.setFrame({10, 10, 50, 50});
        EXPECT_EQ(indicator.frame(), Rect({10, 10}, c.size)) << "style " << c.style;
    }
}

TEST(VQUTableViewCellSelectionIndicatorViewTest, TrianglesPointTheirWay) {
    auto up = std::make_shared<VQUTableViewCellSelectionIndicatorView>(1);
    up->setIndicatorTintColor(Color::redColor());
    // No frame is set: style 1 is 8 x 8 points, and rendering at scale 4 gives 32 pixels a side.
    auto png = ViewRenderer::renderToPNGData(*up, 4);
    ASSERT_TRUE(png);
    auto image = Image::imageWithData(*png);
    ASSERT_TRUE(image);
    auto alphaAt = [&](const Image& i, int x, int y) {
        // Pixels are four bytes in row order, with alpha as the last.
        return i.rgba()[(std::size_t(y) * std::size_t(i.pixelWidth()) + std::size_t(x)) * 4 + 3];
    };
    // 32 x 32 pixels: the apex row is narrow, the base row wide.
    EXPECT_EQ(alphaAt(**image, 2, 2), 0);
    // Column 2 is near the left edge, so it is clear beside the apex and covered at the base. The
    // threshold of 200 leaves room for a softened edge.
    EXPECT_GT(alphaAt(**image, 2, 30), 200);
    auto down = std::make_shared<VQUTableViewCellSelectionIndicatorView>(2);
    auto downPng = Image::imageWithData(*ViewRenderer::renderToPNGData(*down, 4));
    ASSERT_TRUE(downPng);
    EXPECT_GT(alphaAt(**downPng, 2, 2), 200);
    EXPECT_EQ(alphaAt(**downPng, 2, 30), 0);
}

TEST(VQUOnOffButtonTest, TouchTogglesUnlessMomentaryAndAlwaysNotifies) {
    auto on = Image::filled({10, 10}, 1, 0, 255, 0);
    auto off = Image::filled({10, 10}, 1, 255, 0, 0);
    for (bool momentary : {false, true}) {
        auto button = std::make_shared<VQUOnOffButton>(Rect(0, 0, 40, 40));
        button->setOnImage(on);
        button->setOffImage(off);
        EXPECT_EQ(button->imageForState(ControlStateNormal), off);
        button->setIsMomentary(momentary);
        int notified = 0;
        button->setDidChange([&](VQUOnOffButton&) { ++notified; });
        button->sendActionsForControlEvents(ControlEventTouchUpInside);
        EXPECT_EQ(notified, 1);
        // A momentary button reports the touch but stays off, so its image stays the off image
        // too.
        EXPECT_EQ(button->isOn(), !momentary);
        EXPECT_EQ(button->imageForState(ControlStateNormal), momentary ? off : on);
    }
    // Without an owner a touch only toggles.
    auto lone = std::make_shared<VQUOnOffButton>();
    // No callback is set here, so the handler has to work with an empty one.
    lone->handleWasTouched();
    EXPECT_TRUE(lone->isOn());
}

TEST(UIBarButtonItemVQTest, LongTitlesAreShortenedOnPhonesOnly) {
    EXPECT_EQ(UIBarButtonItem_VQ::buttonWithTitle(""), nullptr);
    EXPECT_EQ(UIBarButtonItem_VQ::buttonWithTitle("Ten chars!")->title(), "Ten chars!");
    auto shortened = UIBarButtonItem_VQ::buttonWithTitle("Nineteen characters");
    // The first ten characters, counting the space, are kept and an ellipsis is added, while a
    // title of exactly ten stays as it is.
    EXPECT_EQ(shortened->title(), "Nineteen c\u2026");
    EXPECT_EQ(shortened->style(), BarButtonItem::Style::Plain);
    Device::setUserInterfaceIdiom(UserInterfaceIdiom::Pad);
    EXPECT_EQ(UIBarButtonItem_VQ::buttonWithTitle("Nineteen characters")->title(), "Nineteen characters");
    // The idiom applies to the whole process; left at Pad, it would stop the shortening in later
    // tests.
    Device::resetForTesting();
}
