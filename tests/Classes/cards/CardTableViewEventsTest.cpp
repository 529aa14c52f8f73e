/*
 * Drives a card table the way a user would, by scrolling, selecting, touching and dragging, and
 * checks what reaches the page. The fake page is both data source and delegate and writes its
 * callbacks into one log, so the tests can check the order of reports as well as their number.
 * Showing the screen already fills that log, which is why several tests clear it before the action
 * they are about. The gesture tests instead ask the table and its pan recognizer directly.
 */
#include "Classes/cards/CardTableViewScreen.h"

#include "Classes/cards/VQUCardTableCell.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace fakecards;

namespace {

// Every whole-card report must sit next to the row report of the row the direction names.
void expectReportsAtTheLeadingAndTrailingRows(const Log& log, const std::string& comesIn, const std::string& goesOut,
                                              int& appeared, int& left) {
    // Going in, the card's report comes just before its row's; going out, just after it. Hence the
    // look ahead for "appears" and the look back for "leaves".
    for (std::size_t i = 0; i < log.size(); ++i) {
        const std::string& line = log[i];
        // The card name is taken up to the first space, so names used with this helper must not
        // contain one.
        const std::string name = line.substr(0, line.find(' '));
        if (line == name + " appears") {
            ++appeared;
            // A failed ASSERT ends this helper but not the test that called it. The counts are
            // added to and not reset here, so the caller zeroes them before each pass.
            ASSERT_LT(i + 1, log.size());
            EXPECT_EQ(log[i + 1], name + " row in " + comesIn) << "at " << i;
        } else if (line == name + " leaves") {
            ++left;
            ASSERT_GT(i, 0u);
            EXPECT_EQ(log[i - 1], name + " row out " + goesOut) << "at " << i;
        }
    }
}

} // namespace

TEST(CardTableViewEventsTest, CardsAppearAndLeaveAtTheirEdgesInTheDirectionOfScrolling) {
    fakecards::Screen s({0, 0, 320, 200});
    // Each card has one section of three rows, so its first and last rows are 0.0 and 0.2.
    for (int i = 0; i < 8; ++i) s.page->add("c" + std::to_string(i), {3})->reportRows = true;
    s.show();
    EXPECT_EQ(s.page->log.front(), "c0 appears");
    EXPECT_EQ(std::count(s.page->log.begin(), s.page->log.end(), "finished loading"), 1);

    s.page->log.clear();
    // scrollTo drags at most 10 points at a time, less than a row's height, so rows cross the
    // edges one after another and the log order is meaningful.
    s.scrollTo(s.table().maximumContentOffset().y);
    EXPECT_EQ(s.view->tableScrollDirection(), 1u);
    int appeared = 0, left = 0;
    // As the offset grows, a card comes in with its first row and has left once its last row is
    // gone. Scrolling back swaps the two.
    expectReportsAtTheLeadingAndTrailingRows(s.page->log, "0.0", "0.2", appeared, left);
    // The bound is below the eight cards because those already on screen at the start do not
    // appear again, and those on screen at the end do not leave.
    EXPECT_GE(appeared, 5);
    EXPECT_GE(left, 5);

    s.page->log.clear();
    s.scrollTo(0);
    EXPECT_EQ(s.view->tableScrollDirection(), 0u);
    appeared = left = 0;
    expectReportsAtTheLeadingAndTrailingRows(s.page->log, "0.2", "0.0", appeared, left);
    EXPECT_GE(appeared, 5);
    EXPECT_GE(left, 5);
    // Scrolling brings in new rows without a reload, so it must not count as loading.
    EXPECT_EQ(std::count(s.page->log.begin(), s.page->log.end(), "finished loading"), 0);
}

TEST(CardTableViewEventsTest, FinishLoadingComesOncePerReloadThatShowsRows) {
    fakecards::Screen s;
    s.page->logCards = false;
    s.show();
    EXPECT_TRUE(s.page->log.empty()) << "no rows, no report";
    // A table without rows stays in the loading state; it takes a reload that shows a row to end
    // it.
    EXPECT_TRUE(s.view->tableViewIsLoading());
    s.page->add("A", {2});
    s.view->reloadCardTableView();
    s.view->reloadCardTableView();
    // Two reloads in a row are not merged: each one gives its own report.
    EXPECT_EQ(s.page->log, (Log{"finished loading", "finished loading"}));
    EXPECT_FALSE(s.view->tableViewIsLoading());
}

// The one row is both first and last in its card, so the rule that picks an edge row by direction
// must match it both ways.
TEST(CardTableViewEventsTest, ASingleRowCardIsReportedWhateverTheDirection) {
    fakecards::Screen s({0, 0, 320, 100});
    for (int i = 0; i < 6; ++i) s.page->add("c" + std::to_string(i), {1});
    s.show();
    s.scrollTo(s.table().maximumContentOffset().y);
    s.scrollTo(0);
    for (int i = 0; i < 6; ++i) {
        const std::string name = "c" + std::to_string(i);
        // The log is not cleared, so the first showing counts too. Cards c0 to c3 are off screen
        // at the bottom and appear again on the way up; c4 and c5 are still visible there and so
        // appear once.
        EXPECT_EQ(std::count(s.page->log.begin(), s.page->log.end(), name + " appears"), i < 4 ? 2 : 1) << name;
    }
}

TEST(CardTableViewEventsTest, HighlightAndSelectionGoToTheCardByRowType) {
    fakecards::Screen s;
    auto a = s.page->add("A", {2}, true);
    s.show();
    s.page->log.clear();
    EXPECT_FALSE(s.table().delegate()->shouldHighlightRowAtIndexPath(s.table(), {0, 0})) << "a title row refuses by default";
    s.table().selectRowByUser({0, 0});
    // The title takes table row 0, so table row 2 is the card's row 0.1, and the card hears its
    // own coordinates.
    s.table().selectRowByUser({0, 2});
    EXPECT_EQ(s.page->log, (Log{"A select 0.1"}));
    EXPECT_TRUE(s.table().cellForRowAtIndexPath({0, 2})->isSelected());
    // This call takes card coordinates: row 0.1 here is the table row 2 selected above.
    s.view->deselectCardRowAtIndexPath({0, 1}, s.page->identifiers[0], true);
    EXPECT_EQ(s.page->log.back(), "A willDeselect 0.1");
    EXPECT_FALSE(s.table().indexPathForSelectedRow());
    s.view->deselectCardRowAtIndexPath({5, 0}, s.page->identifiers[0], true); // no such row
    // Still the select and the one willDeselect: the path that does not exist added nothing.
    EXPECT_EQ(s.page->log.size(), 2u);
    (void)a;
}

TEST(CardTableViewEventsTest, TouchesFollowTheRulesForButtonsAndWebContent) {
    fakecards::Screen s;
    s.page->add("A", {1});
    s.show();
    auto cell = std::static_pointer_cast<VQUCardTableCell>(s.table().visibleCells().front());
    // Web content is recognised by its class name, so a plain view that reports that name is
    // enough to trigger the rule.
    struct Named : View {
        std::string name;
        std::string className() const override { return name; }
    };
    auto web = std::make_shared<Named>();
    web->name = "UIWebView";
    // The views are nested one in another, so chain[3] sits four levels below the web view, and
    // finding the web view takes a walk up through the parents.
    View* deepest = web.get();
    std::vector<ViewPtr> chain;
    for (int i = 0; i < 4; ++i) {
        auto inner = std::make_shared<View>();
        deepest->addSubview(inner);
        deepest = inner.get();
        chain.push_back(inner);
    }
    auto button = std::make_shared<Button>();
    auto plainControl = std::make_shared<Control>();
    cell->cardRow()->addSubview(web);
    cell->cardRow()->addSubview(button);
    cell->cardRow()->addSubview(plainControl);

    EXPECT_TRUE(s.table().touchDownInContent(*cell->cardRow()));
    EXPECT_EQ(s.page->log.back(), "touch down");
    // A drag may take over a touch that began on a button, while a plain Control keeps it.
    EXPECT_TRUE(s.table().dragCancelsContentTouch(*button));
    EXPECT_TRUE(s.table().dragCancelsContentTouch(*chain[3])) << "web content four levels down";
    EXPECT_FALSE(s.table().dragCancelsContentTouch(*plainControl)) << "the table's usual rule for controls";
}

TEST(CardTableViewEventsTest, GesturesOfWebContentRunAlongAndLongPressesGiveWay) {
    fakecards::Screen s;
    s.page->add("A", {1});
    s.show();
    struct Named : View {
        std::string name;
        std::string className() const override { return name; }
    };
    auto named = [](std::string name) {
        auto view = std::make_shared<Named>();
        view->name = std::move(name);
        return view;
    };
    GestureRecognizer& pan = s.table().panGestureRecognizer();
    EXPECT_EQ(pan.view().get(), &s.table());

    // The class name has to match in full: a longer name that starts with the right one is
    // refused, and so is a recognizer without a view.
    const struct {
        ViewPtr view;
        bool simultaneous;
    } simultaneity[] = {
        {named("UIWebBrowserView"), true},
        {named("UIWebView"), false},
        {named("UIWebBrowserViewer"), false},
        {nullptr, false},
    };
    for (const auto& c : simultaneity) {
        GestureRecognizer other(GestureKind::Pan, c.view);
        EXPECT_EQ(pan.shouldRecognizeSimultaneouslyWith(other), c.simultaneous) << (c.view ? c.view->className() : "none");
    }

    // A press in progress on card content is cancelled; its enabled flag is kept.
    auto content = std::make_shared<View>();
    GestureRecognizer press(GestureKind::LongPress, content);
    std::vector<GestureState> heard;
    press.setAction([&](GestureRecognizer& r) { heard.push_back(r.state()); });
    press.setState(GestureState::Began);
    // The question has a side effect: asking it cancels a long press that is under way, as the
    // recorded states show.
    EXPECT_TRUE(pan.shouldRequireFailureOf(press));
    EXPECT_EQ(heard, (std::vector<GestureState>{GestureState::Began, GestureState::Cancelled}));
    EXPECT_TRUE(press.isEnabled());
    // Asked again with the press disabled, the answer is the same, but the press must not come out
    // enabled.
    press.setEnabled(false);
    EXPECT_TRUE(pan.shouldRequireFailureOf(press));
    EXPECT_FALSE(press.isEnabled()) << "switched back to off";

    // A button's press and other kinds are left alone.
    auto button = std::make_shared<Button>();
    GestureRecognizer buttonPress(GestureKind::LongPress, button);
    buttonPress.setState(GestureState::Began);
    EXPECT_FALSE(pan.shouldRequireFailureOf(buttonPress));
    EXPECT_EQ(buttonPress.state(), GestureState::Began);
    GestureRecognizer tap(GestureKind::Tap, content);
    EXPECT_FALSE(pan.shouldRequireFailureOf(tap));

    // A drag moves the table's own recognizer through its states.
    std::vector<GestureState> panStates;
    pan.setAction([&](GestureRecognizer& r) { panStates.push_back(r.state()); });
    // The 2 given to dragBy shows up as two Changed states between Began and Ended.
    s.table().dragBy({0, 1}, {}, 2);
    EXPECT_EQ(panStates, (std::vector<GestureState>{GestureState::Began, GestureState::Changed, GestureState::Changed,
                                                    GestureState::Ended}));
}

TEST(CardTableViewEventsTest, SwipeButtonsNoneForDirectionZero) {
    fakecards::Screen s;
    s.page->add("A", {1});
    s.show();
    auto cell = s.table().visibleCells().front();
    VQUCardSwipeSettings settings;
    // Set to a value other than 0 so that the reset checked at the end can be seen.
    settings.transition = 3;
    VQUCardSwipeExpansionSettings expansion;
    EXPECT_FALSE(s.view->swipeButtonsForCell(*cell, 0, settings, expansion));
    // Direction 1 gives a list that exists but is empty, unlike direction 0, which gives no list
    // at all.
    auto buttons = s.view->swipeButtonsForCell(*cell, 1, settings, expansion);
    ASSERT_TRUE(buttons);
    EXPECT_TRUE(buttons->empty());
    EXPECT_EQ(settings.transition, 0);
}
