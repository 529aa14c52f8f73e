/*
 * Checks how swiping a table row shows action buttons, how those buttons run or go away, and how a
 * header view pushes the rows down. EditableRows is both data source and delegate and writes each
 * action, commit and selection into one log, which tests compare whole, so an extra callback fails
 * them as surely as a missing one. Two tests drive a bare table; the others use SwipedRows, which
 * sends touches through a window. Rows are 44 points high, so y 66 falls in row 1 and y 110 in row
 * 2.
 */
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Row 0 refuses editing, rows 1 and 2 allow it. customActions picks between the two outcomes of a
// swipe: one action of the row's own, or an empty list, after which the deletion arrives as a
// commit.
class EditableRows : public TableViewDataSource, public TableViewDelegate {
public:
    long numberOfRowsInSection(TableView&, long) override { return 3; }
    TableViewCellPtr cellForRowAtIndexPath(TableView&, const IndexPath&) override {
        return std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
    }
    bool canEditRowAtIndexPath(TableView&, const IndexPath& path) override { return path.row != 0; }
    std::vector<TableViewRowAction> editActionsForRowAtIndexPath(TableView&, const IndexPath&) override {
        if (!customActions) return {};
        return {{"   ", [this](const IndexPath& path) { log.push_back("action " + std::to_string(path.row)); }, nullptr}};
    }
    void commitEditingStyleForRowAtIndexPath(TableView&, int style, const IndexPath& path) override {
        log.push_back("commit " + std::to_string(style) + " " + std::to_string(path.row));
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& path) override {
        log.push_back("select " + std::to_string(path.row));
    }
    bool customActions = true;
    std::vector<std::string> log;
};

} // namespace

TEST(TableViewEditingTest, ASwipeRunsTheRowsActionOrCommitsADeletion) {
    auto table = std::make_shared<TableView>(Rect{0, 0, 320, 400});
    auto rows = std::make_shared<EditableRows>();
    table->setDataSource(rows);
    table->setDelegate(rows);
    EXPECT_FALSE(table->swipeRowAndTapAction({0, 0}, 0)); // may not be edited
    EXPECT_TRUE(table->swipeRowAndTapAction({0, 2}, 0));
    EXPECT_FALSE(table->swipeRowAndTapAction({0, 2}, 1));
    EXPECT_FALSE(table->swipeRowAndTapAction({0, 7}, 0));
    rows->customActions = false;
    EXPECT_TRUE(table->swipeRowAndTapAction({0, 1}, 0));
    // The calls that returned false left no trace. The second entry carries style 1 and row 1,
    // because with customActions off the tap goes to the commit callback.
    EXPECT_EQ(rows->log, (std::vector<std::string>{"action 2", "commit 1 1"}));
}

TEST(TableViewEditingTest, RowsStartBelowTheTableHeaderView) {
    auto table = std::make_shared<TableView>(Rect{0, 0, 320, 400});
    auto rows = std::make_shared<EditableRows>();
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->layoutIfNeeded();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).minY(), 0);
    // The table stretches the width from 100 to its own 320 but keeps the height of 92, which is
    // where row 0 then starts.
    auto header = std::make_shared<View>(Rect{0, 0, 100, 92});
    table->setTableHeaderView(header);
    table->layoutIfNeeded();
    EXPECT_EQ(header->superview(), table);
    EXPECT_EQ(header->frame().width(), 320);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).minY(), 92);
    EXPECT_EQ(table->contentSize().height, 92 + 3 * 44);
    table->setTableHeaderView(nullptr);
    table->layoutIfNeeded();
    EXPECT_EQ(header->superview(), nullptr);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).minY(), 0);
}

// Rows of 44 points in a window, dragged with the mouse as a finger would.
struct SwipedRows {
    TestEnvironment env;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 320, 400});
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect{0, 0, 320, 400});
    std::shared_ptr<EditableRows> rows = std::make_shared<EditableRows>();
    SwipedRows() {
        window->makeKeyAndVisible();
        window->addSubview(table);
        table->setDataSource(rows);
        table->setDelegate(rows);
        // Layout comes last, once the table has its data source, so that rows have cells and
        // frames before the first touch.
        window->layoutIfNeeded();
    }
    // Passes the halfway point first, so a drag from {300, 66} to {200, 68} goes through {250, 67}
    // and the table sees two moves before the finger lifts.
    void drag(Point from, Point to) {
        window->touchDown(from);
        window->touchMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
        window->touchMove(to);
        window->touchUp(to);
    }
    // Dereferences the cell unchecked, so the row must be on screen.
    double rowX(long row) { return table->cellForRowAtIndexPath({0, row})->frame().minX(); }
};

TEST(TableViewEditingTest, ADragLeftOnARowShowsItsActionsAndATapOnOneRunsIt) {
    SwipedRows t;
    t.drag({300, 66}, {200, 68}); // the second row
    ASSERT_EQ(t.table->swipedRow(), (IndexPath{0, 1}));
    ASSERT_EQ(t.table->swipeActionButtons().size(), 1u);
    const Rect button = t.table->swipeActionButtons()[0]->frame();
    // Row 1 spans y 44 to 88, and the button fills that height against the right edge.
    EXPECT_EQ(button, (Rect{320 - TableView::kSwipeActionMinimumWidth, 44, TableView::kSwipeActionMinimumWidth, 44}));
    EXPECT_EQ(t.rowX(1), 0);          // in place under the button (which takes the tap below): its artwork still shows
    EXPECT_TRUE(t.rows->log.empty()); // neither selected nor deleted yet

    // The button's frame serves as a window point because the table sits at the window's origin
    // and is not scrolled.
    t.window->tap({button.midX(), button.midY()});
    EXPECT_EQ(t.rows->log, (std::vector<std::string>{"action 1"}));
    EXPECT_FALSE(t.table->swipedRow());
    EXPECT_TRUE(t.table->swipeActionButtons().empty());
    EXPECT_EQ(t.rowX(1), 0);
}

TEST(TableViewEditingTest, WhatADragOnARowDoesDependsOnTheRowAndTheWayItGoes) {
    struct Case {
        const char* name;
        Point from, to;
        bool customActions;
        std::vector<std::string> log;
        bool swiped;
    };
    for (const Case& c : {
             // Moving 6 left and 2 up still counts as a tap on row 1, while the 15 points of the
             // third case are too many for a tap and too few for a swipe. Going 40 left and 50
             // down fails as a swipe because the vertical part is larger. The last case ends
             // swiped with an empty log, since the deletion waits for a tap on its button.
             Case{"a wander within the slop is a tap", {300, 66}, {294, 64}, true, {"select 1"}, false},
             Case{"a row that may not be edited is not swiped, nor selected", {300, 22}, {200, 22}, true, {}, false},
             Case{"a drag short of a swipe selects nothing", {300, 66}, {285, 66}, true, {}, false},
             Case{"a drag to the right selects nothing", {100, 66}, {250, 66}, true, {}, false},
             Case{"a drag mostly down selects nothing", {300, 100}, {260, 150}, true, {}, false},
             Case{"no actions of its own: a delete button", {300, 110}, {150, 110}, false, {}, true},
         }) {
        SwipedRows t;
        t.rows->customActions = c.customActions;
        t.drag(c.from, c.to);
        EXPECT_EQ(t.rows->log, c.log) << c.name;
        EXPECT_EQ(t.table->swipedRow().has_value(), c.swiped) << c.name;
    }
}

TEST(TableViewEditingTest, TheDefaultDeleteButtonCommitsTheDeletion) {
    SwipedRows t;
    t.rows->customActions = false;
    t.drag({300, 110}, {150, 110});
    ASSERT_EQ(t.table->swipeActionButtons().size(), 1u);
    const Rect button = t.table->swipeActionButtons()[0]->frame();
    t.window->tap({button.midX(), button.midY()});
    EXPECT_EQ(t.rows->log, (std::vector<std::string>{"commit 1 2"}));
}

TEST(TableViewEditingTest, ShownActionsGoAwayOnATouchOnAnyRowOrAReload) {
    SwipedRows t;
    t.drag({300, 66}, {200, 66});
    t.window->tap({100, 110}); // another row: the actions go, nothing is selected
    EXPECT_FALSE(t.table->swipedRow());
    EXPECT_EQ(t.rowX(1), 0);
    t.drag({300, 66}, {200, 66});
    // Row 1 is open here, so the touch on row 2 is spent on closing it. The same drag opens row 2
    // below, once nothing is showing.
    t.drag({300, 110}, {200, 110}); // a swipe on another row only puts them away
    EXPECT_FALSE(t.table->swipedRow());
    EXPECT_TRUE(t.rows->log.empty());

    t.drag({300, 110}, {200, 110});
    EXPECT_EQ(t.table->swipedRow(), (IndexPath{0, 2}));

    t.table->reloadData();
    EXPECT_FALSE(t.table->swipedRow());
    EXPECT_TRUE(t.table->swipeActionButtons().empty());
    // A leftover button would stand near the right edge and a shifted cell away from 0, so either
    // would fail here.
    for (const auto& view : t.table->subviews()) EXPECT_EQ(view->frame().minX(), 0);
}
