/*
 * Checks how a table turns its data source's answers into row positions, cells, header and footer
 * views, selection and scrolling. Rows is the common data source and delegate: it holds the text
 * per section and counts what the table asks for, and the other sources derive from it to add or
 * change answers. Fixture wires it to a table 200 by 100 with rows of 20 points by default, so
 * five rows fill the view and positions can be worked out by hand. Tests that insert or delete
 * rows edit the sections first and then tell the table, which checks the counts.
 */
#include "platform/ui/TableView.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/AnimationTransaction.h"

#include <gtest/gtest.h>

#include <map>

using namespace platform;

namespace {

// Rows of text per section; counts every cell it makes and every display callback.
struct Rows : TableViewDataSource, TableViewDelegate {
    // Read afresh on each call, so an edit here is visible to the table at its next question, even
    // before the change is reported.
    std::vector<std::vector<std::string>> sections;
    std::map<long, double> heights; // by row, any section
    // Counts cells built new and not those taken from the pool, which is how the tests tell reuse
    // from creation.
    int made = 0;
    int heightsAsked = 0;
    std::vector<IndexPath> displayed, ended;

    long numberOfSectionsInTableView(TableView&) override { return long(sections.size()); }
    long numberOfRowsInSection(TableView&, long s) override { return long(sections[std::size_t(s)].size()); }
    TableViewCellPtr cellForRowAtIndexPath(TableView& table, const IndexPath& ip) override {
        TableViewCellPtr cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            ++made;
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
        }
        // Set on reused cells too, since these still carry the text of their former row.
        cell->textLabel()->setText(sections[std::size_t(ip.section)][std::size_t(ip.row)]);
        return cell;
    }
    std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath& ip) override {
        ++heightsAsked;
        auto it = heights.find(ip.row);
        // Without an entry the table falls back on its own row height; an entry of 0 is a real
        // height.
        return it == heights.end() ? std::nullopt : std::optional<double>(it->second);
    }
    void willDisplayCell(TableView&, TableViewCell&, const IndexPath& ip) override { displayed.push_back(ip); }
    void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath& ip) override { ended.push_back(ip); }
};

// numbered(3) gives r0, r1 and r2, so a row's text still tells where it began after rows have
// moved.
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
    // The sections go in before the table gets its data source, as the layout at the end reads
    // them. That layout already makes cells and calls the delegate, so tests that count calls
    // clear the counters afterwards.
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

    // The view now covers y 50 to 150: row 2 ends at 60 and row 7 begins at 140. Rows 0 and 1 give
    // back two cells while rows 5, 6 and 7 need three, so one more is made and the count goes from
    // 5 to 6.
    f.table->setContentOffset({0, 50}); // rows 2 to 7 are (partly) visible
    EXPECT_EQ(f.table->indexPathsForVisibleRows().front(), (IndexPath{0, 2}));
    EXPECT_EQ(f.table->indexPathsForVisibleRows().back(), (IndexPath{0, 7}));
    EXPECT_EQ(textAt(*f.table, {0, 7}), "r7");
    EXPECT_EQ(f.rows->made, 6) << "rows 0 and 1 went to the pool and came back as rows 5 to 7";
    EXPECT_EQ(f.rows->ended, (std::vector<IndexPath>{{0, 0}, {0, 1}}));

    // Row 29 starts at 580, but the offset stops at 600 - 100 = 500. Rows 25 to 29 then fill the
    // view, and the six cells are enough for them.
    f.table->scrollToRowAtIndexPath({0, 29}, TableViewScrollPosition::Top);
    EXPECT_EQ(f.table->contentOffset().y, 500) << "clamped to the end of the content";
    EXPECT_EQ(textAt(*f.table, {0, 29}), "r29");
    EXPECT_EQ(f.rows->made, 6);
}

TEST(TableViewTest, ScrollingIsClampedAndCanBeTurnedOff) {
    Fixture f({numbered(8)});
    f.table->scrollBy({0, 1000});
    // Eight rows make 160 points, less the 100 in view.
    EXPECT_EQ(f.table->contentOffset().y, 60);
    f.table->scrollBy({0, -1000});
    EXPECT_EQ(f.table->contentOffset().y, 0);
    f.table->setScrollEnabled(false);
    f.table->scrollBy({0, 30});
    EXPECT_EQ(f.table->contentOffset().y, 0);
}

TEST(TableViewTest, DelegateHeightsSectionsAndRowsAtPoints) {
    Fixture f({numbered(2, "a"), {}, numbered(3, "c")});
    // The keys are rows in any section: row 1 is 50 high in sections 0 and 2, and row 2 of section
    // 2 has no height. The fixture has already laid out with the old heights, hence the reload.
    f.rows->heights = {{1, 50}, {2, 0}};
    f.table->reloadData();
    EXPECT_EQ(f.table->rectForRowAtIndexPath({0, 1}), Rect(0, 20, 200, 50));
    // Section 0 ends at 20 + 50 = 70 and the empty section 1 adds nothing. Section 2 has its rows
    // at 70, 90 and 140, the last of height 0, so the content ends at 140.
    EXPECT_EQ(f.table->rectForRowAtIndexPath({2, 0}), Rect(0, 70, 200, 20));
    EXPECT_EQ(f.table->contentSize().height, 140);
    // y 95 lies in the 50-point row that runs from 90 to 140, while y 150 is past the content.
    EXPECT_EQ(f.table->indexPathForRowAtPoint({5, 95}), (IndexPath{2, 1}));
    EXPECT_FALSE(f.table->indexPathForRowAtPoint({5, 150}).has_value());
    EXPECT_EQ(textAt(*f.table, {2, 2}), "<none>") << "beyond the bounds";
}

// Sections whose rows are alike: the same geometry as the rows' own answers, with no row asked.
struct AlikeRows : Rows {
    std::map<long, double> sectionHeights; // every row of that section
    int rowsAsked = 0;
    // Gives each row the height its section would answer, so the table must reach the same
    // geometry by either route. Sections missing from the map fall through to the heights by row.
    std::optional<double> heightForRowAtIndexPath(TableView& table, const IndexPath& ip) override {
        ++rowsAsked;
        if (auto it = sectionHeights.find(ip.section); it != sectionHeights.end()) return it->second;
        return Rows::heightForRowAtIndexPath(table, ip);
    }
    // When false, the section answer is withheld and the table has to ask row by row.
    bool answersSections = true;
    std::optional<double> heightForRowsInSection(TableView&, long section) override {
        auto it = sectionHeights.find(section);
        return answersSections && it != sectionHeights.end() ? std::optional<double>(it->second) : std::nullopt;
    }
};

TEST(TableViewTest, SectionsOfAlikeRowsLayOutAsTheirRowsWouldWithoutAskingThem) {
    auto alike = std::make_shared<AlikeRows>();
    // With 10-point headers the sections start at 0, 100, 1750110, 1750120 and 1750312, and the
    // content ends at 1750322. Section 2 has no rows, so its height of 9 adds nothing; section 4
    // has five rows of no height and adds its header alone.
    alike->sections = {numbered(3), numbered(100000), {}, numbered(4), numbered(5)};
    alike->sectionHeights = {{0, 30}, {1, 17.5}, {2, 9}, {4, 0}};
    // Key 2 would match row 2 of other sections as well, but those answer from sectionHeights
    // first.
    alike->heights = {{2, 50}}; // section 3's third row
    auto table = std::make_shared<TableView>(Rect(0, 0, 200, 100));
    table->setDataSource(alike);
    table->setDelegate(alike);
    table->setSectionHeaderHeight(10);
    // Writes the geometry down as strings (content size, row frames, rows at points, rows on
    // screen) so that two runs can be compared in one go. It leaves the table scrolled to the end.
    auto shape = [&] {
        std::vector<std::string> out{"size " + std::to_string(table->contentSize().height)};
        for (const IndexPath ip : {IndexPath{0, 2}, IndexPath{1, 0}, IndexPath{1, 99999}, IndexPath{3, 2}, IndexPath{4, 4}}) {
            const Rect r = table->rectForRowAtIndexPath(ip);
            out.push_back(std::to_string(r.minY()) + "+" + std::to_string(r.height()));
        }
        // 0 and 1750125 fall in headers. 45 is in row 1 of section 0, which runs from 40 to 70,
        // and 1750100 is in the last row of section 1, since (1750100 - 110) / 17.5 is about
        // 99999.4.
        for (double y : {0.0, 45.0, 112.0, 1750045.0, 1750100.0, 1750125.0, 1750199.0, 1750300.0}) {
            auto ip = table->indexPathForRowAtPoint({5, y});
            out.push_back(ip ? std::to_string(ip->section) + "." + std::to_string(ip->row) : std::string("-"));
        }
        // The last offset is the end of the scroll, 1750322 - 100.
        for (double y : {0.0, 700003.0, 1750060.0, 1750222.0}) {
            table->setContentOffset({0, y});
            std::string line;
            for (const auto& ip : table->indexPathsForVisibleRows())
                line += std::to_string(ip.section) + "." + std::to_string(ip.row) + " ";
            out.push_back(line);
        }
        return out;
    };
    // Drops whatever was asked while the table was being set up.
    alike->rowsAsked = 0;
    table->reloadData();
    const auto fast = shape();
    // Section 3 alone has no entry in sectionHeights, and its four rows make up the count; the
    // lookups and scrolls in shape() add nothing to it.
    EXPECT_EQ(alike->rowsAsked, 4) << "only the rows of the section that answers no height";
    alike->answersSections = false;
    // shape() ended at the bottom, so the second run is put back to the top, where the first
    // began.
    table->setContentOffset({0, 0});
    table->reloadData();
    EXPECT_EQ(shape(), fast);
    // Five headers plus sections 0, 1 and 3 come to 1750322. The comparison above would also pass
    // if both runs were wrong alike; this one ties them to a sum worked out by hand.
    EXPECT_EQ(fast[0], "size " + std::to_string(5 * 10 + 3 * 30 + 100000 * 17.5 + 3 * 44 + 50.0));
}

TEST(TableViewTest, BatchUpdatesMoveSurvivingCellsAndReportCountMismatches) {
    // after is the data source's content once it has changed, update reports that change to the
    // table, and shown is the text then expected in the visible rows.
    struct Case {
        std::string name;
        std::vector<std::string> after;
        std::function<Status(TableView&)> update;
        bool ok;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"insert at the top",
         {"n", "r0", "r1", "r2", "r3", "r4"},
         [](TableView& t) {
             return t.insertRowsAtIndexPaths({{0, 0}});
         },
         true,
         {"n", "r0", "r1", "r2", "r3"}},
        {"delete and insert in one batch",
         {"r0", "r2", "x", "r3", "r4"},
         [](TableView& t) {
             // Index 1 is r1 in the rows before the batch, and index 2 is x in the rows after it.
             // The inner results are dropped because the batch returns a Status of its own, which
             // the test checks.
             return t.performBatchUpdates([&] {
                 (void)t.deleteRowsAtIndexPaths({{0, 1}});
                 (void)t.insertRowsAtIndexPaths({{0, 2}});
             });
         },
         true,
         {"r0", "r2", "x", "r3", "r4"}},
        {"reload a row",
         {"r0", "R1", "r2", "r3", "r4"},
         [](TableView& t) {
             return t.reloadRowsAtIndexPaths({{0, 1}});
         },
         true,
         {"r0", "R1", "r2", "r3", "r4"}},
        {"count does not match",
         {"r0", "r1"},
         [](TableView& t) {
             // Five rows less one makes four, but the data source now has two. The call reports
             // failure, and the rows shown still follow the data source.
             return t.deleteRowsAtIndexPaths({{0, 0}});
         },
         false,
         {"r0", "r1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f({numbered(5)});
        // The data source changes first, since the update weighs the count it reports now against
        // the earlier one.
        f.rows->sections[0] = c.after;
        Status status = c.update(*f.table);
        EXPECT_EQ(status.ok(), c.ok);
        std::vector<std::string> shown;
        for (const IndexPath& ip : f.table->indexPathsForVisibleRows()) shown.push_back(textAt(*f.table, ip));
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(TableViewTest, RowsMadeWhenReadWaitForALayoutOrAReadOfTheTable) {
    struct Case {
        std::string name;
        std::function<void(TableView&)> read;
    };
    const std::vector<Case> cases = {
        {"layout", [](TableView& t) { t.layoutIfNeeded(); }},
        {"content size", [](TableView& t) { EXPECT_EQ(t.contentSize().height, 140); }},
        {"visible cells", [](TableView& t) { EXPECT_EQ(t.visibleCells().size(), 5u); }},
        {"a cell",
         [](TableView& t) {
             EXPECT_EQ(textAt(t, {0, 0}), "n");
         }},
        {"a row's place",
         [](TableView& t) {
             EXPECT_EQ(t.rectForRowAtIndexPath({0, 2}), Rect(0, 40, 200, 20));
         }},
        {"a scroll to the end",
         [](TableView& t) {
             // Seven rows end at 140, so row 6 touches the bottom of the view at offset 40.
             t.scrollToRowAtIndexPath({0, 6}, TableViewScrollPosition::Bottom);
             EXPECT_EQ(t.contentOffset().y, 40);
         }},
    };
    // The switch is static and thus shared with tests that run later in the same process, so it
    // goes back to false after the loop.
    TableView::setRowsMadeWhenRead(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f({numbered(5)});
        // Clears what the fixture's own layout counted.
        f.rows->heightsAsked = 0;
        f.rows->displayed.clear();
        f.rows->sections[0] = numbered(6);
        f.table->reloadData();
        f.rows->sections[0].insert(f.rows->sections[0].begin(), "n");
        // Six rows from the reload plus one match the seven in the data source. Counted from the
        // five last laid out, the insert would not add up.
        ASSERT_TRUE(f.table->insertRowsAtIndexPaths({{0, 0}}).ok()) << "a batch after the reload counts from its rows";
        EXPECT_TRUE(f.table->needsLayout());
        EXPECT_EQ(f.rows->heightsAsked, 0);
        EXPECT_TRUE(f.rows->displayed.empty());

        c.read(*f.table);
        EXPECT_EQ(f.rows->heightsAsked, 7) << "each row measured once";
        // Five rows are shown at offset 0. The scroll to the end adds rows 5 and 6 as they come
        // into view, which makes seven.
        EXPECT_EQ(f.rows->displayed.size(), c.name == "a scroll to the end" ? 7u : 5u);
        std::vector<std::string> shown;
        for (const IndexPath& ip : f.table->indexPathsForVisibleRows()) shown.push_back(textAt(*f.table, ip));
        EXPECT_EQ(shown.size(), 5u);
        // At the top the view holds n and r0 to r3; at offset 40 it holds rows 2 to 6, which are
        // r1 to r5.
        EXPECT_EQ(shown.empty() ? "" : shown.back(), c.name == "a scroll to the end" ? "r5" : "r3");
    }

    TableView::setRowsMadeWhenRead(false); // the default: a reload measures and shows its rows at once
    Fixture f({numbered(5)});
    f.rows->heightsAsked = 0;
    f.rows->displayed.clear();
    f.rows->sections[0] = numbered(6);
    f.table->reloadData();
    // Counted straight after the reload with no layout or read between: six rows measured, and the
    // five that fit shown.
    EXPECT_EQ(f.rows->heightsAsked, 6);
    EXPECT_EQ(f.rows->displayed.size(), 5u);
}

TEST(TableViewTest, SectionUpdatesRenumberTheSectionsAfterThem) {
    Fixture f({{"a"}, {"b"}, {"c"}});
    // Kept as a pointer so that the checks below compare the cell object itself and not just its
    // text.
    auto cellC = f.table->cellForRowAtIndexPath({2, 0});
    f.rows->sections = {{"a"}, {"c"}};
    // Index 1 is b's place before the change. Section c moves from 2 to 1 and takes its cell
    // along; the insert at 0 then moves it back to 2.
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
    table.registerCellFactory("x", [&] {
        ++made;
        return std::make_shared<TableViewCell>(TableViewCellStyle::Default, "x");
    });
    // The pool is empty, so x comes from the factory. y has no factory and yields nothing, which
    // leaves the count at 1.
    EXPECT_TRUE(table.dequeueReusableCellWithIdentifier("x", {0, 0}));
    EXPECT_FALSE(table.dequeueReusableCellWithIdentifier("y", {0, 0}));
    EXPECT_EQ(made, 1);
}

// A row that may not highlight is not selected; one the delegate refuses at will-select is
// neither selected nor reported and leaves the previous selection; a redirect selects the other.
TEST(TableViewTest, SelectionHonoursTheHighlightAndWillSelectAnswers) {
    // Row 1 may not highlight, row 2 is refused, row 3 is sent on to row 4, and rows 0 and 4 are
    // taken as they are.
    struct Picky : Rows {
        std::vector<IndexPath> selected;
        bool shouldHighlightRowAtIndexPath(TableView&, const IndexPath& ip) override { return ip.row != 1; }
        std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, const IndexPath& ip) override {
            if (ip.row == 2) return std::nullopt;
            if (ip.row == 3) return IndexPath{0, 4};
            return ip;
        }
        void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
    };
    auto picky = std::make_shared<Picky>();
    picky->sections = {numbered(5)};
    // Five rows of the default 44 points make 220, so all of them have cells for the unchecked
    // cellForRowAtIndexPath calls below.
    TableView table(Rect(0, 0, 100, 300));
    table.setDataSource(picky);
    table.setDelegate(picky);
    table.layoutIfNeeded();
    table.selectRowByUser({0, 0});
    table.selectRowByUser({0, 1});
    EXPECT_EQ(picky->selected, (std::vector<IndexPath>{{0, 0}}));
    table.selectRowByUser({0, 2});
    EXPECT_EQ(table.indexPathForSelectedRow(), (IndexPath{0, 0}));
    // Row 2 is allowed to highlight and refused only at will-select, so no highlight may be left
    // behind.
    EXPECT_FALSE(table.cellForRowAtIndexPath({0, 2})->isHighlighted());
    table.selectRowByUser({0, 3});
    EXPECT_EQ(picky->selected, (std::vector<IndexPath>{{0, 0}, {0, 4}}));
    EXPECT_FALSE(table.cellForRowAtIndexPath({0, 0})->isSelected());
    EXPECT_TRUE(table.cellForRowAtIndexPath({0, 4})->isSelected());
}

namespace {

// Gaps above and below every section, shown by reusable header and footer views; logs taps.
struct Gapped : Rows {
    std::vector<std::string> log;
    std::optional<double> heightForHeaderInSection(TableView&, long) override { return 10; }
    // Section 1 alone has a footer gap. The 0 elsewhere takes no space and gets no view.
    std::optional<double> heightForFooterInSection(TableView&, long s) override { return s == 1 ? 30 : 0; }
    // Headers and footers share one identifier, so a view released by either can serve the other.
    ViewPtr viewForHeaderInSection(TableView& t, long) override { return t.dequeueReusableHeaderFooterViewWithIdentifier("gap"); }
    ViewPtr viewForFooterInSection(TableView& t, long) override { return t.dequeueReusableHeaderFooterViewWithIdentifier("gap"); }
    static std::string at(const IndexPath& ip) { return std::to_string(ip.section) + "." + std::to_string(ip.row); }
    void didHighlightRowAtIndexPath(TableView&, const IndexPath& ip) override { log.push_back("highlight " + at(ip)); }
    void didUnhighlightRowAtIndexPath(TableView&, const IndexPath& ip) override { log.push_back("unhighlight " + at(ip)); }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { log.push_back("select " + at(ip)); }
    // Returning the path lets the deselection go ahead.
    std::optional<IndexPath> willDeselectRowAtIndexPath(TableView&, const IndexPath& ip) override {
        log.push_back("willDeselect " + at(ip));
        return ip;
    }
    void didDeselectRowAtIndexPath(TableView&, const IndexPath& ip) override { log.push_back("deselect " + at(ip)); }
};

} // namespace

TEST(TableViewTest, SectionGapsTakeSpaceAndShowReusedViewsOnlyWhileVisible) {
    auto rows = std::make_shared<Gapped>();
    rows->sections = {numbered(2), numbered(2)};
    auto table = std::make_shared<TableView>(Rect(0, 0, 200, 60));
    int madeViews = 0;
    table->registerHeaderFooterViewFactory("gap", [&] {
        ++madeViews;
        return std::make_shared<TableViewHeaderFooterView>("gap");
    });
    table->setRowHeight(20);
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->layoutIfNeeded();
    // Section 0 runs from 0 to 50: a header of 10 and two rows of 20. Section 1 has its header at
    // 50, rows at 60 and 80, and its footer from 100 to 130.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), Rect(0, 10, 200, 20));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), Rect(0, 60, 200, 20));
    EXPECT_EQ(table->rectForFooterInSection(1), Rect(0, 100, 200, 30));
    EXPECT_EQ(table->contentSize().height, 130);
    ASSERT_TRUE(table->headerViewForSection(0));
    EXPECT_EQ(table->headerViewForSection(0)->frame(), Rect(0, 0, 200, 10));
    EXPECT_TRUE(table->headerViewForSection(1));
    EXPECT_FALSE(table->footerViewForSection(0)) << "no view for a gap of no height";

    // 70 is the end of the scroll, 130 - 60, where the footer is in view and section 0 has passed.
    table->setContentOffset({0, 70});
    EXPECT_FALSE(table->headerViewForSection(0));
    EXPECT_TRUE(table->footerViewForSection(1));
    EXPECT_EQ(madeViews, 2) << "the first header's view came back for the footer";
}

TEST(TableViewTest, TapHighlightsDeselectsThePreviousRowAndSelects) {
    auto rows = std::make_shared<Gapped>();
    rows->sections = {numbered(3)};
    auto table = std::make_shared<TableView>(Rect(0, 0, 200, 200));
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->layoutIfNeeded();
    table->selectRowByUser({0, 0});
    table->selectRowByUser({0, 2});
    // A tap highlights first and unhighlights before the selection is reported. On the second tap
    // the old row is asked and deselected in between, while the new one is still highlighted.
    EXPECT_EQ(rows->log, (std::vector<std::string>{"highlight 0.0", "unhighlight 0.0", "select 0.0", "highlight 0.2",
                                                   "willDeselect 0.0", "deselect 0.0", "unhighlight 0.2", "select 0.2"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->isSelected());
    table->deselectRowAtIndexPath({0, 2}, true);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 2})->isSelected());
}

TEST(TableViewTest, CellShowsItsSelectedBackgroundWhileSelectedOrHighlighted) {
    TableViewCell cell(TableViewCellStyle::Default, "x");
    auto background = std::make_shared<View>(), selected = std::make_shared<View>();
    cell.setBackgroundView(background);
    cell.setSelectedBackgroundView(selected);
    (void)cell.contentView();
    // Later subviews are drawn in front, so the background lies at the bottom and the content on
    // top.
    EXPECT_EQ(cell.subviews().front(), background);
    EXPECT_EQ(cell.subviews().back(), cell.contentView());
    EXPECT_TRUE(selected->isHidden());
    cell.setHighlighted(true, true);
    EXPECT_FALSE(selected->isHidden());
    // The highlight comes off first, so that the selection alone has to keep the background
    // showing.
    cell.setHighlighted(false);
    cell.setSelected(true);
    EXPECT_FALSE(selected->isHidden());
    cell.prepareForReuse();
    EXPECT_TRUE(selected->isHidden());
}

TEST(TableViewTest, AnimatedBatchHoldsTheTransactionForTheViewAnimationsDuration) {
    TestEnvironment env;
    // With animations on the clock, env.advance decides when they end and the test needs no real
    // waiting.
    View::setAnimationsRunOnClock(true);
    struct Case {
        std::string name;
        std::optional<double> viewAnimation; // none: outside any view animation
        TableViewRowAnimation animation;
        double completesAfter;
    };
    const std::vector<Case> cases = {
        {"fade in a 0.5 s animation", 0.5, TableViewRowAnimation::Fade, 0.5},
        {"fade alone takes the platform's time", std::nullopt, TableViewRowAnimation::Fade, 0.3},
        {"no animation: the next turn", std::nullopt, TableViewRowAnimation::None, 0},
        {"fade in an animation of 0", 0.0, TableViewRowAnimation::Fade, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f({{"a"}, {"b"}});
        bool done = false;
        auto change = [&] {
            // The completion block is set before the rows change, so that the batch's animations
            // fall inside the transaction it waits for.
            AnimationTransaction::begin();
            AnimationTransaction::setCompletionBlock([&] { done = true; });
            f.rows->sections[1] = {"b", "c"};
            Status status = f.table->performBatchUpdates([&] {
                (void)f.table->reloadSections({0}, c.animation);
                (void)f.table->insertRowsAtIndexPaths({{1, 1}}, c.animation);
            });
            EXPECT_TRUE(status.ok());
            AnimationTransaction::commit();
        };
        // A duration of 0 still takes the first branch, because the optional holds a value. That
        // keeps an animation of no length apart from no animation at all.
        if (c.viewAnimation)
            View::animateWithDuration(*c.viewAnimation, change);
        else
            change();
        EXPECT_EQ(f.table->lastAppliedUpdates().size(), 2u);
        EXPECT_EQ(f.table->lastAppliedUpdates()[0].kind, TableViewUpdate::ReloadSections);
        // The new row can be read at once, while the completion is still pending.
        EXPECT_EQ(textAt(*f.table, {1, 1}), "c");
        EXPECT_FALSE(done);
        // Stops 0.01 short of the end and then 0.01 past it, for example at 0.49 and 0.51. A
        // duration of 0 skips the first step, which would be negative.
        if (c.completesAfter > 0) {
            env.advance(c.completesAfter - 0.01);
            EXPECT_FALSE(done);
        }
        env.advance(0.02);
        EXPECT_TRUE(done);
    }
}

TEST(TableViewTest, TheFooterEndsTheContentAndFollowsItsHeight) {
    TestEnvironment env;
    auto rows = std::make_shared<Rows>();
    rows->sections = {numbered(3)};
    auto table = std::make_shared<TableView>(Rect{0, 0, 320, 480});
    table->setDataSource(rows);
    table->setDelegate(rows);
    auto footer = std::make_shared<View>(Rect{0, 0, 100, 40});
    table->setTableFooterView(footer);
    table->layoutIfNeeded();
    // Three rows of 44 end at 132, where the footer is placed, and its width goes from 100 to the
    // table's 320.
    EXPECT_EQ(footer->frame(), (Rect{0, 132, 320, 40}));
    EXPECT_EQ(table->contentSize().height, 172);
    footer->setFrame({0, 132, 320, 230});
    // The table is marked by hand after the footer's frame changes; the layout then finds the new
    // end at 132 + 230 = 362.
    table->setNeedsLayout();
    table->layoutIfNeeded();
    EXPECT_EQ(table->contentSize().height, 362) << "a footer that grew moves the end";
    table->setTableFooterView(nullptr);
    EXPECT_FALSE(footer->superview());
}

namespace {

// A 10-point header of plain views over every section.
struct Headed : Rows {
    std::optional<double> heightForHeaderInSection(TableView&, long) override { return 10; }
    ViewPtr viewForHeaderInSection(TableView&, long) override { return std::make_shared<View>(); }
};

// The view must come after each visible cell in the subview list. If it is not in the list, at is
// end(), which no cell's position exceeds, so the loop passes and the last line returns false.
bool inFrontOfEveryCell(const TableView& table, const ViewPtr& view) {
    const auto& all = table.subviews();
    const auto at = std::find(all.begin(), all.end(), view);
    for (const auto& cell : table.visibleCells())
        if (std::find(all.begin(), all.end(), cell) > at) return false;
    return at != all.end();
}

} // namespace

TEST(TableViewTest, APlainTablePinsEachHeaderWhileItsSectionPassesUnderItAndAGroupedOneDoesNot) {
    // Two sections of five 20-point rows: section 0 spans 0-110, section 1 110-220.
    struct Case {
        TableViewStyle style;
        double insetTop, offset;
        std::optional<double> header0, header1; // the headers' tops; none: not shown
    };
    // A pinned header stands at the offset plus the top inset, as in 30 + 15 = 45, but stays
    // inside its section: section 0 ends at 110, so its 10-point header stops at 100 when the
    // offset is 105. Header 1 shows once the view reaches 110, as at offset 30, where it covers 30
    // to 130.
    const Case cases[] = {
        {TableViewStyle::Plain, 0, 0, 0, std::nullopt},
        {TableViewStyle::Plain, 0, 30, 30, 110},
        {TableViewStyle::Plain, 0, 105, 100, 110}, // the next section pushes it up
        {TableViewStyle::Plain, 0, 150, std::nullopt, 150},
        {TableViewStyle::Plain, 15, 30, 45, 110}, // pinned under the top inset
        {TableViewStyle::Plain, 15, -15, 0, std::nullopt},
        {TableViewStyle::Grouped, 0, 5, 0, std::nullopt},
        {TableViewStyle::Grouped, 0, 30, std::nullopt, 110},
        {TableViewStyle::Grouped, 0, 150, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto rows = std::make_shared<Headed>();
        rows->sections = {numbered(5), numbered(5)};
        auto table = std::make_shared<TableView>(Rect(0, 0, 200, 100), c.style);
        table->setRowHeight(20);
        table->setDataSource(rows);
        table->setDelegate(rows);
        table->setContentInset({c.insetTop, 0, 0, 0});
        table->layoutIfNeeded();
        // Scrolled after the layout, with no further layout call before the headers are read.
        table->setContentOffset({0, c.offset});
        const auto top = [&table](long s) -> std::optional<double> {
            auto header = table->headerViewForSection(s);
            return header ? std::optional<double>(header->frame().minY()) : std::nullopt;
        };
        const std::string at = std::to_string(int(c.style)) + " at " + std::to_string(c.offset);
        EXPECT_EQ(top(0), c.header0) << at;
        EXPECT_EQ(top(1), c.header1) << at;
        EXPECT_EQ(table->rectForHeaderInSection(1), Rect(0, 110, 200, 10)) << "its place in the content stays";
        // The optional is true even when it holds 0, so a header at the very top is checked as
        // well. It also keeps the check away from headers that have no view.
        if (c.style == TableViewStyle::Plain && c.header0) {
            EXPECT_TRUE(inFrontOfEveryCell(*table, table->headerViewForSection(0))) << at;
        }
        // A row scrolled to the top lands under the pinned header, or at the very top.
        table->scrollToRowAtIndexPath({0, 2}, TableViewScrollPosition::Top);
        // Row 2 starts at 10 + 2 * 20 = 50. In a plain table the pinned header covers the top 10
        // points, so the offset stops at 40.
        EXPECT_EQ(table->contentOffset().y, c.style == TableViewStyle::Plain ? 40 : 50) << at;
    }
}
