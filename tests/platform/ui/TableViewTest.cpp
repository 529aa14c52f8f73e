#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

#include <map>

using namespace platform;

namespace {

// Rows of text per section; counts every cell it makes and every display callback.
struct Rows : TableViewDataSource, TableViewDelegate {
    std::vector<std::vector<std::string>> sections;
    std::map<long, double> heights; // by row, any section
    int made = 0;
    std::vector<IndexPath> displayed, ended;

    long numberOfSectionsInTableView(TableView&) override { return long(sections.size()); }
    long numberOfRowsInSection(TableView&, long s) override { return long(sections[std::size_t(s)].size()); }
    TableViewCellPtr cellForRowAtIndexPath(TableView& table, const IndexPath& ip) override {
        TableViewCellPtr cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            ++made;
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
        }
        cell->textLabel()->setText(sections[std::size_t(ip.section)][std::size_t(ip.row)]);
        return cell;
    }
    std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath& ip) override {
        auto it = heights.find(ip.row);
        return it == heights.end() ? std::nullopt : std::optional<double>(it->second);
    }
    void willDisplayCell(TableView&, TableViewCell&, const IndexPath& ip) override { displayed.push_back(ip); }
    void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath& ip) override { ended.push_back(ip); }
};

std::vector<std::string> numbered(int n, const std::string& prefix = "r") {
    std::vector<std::string> rows;
    for (int i = 0; i < n; ++i) rows.push_back(prefix + std::to_string(i));
    return rows;
}

std::string textAt(TableView& table, IndexPath ip) {
    auto cell = table.cellForRowAtIndexPath(ip);
    return cell ? cell->textLabel()->text() : "<none>";
}

struct Fixture {
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect(0, 0, 200, 100));
    Fixture(std::vector<std::vector<std::string>> sections, double rowHeight = 20) {
        rows->sections = std::move(sections);
        table->setRowHeight(rowHeight);
        table->setDataSource(rows);
        table->setDelegate(rows);
        table->layoutIfNeeded();
    }
};

} // namespace

TEST(TableViewTest, OnlyRowsInsideTheBoundsGetCellsAndScrollingReusesThem) {
    Fixture f({numbered(30)});
    EXPECT_EQ(f.table->contentSize().height, 600);
    EXPECT_EQ(f.table->visibleCells().size(), 5u);
    EXPECT_EQ(f.rows->made, 5);
    EXPECT_EQ(f.table->rectForRowAtIndexPath({0, 3}), Rect(0, 60, 200, 20));

    f.table->setContentOffset({0, 50}); // rows 2 to 7 are (partly) visible
    EXPECT_EQ(f.table->indexPathsForVisibleRows().front(), (IndexPath{0, 2}));
    EXPECT_EQ(f.table->indexPathsForVisibleRows().back(), (IndexPath{0, 7}));
    EXPECT_EQ(textAt(*f.table, {0, 7}), "r7");
    EXPECT_EQ(f.rows->made, 6) << "rows 0 and 1 went to the pool and came back as rows 5 to 7";
    EXPECT_EQ(f.rows->ended, (std::vector<IndexPath>{{0, 0}, {0, 1}}));

    f.table->scrollToRowAtIndexPath({0, 29}, TableViewScrollPosition::Top);
    EXPECT_EQ(f.table->contentOffset().y, 500) << "clamped to the end of the content";
    EXPECT_EQ(textAt(*f.table, {0, 29}), "r29");
    EXPECT_EQ(f.rows->made, 6);
}

TEST(TableViewTest, ScrollingIsClampedAndCanBeTurnedOff) {
    Fixture f({numbered(8)});
    f.table->scrollBy({0, 1000});
    EXPECT_EQ(f.table->contentOffset().y, 60);
    f.table->scrollBy({0, -1000});
    EXPECT_EQ(f.table->contentOffset().y, 0);
    f.table->setScrollEnabled(false);
    f.table->scrollBy({0, 30});
    EXPECT_EQ(f.table->contentOffset().y, 0);
}

TEST(TableViewTest, DelegateHeightsSectionsAndRowsAtPoints) {
    Fixture f({numbered(2, "a"), {}, numbered(3, "c")});
    f.rows->heights = {{1, 50}, {2, 0}};
    f.table->reloadData();
    EXPECT_EQ(f.table->rectForRowAtIndexPath({0, 1}), Rect(0, 20, 200, 50));
    EXPECT_EQ(f.table->rectForRowAtIndexPath({2, 0}), Rect(0, 70, 200, 20));
    EXPECT_EQ(f.table->contentSize().height, 140);
    EXPECT_EQ(f.table->indexPathForRowAtPoint({5, 95}), (IndexPath{2, 1}));
    EXPECT_FALSE(f.table->indexPathForRowAtPoint({5, 150}).has_value());
    EXPECT_EQ(textAt(*f.table, {2, 2}), "<none>") << "beyond the bounds";
}

TEST(TableViewTest, BatchUpdatesMoveSurvivingCellsAndReportCountMismatches) {
    struct Case {
        std::string name;
        std::vector<std::string> after;
        std::function<Status(TableView&)> update;
        bool ok;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"insert at the top", {"n", "r0", "r1", "r2", "r3", "r4"},
         [](TableView& t) { return t.insertRowsAtIndexPaths({{0, 0}}); }, true, {"n", "r0", "r1", "r2", "r3"}},
        {"delete and insert in one batch", {"r0", "r2", "x", "r3", "r4"},
         [](TableView& t) {
             return t.performBatchUpdates([&] {
                 (void)t.deleteRowsAtIndexPaths({{0, 1}});
                 (void)t.insertRowsAtIndexPaths({{0, 2}});
             });
         }, true, {"r0", "r2", "x", "r3", "r4"}},
        {"reload a row", {"r0", "R1", "r2", "r3", "r4"},
         [](TableView& t) { return t.reloadRowsAtIndexPaths({{0, 1}}); }, true, {"r0", "R1", "r2", "r3", "r4"}},
        {"count does not match", {"r0", "r1"},
         [](TableView& t) { return t.deleteRowsAtIndexPaths({{0, 0}}); }, false, {"r0", "r1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f({numbered(5)});
        f.rows->sections[0] = c.after;
        Status status = c.update(*f.table);
        EXPECT_EQ(status.ok(), c.ok);
        std::vector<std::string> shown;
        for (const IndexPath& ip : f.table->indexPathsForVisibleRows()) shown.push_back(textAt(*f.table, ip));
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(TableViewTest, SectionUpdatesRenumberTheSectionsAfterThem) {
    Fixture f({{"a"}, {"b"}, {"c"}});
    auto cellC = f.table->cellForRowAtIndexPath({2, 0});
    f.rows->sections = {{"a"}, {"c"}};
    ASSERT_TRUE(f.table->deleteSections({1}).ok());
    EXPECT_EQ(f.table->cellForRowAtIndexPath({1, 0}), cellC);
    f.rows->sections = {{"z"}, {"a"}, {"c"}};
    ASSERT_TRUE(f.table->insertSections({0}).ok());
    EXPECT_EQ(f.table->cellForRowAtIndexPath({2, 0}), cellC);
    EXPECT_EQ(textAt(*f.table, {0, 0}), "z");
}

TEST(TableViewTest, RegisteredFactoryMakesCellsWhenThePoolIsEmpty) {
    TableView table(Rect(0, 0, 100, 100));
    int made = 0;
    table.registerCellFactory("x", [&] { ++made; return std::make_shared<TableViewCell>(TableViewCellStyle::Default, "x"); });
    EXPECT_TRUE(table.dequeueReusableCellWithIdentifier("x", {0, 0}));
    EXPECT_FALSE(table.dequeueReusableCellWithIdentifier("y", {0, 0}));
    EXPECT_EQ(made, 1);
}

TEST(TableViewTest, SelectionHonoursTheHighlightAnswer) {
    struct Picky : Rows {
        std::vector<IndexPath> selected;
        bool shouldHighlightRowAtIndexPath(TableView&, const IndexPath& ip) override { return ip.row != 1; }
        void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
    };
    auto picky = std::make_shared<Picky>();
    picky->sections = {numbered(3)};
    TableView table(Rect(0, 0, 100, 100));
    table.setDataSource(picky);
    table.setDelegate(picky);
    table.layoutIfNeeded();
    table.selectRowByUser({0, 0});
    table.selectRowByUser({0, 1});
    EXPECT_EQ(picky->selected, (std::vector<IndexPath>{{0, 0}}));
}

