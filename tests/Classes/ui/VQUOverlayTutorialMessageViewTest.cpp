/*
 * Checks a message box that sizes itself around an inset label and paints its colour through a
 * generated background image. The first test compares its fitted size with an independent text
 * measurement, then lays it out. The second reads raw pixels and compares image objects to see
 * when the box is redrawn.
 */
#include "Classes/ui/VQUOverlayTutorialMessageView.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLayout.h"
#include "support/UISnapshot.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

TEST(VQUOverlayTutorialMessageViewTest, FitsItsTextWithinTheInsets) {
    auto message = VQUOverlayTutorialMessageView::create({0, 0, 200, 100}, VQUOverlayTutorialMessageView::AllCorners,
                                                         Color::colorWithRed(0.8, 0.2, 0.3, 1));
    message->textLabel()->setText("Swipe up to see the lyrics");
    message->setLabelInsets({8, 8, 8, 8});
    // 184 is the 200 width less the 8 point insets left and right; the same 16 is added back to
    // each rounded-up side below.
    const TextMetrics text =
        TextLayout::measure(message->textLabel()->text(), message->textLabel()->font(), 184, 0, LineBreakMode::ByWordWrapping);
    EXPECT_EQ(message->sizeThatFits({200, 3}),
              Size({std::ceil(float(text.size.width)) + 16, std::ceil(float(text.size.height)) + 16}));
    // Width 0: the text is measured within 10 points.
    const TextMetrics narrow =
        TextLayout::measure(message->textLabel()->text(), message->textLabel()->font(), 10, 0, LineBreakMode::ByWordWrapping);
    EXPECT_EQ(message->sizeThatFits({0, 0}).height, std::ceil(float(narrow.size.height)) + 16);

    message->sizeToFit();
    message->layoutIfNeeded();
    EXPECT_EQ(message->textLabel()->frame(), message->bounds().insetBy(EdgeInsets{8, 8, 8, 8}));
    // The view's own background stays clear, because the colour is carried by the stretchable
    // image; a filled background would show behind rounded corners.
    EXPECT_TRUE(sameColor(message->backgroundColor(), Color::clearColor()));
    testsupport::writeUISnapshot(*message, "VQUOverlayTutorialMessageView");
}

TEST(VQUOverlayTutorialMessageViewTest, ColourAndCornersRebuildTheBox) {
    auto message = VQUOverlayTutorialMessageView::create({0, 0, 100, 40});
    auto square = message->strechableBackgroundImage();
    ASSERT_TRUE(square);
    EXPECT_EQ(square->rgba()[3], 255); // no rounded corner: the corner pixel is filled
    message->setRoundedCorners(VQUOverlayTutorialMessageView::TopLeft);
    auto rounded = message->strechableBackgroundImage();
    EXPECT_EQ(rounded->rgba()[3], 0);
    // Alpha is the fourth byte of a pixel, so the last pixel of the first row has it at (width -
    // 1) * 4 + 3; for 10 pixels that is byte 39.
    const std::size_t topRight = std::size_t(rounded->pixelWidth() - 1) * 4 + 3;
    EXPECT_EQ(rounded->rgba()[topRight], 255);
    auto blue = Color::blueColor();
    message->setBackgroundColor(blue);
    EXPECT_EQ(message->boxColor(), blue);
    EXPECT_NE(message->strechableBackgroundImage(), rounded);
    auto kept = message->strechableBackgroundImage();
    // Setting an equal colour must keep the same image object, so repeated calls cost no redraw.
    message->setBackgroundColor(blue);
    EXPECT_EQ(message->strechableBackgroundImage(), kept);
}
