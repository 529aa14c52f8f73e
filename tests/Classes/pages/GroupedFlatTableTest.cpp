/*
 * Checks a table that shows several sections as one flat section of an inner table, where a
 * section becomes a header row followed by its own rows. The owner answers in outer paths (section
 * and row), and the tests compare these with the inner table's row numbers, heights, selection and
 * batch changes. The owner's counts are plain data that the table does not watch, so a test that
 * changes them after the first load follows with reloadData, or makes the change inside a batch.
 */
#include "Classes/pages/GroupedFlatTable.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Data source and delegate in one, steered through its public fields. The tag it puts on a cell
// records the outer path the table asked for: {1, 0} gives 100 and {0, 19} gives 19, which stays
// unambiguous while a section has at most 100 rows.
class FlatTableOwner : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<long> counts{3, 2};
    // When false, the base class answers instead, as for a data source that gives no section
    // count.
    bool answersSections = true;
    std::optional<double> headerHeight;
    std::vector<IndexPath> selected;

    long numberOfSectionsInTableView(TableView& table) override {
        return answersSections ? long(counts.size()) : TableViewDataSource::numberOfSectionsInTableView(table);
    }
    long numberOfRowsInSection(TableView&, long section) override { return counts[std::size_t(section)]; }
    TableViewCellPtr cellForRowAtIndexPath(TableView& table, const IndexPath& path) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
        // Set on reused cells as well, since a dequeued cell still carries the tag of its former
        // row.
        cell->setTag(path.section * 100 + path.row);
        return cell;
    }
    std::optional<double> heightForHeaderInSection(TableView&, long) override { return headerHeight; }
    ViewPtr viewForHeaderInSection(TableView&, long) override { return std::make_shared<View>(Rect{0, 0, 50, 20}); }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& path) override { selected.push_back(path); }
};

struct FlatTableFixture {
    // Declared first, so the environment exists before the owner and the table are made and
    // outlives them both.
    TestEnvironment env;
    std::shared_ptr<FlatTableOwner> owner = std::make_shared<FlatTableOwner>();
    std::shared_ptr<GroupedFlatTable> table = std::make_shared<GroupedFlatTable>(Rect{0, 0, 320, 480});
    FlatTableFixture() {
        table->setDataSource(owner);
        table->setDelegate(owner);
        table->setRowHeight(40);
    }
    std::shared_ptr<TableView> inner() const { return table->innerTable(); }
};

} // namespace

TEST(GroupedFlatTableTest, TranslatesBetweenOuterPathsAndInnerRows) {
    FlatTableFixture f;
    EXPECT_EQ(f.inner()->numberOfSections(), 1);
    // Counts {3, 2} make two headers and five rows. Inner row 0 is the first header, 1 to 3 its
    // rows, 4 the second header, 5 and 6 its rows. A header's outer path has row -1.
    EXPECT_EQ(f.inner()->numberOfRowsInSection(0), 7);
    EXPECT_EQ(f.table->outerIndexPathForInnerRow(0), (IndexPath{0, -1}));
    EXPECT_EQ(f.table->outerIndexPathForInnerRow(4), (IndexPath{1, -1}));
    EXPECT_EQ(f.table->outerIndexPathForInnerRow(6), (IndexPath{1, 1}));
    // The count simply runs on past the end: row 7 would be the header of a section 2, so row 8 is
    // that section's row 0.
    EXPECT_EQ(f.table->outerIndexPathForInnerRow(8), (IndexPath{2, 0})) << "past the last section";
    EXPECT_EQ(f.table->innerRowForIndexPath({1, 1}), 6);
    EXPECT_EQ(f.table->innerRowForIndexPath({0, 0}), 1);
    EXPECT_EQ(f.table->numberOfRowsInSection(1), 2);

    // Headers now sit at inner rows 0, 4 and 5, because the empty section 1 adds its header and
    // nothing else.
    f.owner->counts = {3, 0, 2};
    f.table->reloadData();
    EXPECT_EQ(f.inner()->numberOfRowsInSection(0), 8) << "an empty section keeps its header row";
    EXPECT_EQ(f.table->outerIndexPathForInnerRow(5), (IndexPath{2, -1}));

    f.owner->answersSections = false;
    f.table->reloadData();
    EXPECT_EQ(f.inner()->numberOfRowsInSection(0), 4) << "no section count: one section";
}

TEST(GroupedFlatTableTest, HeaderRowsTakeTheHeaderHeightPlusTheGap) {
    FlatTableFixture f;
    // The inner rows are header, row, header, header, row. The gap of 10 is added to headers after
    // the first, so row 0 stays at the bare header height while rows 2 and 3 get 10 more: 32 + 10
    // = 42.
    f.owner->counts = {1, 0, 1};
    f.table->layoutIfNeeded();
    EXPECT_EQ(f.inner()->rectForRowAtIndexPath({0, 0}).height(), 0) << "no header height: the inner table's (0)";
    EXPECT_EQ(f.inner()->rectForRowAtIndexPath({0, 2}).height(), 10);
    EXPECT_EQ(f.inner()->rectForRowAtIndexPath({0, 1}).height(), 40);

    f.owner->headerHeight = 32;
    f.table->reloadData();
    f.table->layoutIfNeeded();
    EXPECT_EQ(f.inner()->rectForRowAtIndexPath({0, 0}).height(), 32);
    EXPECT_EQ(f.inner()->rectForRowAtIndexPath({0, 2}).height(), 42);
    EXPECT_EQ(f.inner()->rectForRowAtIndexPath({0, 3}).height(), 42);
    auto header = f.inner()->cellForRowAtIndexPath({0, 3});
    ASSERT_TRUE(header);
    EXPECT_EQ(header->reuseIdentifier(), GroupedFlatTable::kHeaderCellIdentifier);
    // The delegate's view is 50 wide and starts at y 0. In the header cell it is moved below the
    // gap and stretched to the table's width.
    auto view = header->contentView()->viewWithTag(GroupedFlatTable::kHeaderViewTag);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->frame().y(), 10);
    EXPECT_EQ(view->frame().width(), 320);
    EXPECT_EQ(GroupedFlatTable::kHeaderViewTag, 1734767720);
}

TEST(GroupedFlatTableTest, SelectionSpeaksOuterPathsAndIgnoresHeaders) {
    FlatTableFixture f;
    f.table->layoutIfNeeded();
    f.inner()->selectRowByUser({0, 4});
    EXPECT_TRUE(f.owner->selected.empty()) << "a header row does nothing";
    f.inner()->selectRowByUser({0, 6});
    ASSERT_EQ(f.owner->selected.size(), 1u);
    EXPECT_EQ(f.owner->selected[0], (IndexPath{1, 1}));
    EXPECT_EQ(f.table->indexPathForSelectedRow(), (IndexPath{1, 1}));

    // Selection by code takes an outer path too: {0, 2} lies one header further down, at inner row
    // 3.
    f.table->selectRowAtIndexPath({0, 2}, false, TableViewScrollPosition::None);
    EXPECT_EQ(f.inner()->indexPathForSelectedRow(), (IndexPath{0, 3}));
    auto cell = f.table->gftCellForRowAtIndexPath({0, 2});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->tag(), 2);
    EXPECT_EQ(f.table->gftIndexPathForCell(*cell), (IndexPath{0, 2}));
    // Mind the two lookups: gftIndexPathForCell answers with the outer path, while
    // indexPathForCell keeps the inner table's numbering.
    EXPECT_EQ(f.table->indexPathForCell(*cell), (IndexPath{0, 3})) << "the inner path";
}

TEST(GroupedFlatTableTest, VisibleCellsMidSectionHoldNoHeaderRows) {
    FlatTableFixture f;
    f.owner->counts = {20, 20};
    f.owner->headerHeight = 30;
    f.table->setFrame({0, 0, 320, 200});
    f.table->layoutIfNeeded();
    // Section 0's last rows, section 1's header (inner row 21) and its first rows.
    f.table->setContentOffset({0, 30 + 17 * 40}, false);
    f.table->layoutIfNeeded();
    auto shown = f.inner()->visibleCells();
    auto cells = f.table->visibleCells();
    ASSERT_EQ(cells.size() + 1, shown.size()) << "exactly the header row removed";
    std::vector<long> tags;
    for (const auto& cell : cells) tags.push_back(cell->tag());
    EXPECT_EQ(tags, (std::vector<long>{17, 18, 19, 100}));
}

TEST(GroupedFlatTableTest, BatchChangesTranslateEveryPath) {
    FlatTableFixture f;
    f.table->layoutIfNeeded();
    f.table->beginUpdates();
    (void)f.table->deleteRowsAtIndexPaths({{1, 0}}, TableViewRowAnimation::Fade);
    // The owner's counts must drop before endUpdates, so that they agree with the deleted row: 2 -
    // 1 = 1. The path {1, 0} becomes inner row 5, after two headers and three rows.
    f.owner->counts = {3, 1};
    ASSERT_TRUE(f.table->endUpdates());
    ASSERT_EQ(f.table->lastAppliedUpdates().size(), 1u);
    EXPECT_EQ(f.table->lastAppliedUpdates()[0].rows, (std::vector<IndexPath>{{0, 5}}));
}
