/*
 * Checks small text tags pinned to a corner of a view. A placement holds the text, corner, insets
 * and shadow setting and can compute its frame without any label; the label comes into being when
 * the placement is assigned to a view. The first tests cover that calculation and the defaults,
 * the later ones the life of the label as placements are assigned, replaced, moved and cleared.
 */
#include "Classes/ui/VQUTagPlacement.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextLayout.h"
#include "support/UISnapshot.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

// A width of 1000 keeps these short texts on one line. Both sides are rounded up to whole points,
// the same size the frame calculation is expected to use.
Size measured(const AttributedString& text) {
    TextLayoutOptions options;
    options.width = 1000;
    TextMetrics metrics = TextLayout::measure(text, options);
    return {std::ceil(metrics.size.width), std::ceil(metrics.size.height)};
}

} // namespace

// Insets are given as top, left, bottom, right, and only the two touching the chosen corner
// matter. With 2, 3, 4, 6 the top left corner gives x 3 and y 2, while the bottom right one
// subtracts 6 and 4 from the far edges. An unknown corner such as 7 falls back to the origin and
// ignores the insets.
TEST(VQUTagPlacementTest, FrameFollowsCornerInsetsAndBackground) {
    auto host = std::make_shared<View>(Rect(0, 0, 100, 80));
    VQUTagPlacement plain("NEW", Color::whiteColor(), Font::systemFontOfSize(10), nullptr);
    const Size m = measured(plain.attributedText());
    ASSERT_GT(m.width, 0);
    plain.setInsets({5, 0, 0, 5});
    plain.setCorner(VQUTagPlacement::TopRight);
    EXPECT_EQ(plain.frameForView(*host), Rect(100 - m.width - 5, 5, m.width, m.height));

    // A coloured background: six points wider and 15 high.
    VQUTagPlacement red("NEW", Color::whiteColor(), Font::systemFontOfSize(10), Color::redColor());
    red.setInsets({5, 0, 0, 5});
    red.setCorner(VQUTagPlacement::TopRight);
    // The extra six points of width also move x, because the right edge has to stay 5 points from
    // the view's edge. The height is a fixed 15 and no longer follows the text.
    EXPECT_EQ(red.frameForView(*host), Rect(100 - (m.width + 6) - 5, 5, m.width + 6, 15));

    struct Case {
        unsigned corner;
        Rect expected;
    } cases[] = {
        {VQUTagPlacement::TopLeft, Rect(3, 2, m.width, m.height)},
        {VQUTagPlacement::BottomLeft, Rect(3, 80 - m.height - 4, m.width, m.height)},
        {VQUTagPlacement::BottomRight, Rect(100 - m.width - 6, 80 - m.height - 4, m.width, m.height)},
        {7, Rect(0, 0, m.width, m.height)},
    };
    for (const Case& c : cases) {
        plain.setInsets({2, 3, 4, 6});
        plain.setCorner(c.corner);
        EXPECT_EQ(plain.frameForView(*host), c.expected) << "corner " << c.corner;
    }
}

// Null font and colours turn into 10 points, black text and a clear background. A copy takes over
// only the attributed text; corner and shadow start again from their defaults.
TEST(VQUTagPlacementTest, DefaultsAndCopies) {
    VQUTagPlacement tag(std::string("HD"), nullptr, nullptr, nullptr);
    const TextAttributes& attributes = tag.attributedText().runs().front().attributes;
    EXPECT_EQ(attributes.font->pointSize(), 10);
    EXPECT_TRUE(sameColor(attributes.foregroundColor, Color::blackColor()));
    EXPECT_TRUE(sameColor(attributes.backgroundColor, Color::clearColor()));
    EXPECT_EQ(tag.corner(), 0u);
    tag.setCorner(3);
    tag.setHasShadow(true);
    auto copy = VQUTagPlacement::tagPlacementFromTag(tag);
    EXPECT_EQ(copy->attributedText(), tag.attributedText());
    EXPECT_EQ(copy->corner(), 0u);
    EXPECT_FALSE(copy->hasShadow());
}

TEST(VQUTagPlacementTest, AViewHoldsOneTagAndReassigningTheSameChangesNothing) {
    auto host = std::make_shared<ImageView>(Rect(0, 0, 100, 100));
    host->setBackgroundColor(Color::grayColor());
    auto first =
        std::make_shared<VQUTagPlacement>("LIVE", Color::whiteColor(), Font::boldSystemFontOfSize(10), Color::redColor());
    first->setCorner(VQUTagPlacement::TopRight);
    first->setInsets({5, 0, 0, 5});
    setTagPlacement(*host, first);
    ASSERT_TRUE(first->label());
    auto label = first->label();
    EXPECT_EQ(label->superview(), host);
    // Flexible left and bottom margins keep the distance to the top right corner when the view is
    // resized.
    EXPECT_EQ(label->autoresizingMask(), unsigned(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleBottomMargin));
    testsupport::writeUISnapshot(*host, "VQUTagPlacementTopRight");

    // Assigning the same placement again has to keep the label object, not build an equal one.
    setTagPlacement(*host, first);
    EXPECT_EQ(first->label(), label);

    auto second = std::make_shared<VQUTagPlacement>(AttributedString("2"));
    // A view has room for one tag, so the old label must be taken out before the new placement
    // counts as the view's own.
    setTagPlacement(*host, second);
    EXPECT_EQ(label->superview(), nullptr);
    EXPECT_EQ(tagPlacement(*host), second);
    // Moving a placement to another view takes it from the first.
    auto other = std::make_shared<View>(Rect(0, 0, 50, 50));
    setTagPlacement(*other, second);
    EXPECT_EQ(second->label()->superview(), other);

    setTagPlacement(*host, nullptr);
    EXPECT_EQ(tagPlacement(*host), nullptr);
}

TEST(VQUTagPlacementTest, ShadowOffKeepsTheBorder) {
    auto host = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto tag = std::make_shared<VQUTagPlacement>(AttributedString("TAG"));
    // The setting has to survive until the label exists and be applied to it then, which the
    // checks after the assignment show.
    tag->setHasShadow(true); // no label yet: only stored
    setTagPlacement(*host, tag);
    const LayerShadow& shadow = tag->label()->layerShadow();
    EXPECT_EQ(shadow.shadowOpacity, 1.0);
    EXPECT_EQ(shadow.shadowRadius, 4);
    ASSERT_TRUE(shadow.shadowPath);
    // The shadow's path is 4 points narrower than the label.
    EXPECT_EQ(shadow.shadowPath->bounds().width(), tag->label()->bounds().width() - 4);
    EXPECT_EQ(tag->label()->borderWidth(), 0.75);
    tag->setHasShadow(false);
    // The shadow is read from the label again after the change. Only its opacity drops to 0;
    // border and rasterizing stay as they were when the shadow was on.
    EXPECT_EQ(tag->label()->layerShadow().shadowOpacity, 0);
    EXPECT_EQ(tag->label()->borderWidth(), 0.75);
    EXPECT_TRUE(tag->label()->layerShadow().shouldRasterize);
}
