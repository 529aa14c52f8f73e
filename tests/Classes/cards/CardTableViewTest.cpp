/*
 * Checks how a card table lays a page's cards out as table sections and rows, and how it
 * translates between a card's own coordinates and table rows. Each card is one table section; a
 * title and a sponsor row may surround its content rows and shift their indices. The tests set up
 * a fake page, show it, then compare the table's rows, heights, gaps and cells with what the page
 * asked for. Page and gap settings are made before showing, or followed by a reload, because that
 * is when the table reads them.
 */
#include "Classes/cards/CardTableViewScreen.h"

#include "Classes/cards/VQUCardTableCell.h"
#include "Classes/cards/VQUTitleSubtitleCardRow.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform;
using namespace fakecards;

namespace {

using TableRow = VQUCardTableViewInternalCardRow;

// Lists the position of each table row of a card from top to bottom. It uses every row without a
// null check, so each index below numberOfRows must yield a row.
std::vector<unsigned long> positions(const VQUCardTableViewInternalCard& card) {
    std::vector<unsigned long> result;
    for (long r = 0; r < card.numberOfRows(); ++r) result.push_back(card.cardRowFromGlobalTableRowIndex(r)->cardCellPosition);
    return result;
}

} // namespace

TEST(CardTableViewTest, CardsFlattenIntoTableRowsAndMapBothWays) {
    struct Case {
        std::string name;
        std::vector<long> rows;
        bool title, sponsor;
        std::vector<unsigned long> positions;
        IndexPath cardRow;   // card coordinates of an existing row
        long tableRow;       // where it is
        IndexPath insertion; // card coordinates of a row about to be inserted
        long insertedAt;
    };
    // In the first case the title is table row 0 and section 0 fills rows 1 and 2. The empty
    // section 1 takes no row, so section 2 starts at 1 + 2 = 3, and a row inserted into section 1
    // would land at 3 as well. A tableRow of -1 marks a card row that must not be found.
    const std::vector<Case> cases = {
        {"title, sections of 2, 0 and 1, sponsor", {2, 0, 1}, true, true, {0, 1, 1, 1, 2}, {2, 0}, 3, {1, 0}, 3},
        {"title, sections of 3 and 2, sponsor", {3, 2}, true, true, {0, 1, 1, 1, 1, 1, 2}, {1, 0}, 4, {1, 0}, 4},
        {"one content row", {1}, false, false, {3}, {0, 0}, 0, {0, 1}, 1},
        {"only a title", {}, true, false, {3}, {0, 0}, -1, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakecards::Screen s;
        auto card = s.page->add("A", c.rows, c.title, c.sponsor);
        // Set from the list itself, so the title-only card really has no sections.
        card->numberOfSections = long(c.rows.size());
        s.show();
        const auto& id = s.page->identifiers[0];
        auto model = s.view->internalCardContainerWithIndex(0);
        ASSERT_TRUE(model);
        EXPECT_EQ(s.table().numberOfRowsInSection(0), long(c.positions.size()));
        EXPECT_EQ(positions(*model), c.positions);
        auto row = s.view->cardRowFromCardContentIndexPath(c.cardRow, id);
        if (c.tableRow < 0) {
            EXPECT_FALSE(row);
        } else {
            ASSERT_TRUE(row);
            // The way back: the row found by card coordinates must report the table index it sits
            // at.
            EXPECT_EQ(model->globalTableRowIndexFromCardRow(*row), c.tableRow);
        }
        // This method takes the row first and the section second, the reverse of IndexPath's
        // order. The row need not exist yet, so an index one past the end is valid: {0, 1} in a
        // card of one row gives 1.
        EXPECT_EQ(model->globalTableRowIndexFromLocalCardRowIndex(c.insertion.row, c.insertion.section), c.insertedAt);
        if (c.sponsor) {
            auto sponsor = model->cardRowFromGlobalTableRowIndex(model->numberOfRows() - 1);
            EXPECT_EQ(sponsor->cardRowType, TableRow::Sponsor);
            EXPECT_EQ(model->globalTableRowIndexFromCardRow(*sponsor), model->numberOfRows() - 1);
            // The section index one past the last is where the sponsor row would turn up if it
            // were counted as content.
            EXPECT_FALSE(s.view->cardRowFromCardContentIndexPath({long(c.rows.size()), 0}, id))
                << "the sponsor row is not a card section";
        }
    }
}

TEST(CardTableViewTest, CardCoordinatesOfNoCurrentCardFindNothing) {
    fakecards::Screen s;
    s.page->add("A", {2});
    s.show();
    auto stranger = VQFCardIdentifier::initWithCardID(0); // index 0, but not the page's card
    // Shows that the lookup works for the real identifier, so the failures below come from the
    // changed argument.
    EXPECT_TRUE(s.view->cardRowFromCardContentIndexPath({0, 1}, s.page->identifiers[0]));
    EXPECT_FALSE(s.view->cardRowFromCardContentIndexPath({0, 2}, s.page->identifiers[0]));
    EXPECT_FALSE(s.view->cardRowFromCardContentIndexPath({0, 0}, nullptr));
    EXPECT_FALSE(s.view->cardRowFromCardContentIndexPath({0, 0}, stranger));
    EXPECT_FALSE(s.view->rowForIndexPath({0, 0}, stranger));
    EXPECT_FALSE(s.view->isCardVisible(stranger));
    EXPECT_TRUE(s.view->visibleRowIndicesForCardIdentifier(nullptr).empty());
}

TEST(CardTableViewTest, RowIdentifiersCarrySectionAndRowTypesWhereTheCardGivesThem) {
    fakecards::Screen s;
    auto card = s.page->add("A", {1, 1, 1});
    // Sections 0 and 1 get types 7 and 8. Section 2 lies beyond the list and must be left without
    // a type instead of reading past the end.
    card->sectionTypes = std::vector<long>{7, 8}; // fewer types than sections
    s.show();
    const auto& id = s.page->identifiers[0];
    EXPECT_EQ(s.view->cardRowFromCardContentIndexPath({1, 0}, id)->rowIdentifier->sectionType(), 8);
    EXPECT_FALSE(s.view->cardRowFromCardContentIndexPath({2, 0}, id)->rowIdentifier->sectionType());
    EXPECT_FALSE(s.view->cardRowFromCardContentIndexPath({0, 0}, id)->rowIdentifier->rowType());
}

TEST(CardTableViewTest, GapsAboveCardsAndUnderTheLast) {
    fakecards::Screen s;
    s.page->add("A", {1});
    s.page->add("B", {1});
    s.page->add("C", {1})->numberOfSections = 0; // no rows, no gap
    s.page->add("D", {1});
    s.page->gap = 20; // B asks for 20, the others answer -1
    // This is the fallback for cards that answer -1; B's own 20 takes precedence over it.
    s.view->setInterCardGap(12);
    s.view->setBottomGap(33);
    s.show();
    EXPECT_EQ(s.table().rectForHeaderInSection(0).height(), 12);
    EXPECT_EQ(s.table().rectForHeaderInSection(1).height(), 20);
    EXPECT_EQ(s.table().rectForHeaderInSection(2).height(), 0);
    EXPECT_EQ(s.table().numberOfRowsInSection(2), 0);
    EXPECT_EQ(s.table().rectForHeaderInSection(3).height(), 12);
    EXPECT_EQ(s.table().rectForFooterInSection(2).height(), 0);
    // The bottom gap belongs to the last card alone, so the footer of the section before it stays
    // at 0.
    EXPECT_EQ(s.table().rectForFooterInSection(3).height(), 33);
    auto header = s.table().headerViewForSection(0);
    ASSERT_TRUE(header);
    auto gapView = std::dynamic_pointer_cast<TableViewHeaderFooterView>(header);
    ASSERT_TRUE(gapView);
    EXPECT_EQ(gapView->reuseIdentifier(), VQUCardTableView::kSpacingHeaderFooterIdentifier);
    ASSERT_TRUE(gapView->backgroundView());

    // The two lists run in parallel, one identifier for each card, so both must lose their last
    // entry together.
    s.page->cards.pop_back(); // the footer moves to the new last card on the next count
    s.page->identifiers.pop_back();
    s.view->reloadCardTableView();
    // C is last now and carries the bottom gap even though it has no rows and its header is 0
    // high.
    EXPECT_EQ(s.table().rectForFooterInSection(2).height(), 33);
}

TEST(CardTableViewTest, APinnedGapLetsTouchesThroughToTheRowScrolledUnderIt) {
    fakecards::Screen s;
    s.page->add("A", {1, 1, 1, 1});
    s.page->add("B", {1, 1});
    s.view->setInterCardGap(12);
    s.show();
    TableView& table = s.table();
    // A page whose header lies above the cards, scrolled part way up over it: the first card's gap
    // stays pinned at the top of the shown cards while its rows pass under it.
    table.setContentInset({200, 0, 0, 0});
    // Offset -150 plus the top inset of 200 puts the upper edge of the shown cards at 50, which is
    // where the header gets pinned.
    table.setContentOffset({0, -150});
    s.view->layoutIfNeeded();
    ViewPtr gap = table.headerViewForSection(0);
    ASSERT_TRUE(gap);
    ASSERT_EQ(gap->frame().minY(), 50) << "pinned";
    // Makes sure the set-up is right: the first row starts above the pinned gap, so the gap does
    // lie over the card's rows.
    ASSERT_GT(gap->frame().minY(), s.rowRect(0, 0).minY()) << "over a row";
    // The hit may be a view deep inside a cell, so the loop below climbs through the parents until
    // it meets the cell or runs out.
    ViewPtr hit = table.hitTest({160, gap->frame().midY()});
    ViewPtr cell = hit;
    while (cell && !std::dynamic_pointer_cast<TableViewCell>(cell)) cell = cell->superview();
    ASSERT_TRUE(cell) << "the row under the gap takes the touch";
    EXPECT_TRUE(cell->frame().contains({160, gap->frame().midY()}));
}

TEST(CardTableViewTest, RowHeightsFollowTheRowClassAndThePosition) {
    fakecards::Screen s;
    auto measured = s.page->add("A", {3});
    measured->rowClass = &cardRowClass<FakeMeasuredRow>();
    measured->separatorStyle = 1;
    s.page->add("B", {1})->separatorStyle = 2; // shown, but no height allowance
    s.page->add("C", {2})->rowClass = &cardRowClass<FakeMeasuredRow>();
    s.page->cards[2]->measuredHeight = 60;
    // D and E differ just in the sponsor row's separator style. The sponsor row is table row 1,
    // after the single content row.
    s.page->add("D", {1}, false, true);
    s.page->add("E", {1}, false, true)->sponsorSeparatorStyle = 1;
    s.show();
    // The default descriptor: border 1, so top adds 1, single 2; a separator of style 1 adds 1.
    EXPECT_EQ(s.rowRect(0, 0).height(), 44 + 1 + 1);
    // A middle row gets no border allowance, just the separator's point.
    EXPECT_EQ(s.rowRect(0, 1).height(), 44 + 1);
    EXPECT_EQ(s.rowRect(1, 0).height(), 40 + 2);
    EXPECT_EQ(s.rowRect(2, 1).height(), 60);
    // A sponsor row closes its card: its own height and the separator's point, no border allowance.
    EXPECT_EQ(s.rowRect(3, 1).height(), 45);
    EXPECT_EQ(s.rowRect(4, 1).height(), 46);
}

TEST(CardTableViewTest, CellsAreReusedBoundedAndPreparedBeforeEveryFill) {
    // The same bound has to hold for 20 and for 200 cards, which shows that the number of cells
    // follows the height of the screen and not the length of the table.
    for (int cards : {20, 200}) {
        SCOPED_TRACE(cards);
        fakecards::Screen s;
        for (int i = 0; i < cards; ++i) s.page->add("card" + std::to_string(i), {3});
        s.show();
        std::size_t most = 0;
        const double end = s.table().maximumContentOffset().y;
        // Steps of 37 are shorter than the lowest row, so no row is jumped over on the way down.
        for (double y = 0; y < end; y += 37) {
            s.table().setContentOffset({0, y});
            // Sampled at each step, because the count at the end alone could miss a peak on the
            // way.
            most = std::max(most, s.table().cellCount());
            for (const auto& cell : s.table().visibleCells()) {
                auto row = std::dynamic_pointer_cast<FakeRow>(std::static_pointer_cast<VQUCardTableCell>(cell)->cardRow());
                ASSERT_TRUE(row && row->filled);
            }
        }
        // 480 points hold at most 13 rows of 40 and more, plus the rows leaving and entering.
        EXPECT_LE(most, 16u);
        for (const auto& card : s.page->cards) EXPECT_EQ(card->unpreparedFills, 0) << card->name;
        int reused = 0;
        for (const auto& cell : s.table().visibleCells())
            reused += std::static_pointer_cast<FakeRow>(std::static_pointer_cast<VQUCardTableCell>(cell)->cardRow())->reuses;
        // Guards the checks above: without any reuse, a clean count of unprepared fills would
        // prove little.
        EXPECT_GT(reused, 0);
    }
}

TEST(CardTableViewTest, CardSpecificReuseIdentifiersKeepCellsToTheirCard) {
    fakecards::Screen s({0, 0, 320, 200});
    for (int i = 0; i < 6; ++i) s.page->add("card" + std::to_string(i), {2})->specificReuseIdentifier = "mine";
    s.page->add("plain", {2})->specificReuseIdentifier = "";
    s.show();
    std::set<const TableViewCell*> cellsOfCard0;
    for (const auto& cell : s.view->visibleRowCellsForCardIdentifier(s.page->identifiers[0])) {
        // The card's index is put in front of its identifier, so cards that all ask for "mine"
        // still get separate pools of cells.
        EXPECT_EQ(cell->reuseIdentifier(), "0_mine");
        cellsOfCard0.insert(cell.get());
    }
    // Going straight to the end frees the cells of card 0 while other cards need some, which is
    // when a shared pool would hand them over.
    s.table().setContentOffset({0, s.table().maximumContentOffset().y});
    for (const IndexPath& path : s.table().indexPathsForVisibleRows()) {
        auto cell = s.table().cellForRowAtIndexPath(path);
        EXPECT_FALSE(cellsOfCard0.count(cell.get()));
        // Section 6 is the card named "plain", whose cells go by the row class's name with no card
        // index in front.
        if (path.section == 6)
            EXPECT_EQ(cell->reuseIdentifier(), FakeRow::kClassName);
        else
            EXPECT_EQ(cell->reuseIdentifier(), std::to_string(path.section) + "_mine");
    }
}

TEST(CardTableViewTest, RowQueriesAnswerForRowsOnScreenOnly) {
    fakecards::Screen s({0, 0, 320, 150});
    s.page->add("A", {2, 1});
    s.page->add("B", {3});
    s.show();
    const auto& a = s.page->identifiers[0];
    const auto& b = s.page->identifiers[1];
    // The paths are in card coordinates: the third row on screen is {1, 0}, the first row of A's
    // second section.
    EXPECT_EQ(s.view->visibleRowIndicesForCardIdentifier(a), (std::vector<IndexPath>{{0, 0}, {0, 1}, {1, 0}}));
    auto row = std::dynamic_pointer_cast<FakeRow>(s.view->rowForIndexPath({1, 0}, a));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text, "A 1.0");
    EXPECT_TRUE(s.view->isCardVisible(b));
    EXPECT_FALSE(s.view->rowForIndexPath({0, 2}, b)) << "below the bottom edge";

    s.view->highlightCardForCardIdentifier(a, false);
    for (const auto& cell : s.view->visibleRowCellsForCardIdentifier(a)) EXPECT_TRUE(cell->isHighlighted());
    s.view->unhighlightCardForCardIdentifier(a, true);
    for (const auto& cell : s.view->visibleRowCellsForCardIdentifier(a)) EXPECT_FALSE(cell->isHighlighted());

    s.view->scrollToCardRowAtIndexPath({0, 2}, b);
    const Rect target = s.rowRect(1, 2);
    // The row is centred in the 150-point view, hence its middle less 75, but the offset stops at
    // the end of the content.
    EXPECT_DOUBLE_EQ(s.table().contentOffset().y, std::min(target.midY() - 75, s.table().maximumContentOffset().y));
    EXPECT_FALSE(s.view->isCardVisible(a));
    EXPECT_TRUE(s.view->visibleRowIndicesForCardIdentifier(a).empty());
}

TEST(CardTableViewTest, TitleRowIsMadeFromTheCardsTitleConfiguration) {
    fakecards::Screen s;
    auto card = s.page->add("A", {1}, true);
    const FontPtr font = Font::boldSystemFontOfSize(19);
    auto custom = std::make_shared<View>(Rect(0, 0, 20, 10));
    // The lambda captures by reference, so font and custom must stay alive for as long as the card
    // may be asked for its title. It is set before show, which is when the title row gets filled.
    card->fillTitle = [&](VQUCardTitleConfiguration& title) {
        title.setTitleFont(font);
        title.setMinSubtitleLines(2);
        title.setMaxSubtitleLines(3);
        title.setAccessoryType(1);
        title.setAccessoryView(custom);
    };
    s.show();
    auto cell = std::dynamic_pointer_cast<VQUCardTableCell>(s.table().cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    auto title = std::dynamic_pointer_cast<VQUTitleSubtitleCardRow>(cell->cardRow());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->titleAttributes()->labelFont(), font);
    EXPECT_EQ(title->subtitleAttributes()->minNumberOfLines(), 2u);
    EXPECT_EQ(title->subtitleAttributes()->maxNumberOfLines(), 3);
    // The configuration sets no subtitle font, so the class-wide default must remain next to the
    // changed line limits.
    EXPECT_EQ(title->subtitleAttributes()->labelFont(), VQUTitleSubtitleCardRow::classSubtitleAttributes()->labelFont());
    // The font has to reach the label itself and not just the attributes.
    EXPECT_EQ(title->titleLabel()->font(), font);

    // The custom view and the chevron share one container, each centred.
    const ViewPtr container = title->accessoryView();
    ASSERT_TRUE(container);
    // Width is 20 for the custom view, 7 between and 8 for the chevron, 35 in all; height is the
    // taller of 10 and 13. The custom view is therefore centred at (13 - 10) / 2 = 1.5, and the
    // chevron starts at 20 + 7 = 27.
    EXPECT_EQ(container->frame().size, (Size{35, 13}));
    EXPECT_EQ(custom->superview(), container);
    EXPECT_EQ(custom->frame(), Rect(0, 1.5, 20, 10));
    EXPECT_EQ(title->chevronImageView()->frame(), Rect(27, 0, 8, 13));
}
