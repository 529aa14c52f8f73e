/*
 * Tests how item rows are chosen, built and filled, from the item's type through the registered
 * makers to the finished row. Small row subclasses and a recording host expose what would
 * otherwise stay inside: selections, buy impressions and the search handed to an inner row. The
 * query row is tested as a wrapper that picks an inner row from a search's state, type and
 * results, then forwards data and selection to it. The last test covers the shared dark row: its
 * standard rows, when it lays out again and when its arrow hides.
 */
#include "Classes/pages/VQUPeravoTableCell.h"
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/pages/PRVQueryTableCell.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/foundation/TestEnvironment.h"
#include "tests/support/LoggedEvents.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Keeps each selection in order, so a test can check both how many arrived and which index path
// was sent. The remaining overrides return neutral values.
class RowsHost : public PeravoItemListHost {
public:
    std::vector<std::optional<IndexPath>> selections;
    void setSelection(const std::optional<IndexPath>& indexPath) override { selections.push_back(indexPath); }
    void clearSelection() override {}
    bool showTrending() const override { return false; }
    std::optional<IndexPath> indexOfCell(const TableViewCell&) override { return std::nullopt; }
    VQViewController* controller() override { return nullptr; }
};

class BuyRow : public VQUPeravoTableCell {
public:
    using VQUPeravoTableCell::VQUPeravoTableCell;

protected:
    // The base setup runs first and buy support is switched on afterwards, still within setup,
    // which is what makes buyButton() exist once the row has been created.
    void setup() override {
        VQUPeravoTableCell::setup();
        setIsBuyButtonSupportedAtSetup(true);
    }
};

// Stands in for a row kind that shows a whole stored search.
class QueryContentRow : public VQUPeravoTableCell {
public:
    using VQUPeravoTableCell::VQUPeravoTableCell;
    // Answers with the reuse identifier, so this one class can stand for both the pending and the
    // results kind.
    std::string className() const override { return reuseIdentifier(); }
    // Only records the search and does not call the base, so a test can compare the very pointer
    // that the wrapper passed on.
    void setQuery(const std::shared_ptr<PeravoQuery>& query) override { shown = query; }
    std::shared_ptr<PeravoQuery> shown;
};

// Sets nothing but the title; the check on representedTrackID() further down relies on the track
// having no ID.
std::shared_ptr<PeravoTrack> titledTrack(const std::string& title) {
    auto track = std::make_shared<PeravoTrack>();
    track->setTitle(title);
    return track;
}

// A negative result count means the search has not been sent, and then no list is set. With a
// count of 0 or more a list is set even if it is empty; its content type comes from the first
// item, or is 1 when there is none, since front() needs an element.
std::shared_ptr<PeravoQuery> storedQuery(std::int64_t results, unsigned long type,
                                         std::vector<std::shared_ptr<PeravoItem>> items) {
    auto query = PeravoQuery::initWithDate(Date(1000));
    query->setFormat3QueryType(type);
    // A sent search keeps its (possibly empty) list; an unsent one has none.
    if (results >= 0)
        query->setResults(PeravoItemList::initWithArrayContentType(items, items.empty() ? 1 : items.front()->itemType()));
    // The count is stored separately from the list and set last, so the two may disagree:
    // storedQuery(1, 1, {}) reports one result but holds an empty list.
    query->setNumResults(results);
    return query;
}

} // namespace

TEST(VQUPeravoTableCellTest, RowKindsAndReuseIdentifiersFollowTheType) {
    struct Case {
        std::uint64_t type;
        std::optional<std::string> identifier;
    };
    // Types 1, 10, 11 and 12 share the track identifier, while the first five entries have no row
    // kind and must give no value instead of a default name.
    const Case cases[] = {{0, std::nullopt},         {9, std::nullopt},         {13, std::nullopt},
                          {14, std::nullopt},        {99, std::nullopt},        {1, "VQUTrackTableCell"},
                          {10, "VQUTrackTableCell"}, {11, "VQUTrackTableCell"}, {12, "VQUTrackTableCell"},
                          {6, "VQUPeravoTableCell"}, {7, "PRVQueryTableCell"},  {15, "VQUWebsiteTableCell"},
                          {16, "VQUSocialTableCell"}};
    for (const auto& c : cases) EXPECT_EQ(VQUPeravoTableCell::reuseIdentifierForType(c.type), c.identifier) << c.type;

    TestEnvironment env;
    auto station = PeravoWebSite::initWithStationID("st1");
    // The class is chosen from the item itself and the identifier from its type number alone, so a
    // station gets its own class name but the website identifier.
    EXPECT_EQ(VQUPeravoTableCell::cellClassForItem(*station), "VQUStationTableCell");
    EXPECT_EQ(VQUPeravoTableCell::reuseIdentifierForType(station->itemType()), "VQUWebsiteTableCell");
}

TEST(VQUPeravoTableCellTest, RegisteredKindsAreMadeAndOthersShowTheTitle) {
    TestEnvironment env;
    auto host = std::make_shared<RowsHost>();
    auto track = titledTrack("Night Drive");
    // Created before a maker is registered for tracks, so the generic row is used. It still
    // carries the track identifier and shows the title in its label.
    auto plain = VQUPeravoTableCell::makeCellForItem(*track, host);
    EXPECT_EQ(plain->reuseIdentifier(), "VQUTrackTableCell") << "kept under the kind's identifier";
    plain->setItem(track);
    EXPECT_EQ(plain->label()->text(), "Night Drive");

    int made = 0;
    // From here on the same identifier leads to this maker. The counter proves that
    // makeCellForItem() called it exactly once.
    VQUPeravoTableCell::registerCellMaker("VQUTrackTableCell", [&](const std::weak_ptr<PeravoItemListHost>& owner) {
        ++made;
        return VQUDarkTableCell::create<VQUPeravoTableCell>(owner, "VQUTrackTableCell");
    });
    auto row = VQUPeravoTableCell::makeCellForItem(*track, host);
    EXPECT_EQ(made, 1);
    row->setItem(track);
    // The maker returns the same class as before, so the empty label comes from the row being a
    // registered kind and not from a different subclass.
    EXPECT_EQ(row->label()->text(), "") << "the registered kind draws the item itself";
    EXPECT_EQ(row->itemListHost(), host);

    // One press does two things: it reports the index path to the host and marks the row as
    // selected.
    row->pressedCell({2, 4});
    ASSERT_EQ(host->selections.size(), 1u);
    EXPECT_EQ(host->selections[0], (IndexPath{2, 4}));
    EXPECT_TRUE(row->isSelected());
}

TEST(VQUPeravoTableCellTest, PopularityBarsShowOnlyWhenEnabledAndNonZero) {
    TestEnvironment env;
    auto row = VQUPeravoTableCell::initWithItemListHost({});
    ASSERT_TRUE(row->popularityView());
    EXPECT_TRUE(row->popularityView()->isHidden());
    row->setPopularity(3);
    EXPECT_FALSE(row->popularityView()->isHidden());
    row->setPopularity(0);
    EXPECT_TRUE(row->popularityView()->isHidden());
    // Disabling the bars affects only what is shown. The popularity of 3 set next is still stored
    // and can be read back.
    row->setIsPopularityEnabled(false);
    row->setPopularity(3);
    EXPECT_TRUE(row->popularityView()->isHidden());
    EXPECT_EQ(row->popularity(), 3u);
}

TEST(VQUPeravoTableCellTest, BuyImpressionIsLoggedForVisibleNonTracks) {
    TestEnvironment env;
    testsupport::LoggedEvents logged;
    auto row = VQUDarkTableCell::create<BuyRow>(std::weak_ptr<PeravoItemListHost>{}, "BuyRow");
    ASSERT_TRUE(row->buyButton());
    // A track must not log at this point even though the row has a buy button; the album below
    // logs at once.
    row->setItem(titledTrack("t"));
    EXPECT_TRUE(logged.named("uiEvent").empty()) << "a track logs after its store lookup";
    auto album = PeravoAlbum::initWithId("al1", "Blue", "Someone", std::nullopt, std::nullopt);
    row->setItem(album);
    auto events = logged.named("uiEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["uiElement"], "buy");
    EXPECT_EQ(events[0]["impression"], "display");
    EXPECT_EQ(events[0]["itemID"], "al1");
    // The log accumulates, so a count still at 1 shows that setting the same album again added
    // nothing.
    row->setItem(album);
    EXPECT_EQ(logged.named("uiEvent").size(), 1u) << "the same item again does nothing";
    // The second argument marks the row as not visible. A new album is used on purpose, because
    // repeating the old one would be ignored anyway and prove nothing about visibility.
    row->setItem(PeravoAlbum::initWithId("al2", "Red", "Someone", std::nullopt, std::nullopt), false);
    EXPECT_EQ(logged.named("uiEvent").size(), 1u) << "an invisible row logs nothing";

    // Editing blocks button actions only while it lasts; leaving it must enable them again.
    row->setEditing(true, false);
    EXPECT_FALSE(row->canProcessButtonActions());
    row->setEditing(false, false);
    EXPECT_TRUE(row->canProcessButtonActions());
}

TEST(PRVQueryTableCellTest, ReuseIdentifiersFollowTheSearch) {
    TestEnvironment env;
    auto pending = storedQuery(-1, 1, {});
    EXPECT_EQ(PRVQueryTableCell::queryCellReuseIdForPeravoQuery(*pending), "VQUQueryPendingTableCell");
    // Same single track as the next search, with only the query type differing. Type 5 gives the
    // general results row, while type 1 gives a row made for the one item found.
    auto text = storedQuery(1, 5, {titledTrack("a")});
    EXPECT_EQ(PRVQueryTableCell::queryCellReuseIdForPeravoQuery(*text), "VQUQueryResultsTableCell");
    auto track = storedQuery(1, 1, {titledTrack("a")});
    // The identifier is a prefix followed by the item's own row identifier, which keeps a wrapped
    // track row apart from a plain one when rows are reused.
    EXPECT_EQ(PRVQueryTableCell::queryCellReuseIdForPeravoQuery(*track), "VQUQuery-VQUTrackTableCell");
    // With three results the type no longer matters, and the general results row is used.
    auto several = storedQuery(3, 1, {titledTrack("a"), titledTrack("b"), titledTrack("c")});
    EXPECT_EQ(PRVQueryTableCell::queryCellReuseIdForPeravoQuery(*several), "VQUQueryResultsTableCell");
}

TEST(PRVQueryTableCellTest, WrapsTheRowTheSearchNeeds) {
    TestEnvironment env;
    // Both kinds are registered with a row that remembers its search, so the test can see what the
    // wrapper hands over.
    for (const char* kind : {"VQUQueryPendingTableCell", "VQUQueryResultsTableCell"})
        VQUPeravoTableCell::registerCellMaker(kind, [kind](const std::weak_ptr<PeravoItemListHost>& owner) {
            // The captured pointer refers to a string literal, which outlives the loop, so copying
            // the pointer is enough.
            return VQUDarkTableCell::create<QueryContentRow>(owner, kind);
        });
    auto host = std::make_shared<RowsHost>();
    auto row = PRVQueryTableCell::initWithItemListHost(host, "q");
    row->setFrame({0, 0, 320, 83});
    auto pending = storedQuery(-1, 1, {});
    row->setQuery(pending);
    ASSERT_TRUE(row->cell());
    EXPECT_EQ(row->cell()->reuseIdentifier(), "VQUQueryPendingTableCell");
    EXPECT_EQ(std::dynamic_pointer_cast<QueryContentRow>(row->cell())->shown, pending);
    // The inner row's content view sits inside the wrapper's content view, so the inner row is
    // displayed without being a table row itself.
    EXPECT_EQ(row->cell()->contentView()->superview().get(), row->contentView().get());

    auto one = storedQuery(1, 1, {titledTrack("Only")});
    row->setQuery(one);
    ASSERT_TRUE(row->cell());
    // The inner row has the plain track identifier; the prefixed form belongs to the wrapper that
    // holds it.
    EXPECT_EQ(row->cell()->reuseIdentifier(), "VQUTrackTableCell");
    EXPECT_EQ(row->cell()->item(), one->results()->objectAtIndex(0));
    // The date given to the search in storedQuery() must reach the inner row as its search time.
    EXPECT_EQ(row->cell()->searchTime(), Date(1000));
    // Passes when the inner row has no bars or when they are hidden.
    EXPECT_FALSE(row->cell()->popularityView() && !row->cell()->popularityView()->isHidden());
    EXPECT_EQ(row->representedTrackID(), std::nullopt) << "the test track has no ID";

    // One result whose list is gone must not keep the previous search's track.
    auto emptied = storedQuery(1, 1, {});
    // The count of 1 alone would ask for a single-item row, but there is no item to build it from,
    // so the choice falls back to the results row. Reusing the same wrapper shows that the
    // previous track row is replaced.
    row->setQuery(emptied);
    ASSERT_TRUE(row->cell());
    EXPECT_EQ(row->cell()->reuseIdentifier(), "VQUQueryResultsTableCell");
    EXPECT_EQ(PRVQueryTableCell::queryCellReuseIdForPeravoQuery(*emptied), "VQUQueryResultsTableCell");

    row->setSelected(true, false);
    EXPECT_TRUE(row->cell()->isSelected());
}

TEST(VQUDarkTableCellTest, StandardRowsAndLayoutOnSizeChange) {
    TestEnvironment env;
    TableView table({0, 0, 320, 480});
    // An unknown identifier yields no row, leaving the caller to make one.
    EXPECT_FALSE(VQUDarkTableCell::reusableTableCellWithIdentifier("Other", table));
    auto more = std::dynamic_pointer_cast<VQUDarkTableCell>(
        VQUDarkTableCell::reusableTableCellWithIdentifier(VQUDarkTableCell::kShowMoreCellIdentifier, table));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->reuseIdentifier(), "ShowMoreCellIdentifier");
    bool found = false;
    // The label is not reachable by name, so it is looked up among the subviews by type. If no
    // label were present, the checks inside would be skipped, which is why the flag is tested
    // after the loop.
    for (const auto& view : more->contentView()->subviews())
        if (auto label = std::dynamic_pointer_cast<Label>(view)) {
            found = label->text() == VQULocalizedString::cardItemsViewAll();
            EXPECT_EQ(label->frame().x(), 11);
            // The label is centred in a height of 43, whatever height its font gives it.
            EXPECT_DOUBLE_EQ(label->frame().y(), (43 - label->frame().height()) / 2);
        }
    EXPECT_TRUE(found);
    auto loading = VQUDarkTableCell::loadingTableCell();
    EXPECT_EQ(loading->textLabel()->text(), VQULocalizedString::generalBusyLoadingLabelStringKey());
    EXPECT_EQ(loading->selectionStyle(), TableViewCellSelectionStyle::None);

    auto row = VQUDarkTableCell::create<VQUDarkTableCell>(TableViewCellStyle::Default, "dark");
    row->setFrame({0, 0, 320, 61});
    row->layoutIfNeeded();
    EXPECT_EQ(row->mainImageView()->frame(), (Rect{0, 0, 61, 61}));
    // An odd frame serves as a marker: if it survives, the row did not lay out its subviews again.
    // A plain setNeedsLayout() leaves it alone at an unchanged size, whereas
    // setNeedsSubviewLayout() forces the picture back to 61 by 61.
    row->mainImageView()->setFrame({1, 1, 1, 1});
    row->setNeedsLayout();
    row->layoutIfNeeded();
    EXPECT_EQ(row->mainImageView()->frame(), (Rect{1, 1, 1, 1})) << "same size: no new layout";
    row->setNeedsSubviewLayout();
    row->layoutIfNeeded();
    EXPECT_EQ(row->mainImageView()->frame(), (Rect{0, 0, 61, 61}));

    row->setIsDisclosureImageHidden(false);
    auto arrow = row->disclosureImageView();
    EXPECT_FALSE(arrow->isHidden());
    // The arrow ends 5 points before the right edge of a row 320 wide.
    EXPECT_EQ(arrow->frame().maxX(), 315);
    // Editing hides the arrow without changing the row's own setting, so it returns once editing
    // ends.
    row->setEditing(true, false);
    EXPECT_TRUE(arrow->isHidden());
    row->setEditing(false, false);
    EXPECT_FALSE(arrow->isHidden());

    // No image address was set on this row, so the request ends in the default picture at once.
    row->requestImage();
    EXPECT_EQ(row->cellImage(), row->defaultImage()) << "no address: the default image";
}
