/*
 * Checks a horizontally scrolling view that shows one whole item centred between slices of its
 * neighbours. One test derives the spacing and insets from the item width, compares them with the
 * layout after a layout pass, then converts between item index and scroll offset in both
 * directions.
 */
#include "Classes/cards/VQUPartialItemsCollectionView.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

namespace partial_items_collection_view_test {

TEST(PartialItemsCollectionView, CentresOneItemWithAThirdOfEachNeighbour) {
    platform::TestEnvironment env;
    EXPECT_DOUBLE_EQ(VQUPartialItemsCollectionView::itemWidthForScreenWidth(375), 146.1796875);

    auto view = VQUPartialItemsCollectionView::create({0, 0, 375, 200});
    EXPECT_EQ(view->decelerationRate(), platform::ScrollView::kDecelerationRateFast);
    EXPECT_EQ(view->collectionViewLayout()->scrollDirection(), platform::CollectionViewScrollDirection::Horizontal);
    view->layoutIfNeeded();
    const double item = VQUPartialItemsCollectionView::itemWidth();
    // The item takes one width and the two slices 0.35 each, so what is left of 375 after 1.7
    // widths is split into two gaps. An item 146.18 wide leaves 126.49, or 63.25 per gap.
    const double spacing = (375 - 1.7 * item) * 0.5;
    const auto& layout = *view->collectionViewLayout();
    EXPECT_DOUBLE_EQ(layout.minimumLineSpacing(), spacing);
    EXPECT_DOUBLE_EQ(layout.sectionInset().left, 0.35 * item + spacing);
    EXPECT_DOUBLE_EQ(layout.sectionInset().right, 0.35 * item + spacing);
    EXPECT_EQ(layout.itemSize(), (platform::Size{item, 200}));
    // The item, both side parts and both gaps fill the width.
    EXPECT_DOUBLE_EQ(item + 2 * 0.35 * item + 2 * spacing, 375);

    const double pitch = item + spacing;
    EXPECT_DOUBLE_EQ(view->contentOffsetXFromIndex(2), 2 * pitch);
    struct Case {
        double x;
        // Offsets round to the nearest pitch, halves away from zero: 0.5 gives 1 and -0.5 gives
        // -1. The index isn't clamped to the first item.
        long index;
    } cases[] = {{0, 0}, {0.5 * pitch, 1}, {0.49 * pitch, 0}, {2 * pitch + 1, 2}, {-0.5 * pitch, -1}};
    for (const auto& c : cases) EXPECT_EQ(view->indexFromContentOffsetX(c.x), c.index) << c.x;
}

} // namespace partial_items_collection_view_test
