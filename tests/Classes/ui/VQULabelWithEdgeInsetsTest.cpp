/*
 * Compares the inset label with a plain one holding the same text, then draws it and searches the
 * pixels for ink outside the insets.
 */
#include "Classes/ui/VQULabelWithEdgeInsets.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewRenderer.h"

#include <gtest/gtest.h>

using namespace platform;

// The text rectangle, and so the fitting size, is the plain label's grown by the insets; a
// wrapping label wraps at the width less the insets.
TEST(VQULabelWithEdgeInsetsTest, FittingSizesIncludeTheInsets) {
    TestEnvironment env;
    const std::string text = "Tap here to listen to the song again and again";
    // One line, then 0 for no limit, so both the single-line and the wrapping measurement are
    // covered.
    for (int lines : {1, 0}) {
        Label plain;
        plain.setText(text);
        plain.setNumberOfLines(lines);
        VQULabelWithEdgeInsets label;
        label.setText(text);
        label.setNumberOfLines(lines);
        label.setEdgeInsets({4, 8, 4, 8});
        // 184 is 200 less 8 on each side, so both labels wrap at the same width. The inset label
        // must then add back 16 across and 4 + 4 = 8 down.
        const Size inner = plain.sizeThatFits({184, 0});
        const Size outer = label.sizeThatFits({200, 0});
        EXPECT_EQ(outer.width, inner.width + 16) << lines;
        EXPECT_EQ(outer.height, inner.height + 8) << lines;
        const Rect rect = label.textRectForBounds({10, 20, 200, 100}, lines);
        EXPECT_EQ(rect.x(), 10);
        EXPECT_EQ(rect.y(), 20);
    }
}

// Nothing of the text is drawn in the margin.
TEST(VQULabelWithEdgeInsetsTest, DrawsTheTextInsideTheInsets) {
    TestEnvironment env;
    auto label = std::make_shared<VQULabelWithEdgeInsets>(Rect{0, 0, 120, 40});
    label->setBackgroundColor(Color::whiteColor());
    label->setText("WWWWWWWWWWWWWWWWWWWW");
    label->setEdgeInsets({0, 30, 0, 30});
    // At scale 1 a point is one pixel, which the index y * 120 + x below relies on.
    auto png = ViewRenderer::renderToPNGData(*label, 1);
    ASSERT_TRUE(png.ok());
    auto image = Image::imageWithData(png.value());
    ASSERT_TRUE(image.ok());
    const std::vector<std::uint8_t>& rgba = image.value()->rgba();
    bool inkInMargin = false, inkInside = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            // Dark red values on the white ground count as ink. The insets leave columns 30 to 89
            // for text; 29 and 90 are counted as inside too, which allows one pixel of soft edge
            // on each side.
            const bool ink = rgba[std::size_t(y * 120 + x) * 4] < 128;
            (x < 29 || x > 90 ? inkInMargin : inkInside) |= ink;
        }
    EXPECT_FALSE(inkInMargin);
    EXPECT_TRUE(inkInside);
}
