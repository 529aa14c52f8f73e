/*
 * Checks the rows that present past and pending searches: their texts, the recording a button
 * plays, and their layout on phones and tablets. Queries are built by historyRowsQuery and handed
 * to a cell with setQuery; the cell is then laid out and its subviews are compared with worked-out
 * frames. The device idiom, the cache of time texts and the registered row kinds are state that
 * outlasts a cell, so tests that change them put them back. Most cells get an empty host, as
 * nothing here calls back into a list screen.
 */
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoSearchTerm.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/pages/PRVQueryTableCell.h"
#include "Classes/pages/VQUGroupPendingSearchesTableCell.h"
#include "Classes/pages/VQUQueryPendingTableCell.h"
#include "Classes/pages/VQUQueryResultsTableCell.h"
#include "Classes/pages/VQUSearchTimeText.h"
#include "Classes/pages/VQUTrackTableCell.h"
#include "Classes/playerscreens/buttons/VQDQueryPlayerPlayPauseButton.h"
#include "Classes/ui/SearchTimeView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/NSDate+VQD_Duration.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"

#include <gtest/gtest.h>

#include <variant>

using namespace platform;

namespace {

// Sets just the fields the rows are tested on. The pending-row tests pass -1 for numResults, while
// a finished search with no match passes 0.
std::shared_ptr<PeravoQuery> historyRowsQuery(Date when, unsigned long queryType, std::int64_t numResults) {
    auto query = PeravoQuery::initWithDate(when);
    query->setFormat3QueryType(queryType);
    query->setNumResults(numResults);
    return query;
}

// Switches the device idiom for one scope. The idiom is global, so the destructor resets it even
// when a failed ASSERT leaves the test early. It goes back to Phone, not to the earlier value, so
// guards should not be nested.
struct SearchRowsIdiomGuard {
    explicit SearchRowsIdiomGuard(UserInterfaceIdiom idiom) { Device::setUserInterfaceIdiom(idiom); }
    ~SearchRowsIdiomGuard() { Device::setUserInterfaceIdiom(UserInterfaceIdiom::Phone); }
};

} // namespace

TEST(SearchHistoryRowsTest, PendingRowTellsWhatBecameOfTheSearchAndPlaysItsRecording) {
    TestEnvironment env;
    const Date fiveMinutesAgo = Date(Date::now().timeIntervalSinceReferenceDate() - 300);
    struct Case {
        // A missing type name and "Unsent Search" lead to the same saved title;
        // kUnmatchedSearchName is the case that gets the not-sent title.
        std::optional<std::string> typeName;
        std::string title;
    } cases[] = {{std::nullopt, VQULocalizedString::historyPendingCellSavedCellActionText()},
                 {std::string("Unsent Search"), VQULocalizedString::historyPendingCellSavedCellActionText()},
                 {std::string(PeravoQuery::kUnmatchedSearchName), VQULocalizedString::historyPendingCellNotSentCellActionText()}};
    for (const auto& c : cases) {
        auto row = VQUQueryPendingTableCell::initWithItemListHost({});
        auto query = historyRowsQuery(fiveMinutesAgo, 8, -1);
        query->setPendingSearchTypeName(c.typeName);
        row->setQuery(query);
        EXPECT_EQ(row->titleText()->text(), c.title);
        // The row and the expectation format the same Date, 300 seconds in the past, so the test
        // does not spell out the relative wording itself.
        EXPECT_EQ(row->timeText()->text(), "@ " + relativeDurationUntilNowStringShortForm(fiveMinutesAgo, true));
        EXPECT_EQ(row->backgroundItemID(), query->itemId());
        ASSERT_TRUE(row->playButton()->item());
        // The button's item is an optional holding a variant. get_if gives null when the variant
        // holds another kind of item, so the next check also proves that the button received a
        // query.
        const auto* played = std::get_if<std::shared_ptr<PeravoQuery>>(&*row->playButton()->item());
        ASSERT_TRUE(played);
        EXPECT_EQ(*played, query) << "the button plays the recording";
        EXPECT_FALSE(row->playButton()->playlist());
    }
    EXPECT_EQ(VQUQueryPendingTableCell::initWithItemListHost({})->preferredHeight(), 60);
}

// Both idioms share the formulas and differ in the button's x and the gap. On a phone the title
// starts at 7 + 56 + 2 = 65, on a tablet at 16 + 56 + 10 = 82.
TEST(SearchHistoryRowsTest, PendingRowPlacesItsButtonByIdiom) {
    TestEnvironment env;
    struct Case {
        UserInterfaceIdiom idiom;
        double buttonX, gap;
    } cases[] = {{UserInterfaceIdiom::Phone, 7, 2}, {UserInterfaceIdiom::Pad, 16, 10}};
    for (const auto& c : cases) {
        SearchRowsIdiomGuard idiom(c.idiom);
        auto row = VQUQueryPendingTableCell::initWithItemListHost({});
        row->setFrame({0, 0, 320, 60});
        row->setQuery(historyRowsQuery(Date(1000), 8, -1));
        row->layoutIfNeeded();
        const Rect button = row->playButton()->frame();
        EXPECT_EQ(button, (Rect{c.buttonX, 0, 56, 60}));
        const Rect title = row->titleText()->frame();
        EXPECT_EQ(title.x(), button.maxX() + c.gap);
        const Rect time = row->timeText()->frame();
        EXPECT_EQ(time.maxX(), 312) << "8 points from the right edge";
        // The title takes what is left up to the time label, less one gap and a further margin
        // equal to the button's x.
        EXPECT_EQ(title.width(), time.x() - c.gap - title.x() - button.x());
    }
}

// The first line comes from the search term in the results when there is one, otherwise from the
// first of the top results, as with "First - Artist" out of three.
TEST(SearchHistoryRowsTest, ResultsRowShowsTermOrTopResultOverTypeAndTime) {
    TestEnvironment env;
    auto typed = historyRowsQuery(Date(2000), 5, 1);
    typed->setResults(PeravoItemList::initWithArray({PeravoSearchTerm::initWithText(std::string("blue moon"), {})}));
    auto several = historyRowsQuery(Date(3000), 1, 3);
    several->setTopResults(std::vector<std::string>{"First - Artist", "Second", "Third"});
    auto none = historyRowsQuery(Date(4000), 1, 0);
    struct Case {
        std::shared_ptr<PeravoQuery> query;
        std::string firstLine;
    } cases[] = {{typed, "blue moon"}, {several, "First - Artist"}, {none, ""}};
    for (const auto& c : cases) {
        auto row = VQUQueryResultsTableCell::initWithItemListHost({});
        row->setFrame({0, 0, 320, 83});
        row->setQuery(c.query);
        row->layoutIfNeeded();
        EXPECT_EQ(row->searchTermLabel()->text(), c.firstLine);
        EXPECT_EQ(row->typeLabel()->text(), VQULocalizedString::searchTypeTextTitleStringKey());
        EXPECT_EQ(row->timeLabel()->text(), "@ " + VQUSearchTimeText::shortTimeText(c.query->when()));
        // The cell still has the inherited image view, but it must not be in the view tree;
        // searchTypeImage takes the place on the left.
        EXPECT_FALSE(row->mainImageView()->superview()) << "no picture in this row";
        EXPECT_EQ(row->searchTypeImage()->frame(), (Rect{8, 9, 65, 65}));
        const Rect term = row->searchTermLabel()->frame(), type = row->typeLabel()->frame(), time = row->timeLabel()->frame();
        // The picture ends at 8 + 65 = 73, and 8 more points give 81. The width of 227 ends the
        // line at 308, 12 points from the right edge.
        EXPECT_EQ(term.x(), 81);
        EXPECT_EQ(term.width(), 320 - 20 - 73);
        EXPECT_EQ(type.y(), term.maxY());
        EXPECT_EQ(time.y(), type.maxY());
        // Half a point of tolerance allows for rounding, since the middle of an 83-point row is
        // 41.5.
        EXPECT_NEAR(term.y() + (time.maxY() - term.y()) / 2, 83.0 / 2, 0.5) << "the lines centred as a block";
    }
}

TEST(SearchHistoryRowsTest, TimeTextsAreSharedAndBounded) {
    TestEnvironment env;
    // The cache is shared by the whole process, so it is emptied here for the exact counts below
    // and again at the end for later tests.
    VQUSearchTimeText::resetForTesting();
    const std::string first = VQUSearchTimeText::shortTimeText(Date(7200));
    EXPECT_EQ(VQUSearchTimeText::shortTimeText(Date(7200)), first);
    EXPECT_EQ(VQUSearchTimeText::cachedCount(), 1u) << "one date formatted once";
    // Asks for 1000 different dates a minute apart. Date(7200) is among them, at i = 120, and the
    // cache must end exactly at kCapacity instead of growing with the loop.
    for (int i = 0; i < 1000; ++i) (void)VQUSearchTimeText::shortTimeText(Date(60.0 * i));
    EXPECT_EQ(VQUSearchTimeText::cachedCount(), VQUSearchTimeText::kCapacity);
    EXPECT_EQ(VQUSearchTimeText::shortTimeText(Date(7200)), first) << "a dropped date is formatted again alike";
    VQUSearchTimeText::resetForTesting();
}

TEST(SearchHistoryRowsTest, GroupBadgeFitsItsNumberAtTheRightEdge) {
    TestEnvironment env;
    auto row = VQUGroupPendingSearchesTableCell::initWithItemListHost();
    EXPECT_EQ(row->reuseIdentifier(), "VQUGroupPendingSearchesTableCell");
    EXPECT_EQ(row->preferredHeight(), 50);
    EXPECT_FALSE(row->isDisclosureImageHidden());
    row->setFrame({0, 0, 320, 50});
    row->setNumberOfPendingSearchesInGroup(7);
    row->layoutIfNeeded();
    const auto& badge = row->numberOfPendingSearchesButton();
    EXPECT_EQ(badge->titleForState(ControlStateNormal), "7");
    EXPECT_FALSE(badge->isEnabled());
    // badge is a reference to the live button, so the frame is copied here to have the one-digit
    // width for comparison after the number changes.
    const Rect small = badge->frame();
    EXPECT_GE(small.width(), 20);
    EXPECT_EQ(small.maxX(), row->contentView()->bounds().width() - 20);
    EXPECT_EQ(small.y() + small.height() / 2, 25) << "centred vertically";
    row->setNumberOfPendingSearchesInGroup(1234);
    row->layoutIfNeeded();
    EXPECT_GT(badge->frame().width(), small.width());
    // The badge is its fitted size plus 4 points, but at least 20 wide, so a single digit does not
    // make it too narrow.
    EXPECT_EQ(badge->frame().width(), std::max(badge->sizeThatFits({}).width + 4, 20.0));
    EXPECT_EQ(row->textLabel()->frame().x(), 22);
}

// Highlighting and selection use the same 0.3 dimming, and ending the highlight restores full
// opacity. The calls are not animated, so the alpha can be read at once.
TEST(SearchHistoryRowsTest, HighlightDimsTheFeaturedPicture) {
    TestEnvironment env;
    auto row = VQUQueryPendingTableCell::initWithItemListHost({});
    row->setHighlighted(true, false);
    EXPECT_EQ(row->mainImageView()->alpha(), 0.3);
    row->setHighlighted(false, false);
    EXPECT_EQ(row->mainImageView()->alpha(), 1.0);
    row->setSelected(true, false);
    EXPECT_EQ(row->mainImageView()->alpha(), 0.3);
}

// On a phone the picture spans the row with a 1-point margin on both sides, 1 + 318 = 319 of 320.
// On a tablet it keeps to the right, ending at 319 + 448 = 767 of 768.
TEST(SearchHistoryRowsTest, FeaturedPictureFillsTheRowOnPhonesAndTheRightOnTablets) {
    TestEnvironment env;
    struct Case {
        UserInterfaceIdiom idiom;
        double width;
        Rect picture;
    } cases[] = {{UserInterfaceIdiom::Phone, 320, {1, 2, 318, 79}}, {UserInterfaceIdiom::Pad, 768, {319, 2, 448, 86}}};
    for (const auto& c : cases) {
        SearchRowsIdiomGuard idiom(c.idiom);
        auto row = VQUFeaturedImageTableCell::create<VQUFeaturedImageTableCell>(std::weak_ptr<PeravoItemListHost>{});
        // The row height is asked for while the guard is active, as the expected picture heights,
        // 79 and 86, differ by idiom.
        row->setFrame({0, 0, c.width, VQUFeaturedImageTableCell::featuredRowHeight()});
        row->layoutIfNeeded();
        EXPECT_EQ(row->mainImageView()->frame(), c.picture);
        auto image = Image::filled({4, 4}, 1, 10, 20, 30, 255);
        // Counted before the fade, so a leftover copy of the old picture would show up as one view
        // too many.
        const auto views = row->mainImageView()->superview()->subviews().size();
        row->crossfadeToImage(image);
        EXPECT_EQ(row->mainImageView()->image(), image);
        EXPECT_EQ(row->mainImageView()->alpha(), 1.0);
        EXPECT_EQ(row->mainImageView()->superview()->subviews().size(), views) << "the faded-out copy is gone once the fade ends";
    }
}

TEST(SearchHistoryRowsTest, AOneTrackSearchShowsItsTimeInTheTrackRow) {
    TestEnvironment env;
    // The row kind has to be registered before the query cell is made, because its identifier
    // names VQUTrackTableCell as the inner row to create.
    VQUTrackTableCell::registerRowKind();
    auto query = historyRowsQuery(Date(5400), 1, 1);
    query->setResults(PeravoItemList::initWithArrayContentType(
        {PeravoTrack::initWithTrackId("t1", "Only", "Someone", std::nullopt, std::nullopt, std::nullopt, std::nullopt)},
        PeravoDataTypeTrack));
    auto row = PRVQueryTableCell::initWithItemListHost({}, "VQUQuery-VQUTrackTableCell");
    row->setFrame({0, 0, 320, 83});
    row->setQuery(query);
    auto track = std::dynamic_pointer_cast<VQUTrackTableCell>(row->cell());
    ASSERT_TRUE(track);
    ASSERT_TRUE(track->searchTimeLabel());
    EXPECT_EQ(track->searchTimeLabel()->text(), "@ " + VQUSearchTimeText::shortTimeText(Date(5400)));
    // Undoes the registration, which would otherwise carry over to other tests; the list
    // controller test expects plain rows with no track row registered.
    VQUPeravoTableCell::resetForTesting();
}
