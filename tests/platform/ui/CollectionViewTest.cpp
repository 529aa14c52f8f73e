/*
 * Runs a collection view with a horizontal flow layout against a scripted strip of items and
 * checks placement, cell reuse, reloading, selection and layout overrides. The strip is both data
 * source and delegate, so its list of widths decides the item count as well as the sizes. The view
 * keeps the counts it has read, so a test that changes the list must reload before the change
 * shows.
 */
#include "platform/ui/CollectionView.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A strip of items, each with its own width; counts the cells it makes and the taps it hears.
struct Strip : CollectionViewDataSource, CollectionViewDelegateFlowLayout {
    std::vector<double> widths;
    int made = 0;
    // Filled only by the delegate callback, which lets a test tell a selection made by the user
    // from one made by code.
    std::vector<long> tapped;
    Point forcedTarget{-1, -1};

    long numberOfItemsInSection(CollectionView&, long) override { return long(widths.size()); }
    CollectionViewCellPtr cellForItemAtIndexPath(CollectionView& view, const IndexPath& ip) override {
        return view.dequeueReusableCellWithReuseIdentifier("tile", ip);
    }
    std::optional<Size> sizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout&, const IndexPath& ip) override {
        return Size{widths[std::size_t(ip.item())], 40};
    }
    // The order is top, left, bottom, right. With items 40 high the content is 6 + 40 + 4 = 50
    // high, exactly the height of the view.
    std::optional<EdgeInsets> insetForSectionAtIndex(CollectionView&, CollectionViewFlowLayout&, long) override {
        return EdgeInsets{6, 5, 4, 5};
    }
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath& ip) override { tapped.push_back(ip.item()); }
    void didDeselectItemAtIndexPath(CollectionView&, const IndexPath& ip) override { untapped.push_back(ip.item()); }
    std::vector<long> untapped;
};

// Scales every item to a half and snaps a throw to 100-point steps.
struct HalfLayout : CollectionViewFlowLayout {
    int invalidations = 0;
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) override {
        // The flow layout places the items first; only scale and alpha are changed afterwards, so
        // the positions stay those of the plain flow.
        auto all = CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
        for (auto& a : all) {
            a.scale = 0.5;
            a.alpha = 0.25;
        }
        return all;
    }
    bool shouldInvalidateLayoutForBoundsChange(const Rect&) override {
        ++invalidations;
        return true;
    }
    // A proposed x of 130 gives round(1.3) * 100 = 100, while 150 would go up to 200. The y is
    // forced to 0.
    Point targetContentOffsetForProposedContentOffset(Point proposed, Point) override {
        return {std::round(proposed.x / 100) * 100, 0};
    }
};

struct CollectionViewTest : ::testing::Test {
    std::shared_ptr<Strip> strip = std::make_shared<Strip>();
    // Set the widths before calling this, because the layout pass at its end already asks for the
    // items.
    std::shared_ptr<CollectionView> make(std::shared_ptr<CollectionViewFlowLayout> layout = nullptr) {
        if (!layout) layout = std::make_shared<CollectionViewFlowLayout>();
        layout->setScrollDirection(CollectionViewScrollDirection::Horizontal);
        // The insets leave room for one 40-point item in the height, so each item is a line of its
        // own and this spacing is the gap between neighbours.
        layout->setMinimumLineSpacing(4);
        auto view = std::make_shared<CollectionView>(Rect{0, 0, 300, 50}, layout);
        view->setDataSource(strip);
        view->setDelegate(strip);
        // Counts only cells that are newly built; a reused cell does not pass through here. The
        // name must match the one the strip dequeues with.
        view->registerCellFactory("tile", [this](Rect frame) {
            ++strip->made;
            return std::make_shared<CollectionViewCell>(frame);
        });
        view->layoutIfNeeded();
        return view;
    }
};

TEST_F(CollectionViewTest, HorizontalFlowPlacesItemsWithInsetsSpacingAndDelegateSizes) {
    strip->widths = {100, 50, 100};
    auto view = make();
    EXPECT_EQ(view->contentSize(), (Size{5 + 100 + 4 + 50 + 4 + 100 + 5, 6 + 40 + 4}));
    // Item 1 starts after the left inset, item 0 and one gap: 5 + 100 + 4 = 109. Item 2 follows at
    // 109 + 50 + 4 = 163.
    EXPECT_EQ(view->layoutAttributesForItemAtIndexPath({0, 1})->frame, (Rect{109, 6, 50, 40}));
    ASSERT_EQ(view->visibleCells().size(), 3u);
    EXPECT_EQ(view->cellForItemAtIndexPath({0, 2})->frame(), (Rect{163, 6, 100, 40}));
    // Index 3 is one past the last item and gives no attributes.
    EXPECT_FALSE(view->layoutAttributesForItemAtIndexPath({0, 3}));
}

TEST_F(CollectionViewTest, CellsScrollingOutAreReusedAndIndexPathsFollowTheCells) {
    strip->widths.assign(60, 100);
    auto view = make();
    const int madeAtFirst = strip->made;
    EXPECT_EQ(madeAtFirst, 3); // 5..105, 109..209, 213..313 reach into 300
    auto first = view->cellForItemAtIndexPath({0, 0});
    // Item n starts at 5 + 104n, so the window from 2000 to 2300 touches items 19 (1981 to 2081)
    // to 22 (from 2293): four cells where the first screen had three.
    view->setContentOffset({2000, 0});
    EXPECT_FALSE(view->cellForItemAtIndexPath({0, 0}));
    for (const auto& cell : view->visibleCells()) {
        auto path = view->indexPathForCell(*cell);
        ASSERT_TRUE(path);
        // A reused cell must have moved to the frame of the item it now stands for.
        EXPECT_EQ(cell->frame(), view->layoutAttributesForItemAtIndexPath(*path)->frame);
    }
    view->setContentOffset({4000, 0});
    // Offset 4000 again touches four items, 38 to 41, so one cell beyond the first three is enough
    // if those that scrolled out are reused.
    EXPECT_LE(strip->made, madeAtFirst + 1);
    EXPECT_FALSE(view->indexPathForCell(*std::make_shared<CollectionViewCell>()));
}

TEST_F(CollectionViewTest, ReloadAsksTheCountsAgainAndEmptiesTheSelection) {
    strip->widths = {100, 100};
    auto view = make();
    view->selectItemAtIndexPath({0, 1}, false);
    EXPECT_TRUE(view->cellForItemAtIndexPath({0, 1})->isSelected());
    strip->widths = {100};
    // The list is already shorter, but the view answers from the counts it read before until it is
    // told to reload.
    EXPECT_EQ(view->numberOfItemsInSection(0), 2);
    view->reloadData();
    view->layoutIfNeeded();
    EXPECT_EQ(view->numberOfItemsInSection(0), 1);
    EXPECT_TRUE(view->indexPathsForSelectedItems().empty());
    EXPECT_EQ(view->visibleCells().size(), 1u);
    // Of the two cells, one shows the remaining item and the other waits for reuse.
    EXPECT_EQ(view->reusableCellCount("tile"), 1u);
}

TEST_F(CollectionViewTest, TapSelectsAndTellsTheDelegateDeselectClears) {
    strip->widths = {100, 100};
    auto view = make();
    view->selectItemByUser({0, 1});
    // There is no item 7, so this selects nothing and the delegate is not called.
    view->selectItemByUser({0, 7});
    EXPECT_EQ(strip->tapped, std::vector<long>{1});
    view->deselectItemAtIndexPath({0, 1}, true);
    EXPECT_FALSE(view->cellForItemAtIndexPath({0, 1})->isSelected());
}

TEST_F(CollectionViewTest, ASelectionReplacesTheOneBeforeUnlessManyAreAllowed) {
    strip->widths = {100, 100, 100};
    auto view = make();
    view->selectItemAtIndexPath({0, 0}, false);
    view->selectItemByUser({0, 1});
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 1}}));
    EXPECT_FALSE(view->cellForItemAtIndexPath({0, 0})->isSelected());
    // Item 0 was selected by code, yet the delegate hears it let go because a user's tap replaced
    // it.
    EXPECT_EQ(strip->untapped, std::vector<long>{0});
    view->selectItemAtIndexPath({0, 2}, false); // by code: the delegate hears nothing
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(strip->untapped, std::vector<long>{0});

    // A selection right after a reload survives the reload's lazy work.
    view->reloadData();
    view->selectItemAtIndexPath({0, 1}, false);
    view->layoutIfNeeded();
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 1}}));
    EXPECT_TRUE(view->cellForItemAtIndexPath({0, 1})->isSelected());

    view->setAllowsMultipleSelection(true);
    view->selectItemByUser({0, 0});
    // The paths come back in index order, not in the order of selection: item 1 was selected
    // first.
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 0}, {0, 1}}));
}

TEST_F(CollectionViewTest, LayoutAttributesCarryScaleAndAlphaAndTheDragEndTarget) {
    strip->widths.assign(10, 100);
    auto layout = std::make_shared<HalfLayout>();
    auto view = make(layout);
    auto cell = view->cellForItemAtIndexPath({0, 0});
    EXPECT_DOUBLE_EQ(cell->alpha(), 0.25);
    EXPECT_DOUBLE_EQ(cell->frame().width(), 50);
    // Scaling keeps the centre: the item spans 5 to 105, so at half size it is 50 wide and still
    // centred on 55.
    EXPECT_DOUBLE_EQ(cell->frame().midX(), 55);
    const int before = layout->invalidations;
    view->dragBy({130, 0}, {1, 0});
    EXPECT_GT(layout->invalidations, before);
    // The drag alone would leave the view at 130; the layout's target decides where it comes to
    // rest.
    EXPECT_EQ(view->contentOffset(), (Point{100, 0}));
}

} // namespace
