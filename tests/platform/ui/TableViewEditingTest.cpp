#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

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
    EXPECT_EQ(rows->log, (std::vector<std::string>{"action 2", "commit 1 1"}));
}

TEST(TableViewEditingTest, RowsStartBelowTheTableHeaderView) {
    auto table = std::make_shared<TableView>(Rect{0, 0, 320, 400});
    auto rows = std::make_shared<EditableRows>();
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->layoutIfNeeded();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).minY(), 0);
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
