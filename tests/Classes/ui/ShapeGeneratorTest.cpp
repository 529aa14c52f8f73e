/*
 * Draws rounded rectangles, borders and ellipses into bitmaps and samples single pixels to see
 * where shape, border and empty space fall. The path test asks the path itself which points it
 * contains; the image tests go through at, which turns points into pixels. Cap insets come back
 * through an out parameter, so they are compared right after the call that filled them.
 */
#include "Classes/ui/VQUIShapeGenerator.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using platform::EdgeInsets;
using platform::Size;

// The colour of the pixel under a point of an image at scale 2.
std::array<int, 4> at(const platform::Image& image, double x, double y) {
    // Truncation picks the pixel that covers the point: (1.5, 1.5) at scale 2 is pixel (3, 3), and
    // in a row of 22 pixels its bytes start at (3 * 22 + 3) * 4 = 276. The point must lie inside
    // the image, as the index is not checked.
    const int px = int(x * image.scale()), py = int(y * image.scale());
    const std::size_t i = (std::size_t(py) * image.pixelWidth() + px) * 4;
    return {image.rgba()[i], image.rgba()[i + 1], image.rgba()[i + 2], image.rgba()[i + 3]};
}

TEST(RoundedRectPath, RoundsOnlyFlaggedCornersWithAPositiveRadius) {
    // Corner flags without a radius and a radius without flags must both give the plain rectangle.
    EXPECT_EQ(roundedRectPathWithCorners(15, 0, 0, 15, 15, 0), roundedRectPathWithCorners(0, 0, 0, 15, 15, 6));
    auto bottom = roundedRectPathWithCorners(VQURectCornerBottomLeft | VQURectCornerBottomRight, 0, 0, 15, 15, 6);
    EXPECT_TRUE(bottom.containsPoint({0.2, 0.2}));    // square top left
    EXPECT_TRUE(bottom.containsPoint({14.8, 0.2}));   // square top right
    // With radius 6 the arc's centre is (6, 9). This point is 5.7 away on both axes, about 8.1 in
    // all, so it lies outside the arc.
    EXPECT_FALSE(bottom.containsPoint({0.3, 14.7}));  // cut bottom left
    EXPECT_FALSE(bottom.containsPoint({14.7, 14.7})); // cut bottom right
    EXPECT_EQ(bottom.bounds(), platform::Rect(0, 0, 15, 15));
}

TEST(ShapeGenerator, SizeAndCapInsetsWithAndWithoutShadow) {
    platform::TestEnvironment env;
    const auto white = platform::Color::whiteColor();
    EdgeInsets caps;
    auto shadowed =
        VQUIShapeGenerator::imageOfRectangleWithSize({9, 9}, 12, 2, white, {0, 1}, nullptr, 2, 0, nullptr, false, nullptr, &caps);
    ASSERT_TRUE(shadowed);
    EXPECT_EQ(shadowed->size(), (Size{11, 12}));
    EXPECT_EQ(caps, (EdgeInsets{0, 2, 3, 2}));
    EXPECT_EQ(at(*shadowed, 1.5, 1.5)[3], 255); // the shape stands at (1, 1)
    EXPECT_EQ(at(*shadowed, 0.5, 0.5)[3], 0);

    // Only the offset differs from the call above, and a zero offset is enough to drop the shadow:
    // the image shrinks from 11 x 12 to 9 x 9 and the bottom cap from 3 to 2.
    auto flat =
        VQUIShapeGenerator::imageOfRectangleWithSize({9, 9}, 12, 2, white, {0, 0}, nullptr, 2, 0, nullptr, false, nullptr, &caps);
    EXPECT_EQ(flat->size(), (Size{9, 9}));
    EXPECT_EQ(caps, (EdgeInsets{0, 2, 2, 2}));
    EXPECT_EQ(at(*flat, 0.5, 0.5)[3], 0);
    EXPECT_EQ(at(*flat, 8.5, 1.5)[3], 255); // cut at the right edge, still filled
}

TEST(ShapeGenerator, BorderLiesInsideTheEdgeOnTheAskedEdges) {
    platform::TestEnvironment env;
    EdgeInsets caps;
    auto image = VQUIShapeGenerator::imageOfRectangleWithSize({17, 17}, VQURectCornerTopLeft | VQURectCornerTopRight, 8,
                                                              platform::Color::whiteColor(), {0, 0}, nullptr, 0, 2,
                                                              platform::Color::redColor(), false, platform::Color::clearColor(),
                                                              &caps, VQURectEdgeTop | VQURectEdgeLeft | VQURectEdgeRight);
    ASSERT_TRUE(image);
    using P = std::array<int, 4>;
    EXPECT_EQ(at(*image, 8.5, 0.5), (P{255, 0, 0, 255}));      // top border
    EXPECT_EQ(at(*image, 8.5, 2.5), (P{255, 255, 255, 255}));  // fill below it
    EXPECT_EQ(at(*image, 0.5, 14.5), (P{255, 0, 0, 255}));     // left border
    EXPECT_EQ(at(*image, 8.5, 16.5), (P{255, 255, 255, 255})); // open bottom: fill to the edge
    // The corner's centre is (8, 8), so this point is about 10.6 away, beyond the radius of 8.
    EXPECT_EQ(at(*image, 0.5, 0.5)[3], 0);                     // outside the rounded corner
    // Left and right caps of 8 leave one column of the 17 to stretch. The bottom has neither
    // rounded corners nor a border, so its cap is 0.
    EXPECT_EQ(caps, (EdgeInsets{8, 8, 0, 8}));
}

TEST(ShapeGenerator, EllipseAndPlainRectangle) {
    platform::TestEnvironment env;
    auto ellipse = VQUIShapeGenerator::imageOfEllipseWithSize({10, 10}, platform::Color::blackColor());
    EXPECT_EQ(at(*ellipse, 5, 5)[3], 255);
    EXPECT_EQ(at(*ellipse, 0.5, 0.5)[3], 0);
    auto rect = VQUIShapeGenerator::imageOfRectangleWithSize({4, 3}, platform::Color::blackColor());
    EXPECT_EQ(rect->size(), (Size{4, 3}));
    EXPECT_EQ(at(*rect, 0.2, 0.2)[3], 255);
}

} // namespace
