/*
 * Checks how a card table view carries out batched changes, with a fake page whose cards and log
 * the tests change and read. Each card is one section of the table, so a test changes the page's
 * data, announces the change in card terms, and compares the table's sections, rows and last
 * applied updates with the page. A request waits for the animations of the one before it, so tests
 * on the clock advance it and then drain the environment before they look at later requests. The
 * last test keeps a scroll position while the content above it changes height.
 */
#include "Classes/cards/CardTableViewScreen.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace platform;
using namespace fakecards;

namespace {

// Gives the length of the view animation the caller runs in. A length of zero still counts as an
// animation and prints "0", apart from "none". The stream writes 0.3 as "0.3", where
// std::to_string would write six decimals.
std::string animationNow() {
    std::optional<double> duration = View::currentAnimationDuration();
    if (!duration) return "none";
    std::ostringstream out;
    out << *duration;
    return out.str();
}

// One card of two rows on screen, animations on the test clock, logging only count requests.
struct OneCardShown {
    OneCardShown() {
        View::setAnimationsRunOnClock(true);
        s.page->add("A", {2});
        s.show();
        s.page->logCounts = true;
        s.page->logCards = false;
        // Emptied last, so that whatever showing the page logged is gone and the log begins with
        // the test's first request.
        s.page->log.clear();
    }
    fakecards::Screen s;
};

} // namespace

TEST(CardTableViewUpdatesTest, RequestsRunOneAfterAnotherEachToTheEndOfItsAnimations) {
    TestEnvironment env;
    OneCardShown shown;
    fakecards::Screen& s = shown.s;
    Log& log = s.page->log;
    // Three cases: 0.3 runs in a view animation of that length, -1 runs outside one, and 0 runs in
    // an animation that takes no time. All three requests are made before the clock moves, so the
    // last two have to queue.
    for (double duration : {0.3, -1.0, 0.0}) {
        std::ostringstream name;
        name << duration;
        // Captured by value below, since the callbacks of the queued requests run after this
        // iteration's strings are gone.
        const std::string d = name.str();
        s.view->performBatchUpdatesWithDuration(
            duration, [&log, d] { log.push_back("data " + d); },
            [&log, &s, d] {
                log.push_back("updates " + d + " in animation " + animationNow());
                // Reads the count when the request runs, not when it is made, so the queued
                // requests build on one another: 2 rows become 3, then 4, then 5.
                s.page->cards[0]->rows = {s.page->cards[0]->rows[0] + 1};
                s.view->insertRowsAtIndexPaths({{0, 0}}, TableViewRowAnimation::Fade, s.page->identifiers[0]);
            },
            [&log, d] { log.push_back("done " + d); });
    }
    EXPECT_EQ(log, (Log{"data 0.3", "updates 0.3 in animation 0.3", "count 1"}))
        << "the first request runs its changes before the call returns";
    // At 0.29 the 0.3 fade is still running and nothing new is logged; 0.02 more takes the clock
    // to 0.31, past its end.
    env.advance(0.29);
    EXPECT_EQ(log.size(), 3u);
    env.advance(0.02);
    env.drain();
    EXPECT_EQ(log, (Log{"data 0.3", "updates 0.3 in animation 0.3", "count 1", "done 0.3", "data -1",
                        "updates -1 in animation none", "count 1"}))
        << "the second one's fade takes the platform's time outside a view animation";
    env.advance(0.31);
    env.drain();
    EXPECT_EQ(log,
              (Log{"data 0.3", "updates 0.3 in animation 0.3", "count 1", "done 0.3", "data -1", "updates -1 in animation none",
                   "count 1", "done -1", "data 0", "updates 0 in animation 0", "count 1", "done 0"}));
    EXPECT_EQ(s.table().numberOfRowsInSection(0), 5);
    EXPECT_TRUE(s.view->lastUpdateStatus().ok());
}

// A request that finds nothing changed keeps its place in the queue but does not ask the cards
// again; one that finds a change is a whole batch.
TEST(CardTableViewUpdatesTest, ARequestThatChangesNothingKeepsItsTurnWithoutAskingTheCards) {
    TestEnvironment env;
    OneCardShown shown;
    fakecards::Screen& s = shown.s;
    Log& log = s.page->log;
    auto insertRow = [&s] {
        s.page->cards[0]->rows = {s.page->cards[0]->rows[0] + 1};
        s.view->insertRowsAtIndexPaths({{0, 0}}, TableViewRowAnimation::Fade, s.page->identifiers[0]);
    };
    s.view->performBatchUpdatesWithDuration(
        0.3, nullptr,
        [&] {
            log.push_back("updates first");
            insertRow();
        },
        [&log] { log.push_back("done first"); });
    for (const bool changes : {false, true}) {
        const std::string name = changes ? "changed" : "unchanged";
        s.view->performBatchUpdatesIfChangedWithDuration(
            -1,
            [&log, name, changes] {
                // The question is put when the request's turn comes, not when it is queued, so
                // "asked unchanged" follows "done first" in the log.
                log.push_back("asked " + name);
                return changes;
            },
            [&, name, changes] {
                // Runs even when the answer was false; what the log then lacks is the "count 1" of
                // a real batch.
                log.push_back("updates " + name);
                if (changes) insertRow();
            },
            [&log, name] { log.push_back("done " + name); });
    }
    EXPECT_EQ(log, (Log{"updates first", "count 1"})) << "the later requests wait for the first one";
    env.advance(0.31);
    env.drain();
    env.advance(0.31);
    env.drain();
    EXPECT_EQ(log, (Log{"updates first", "count 1", "done first", "asked unchanged", "updates unchanged", "done unchanged",
                        "asked changed", "updates changed", "count 1", "done changed"}));
    EXPECT_EQ(s.table().numberOfRowsInSection(0), 4);
    EXPECT_TRUE(s.view->lastUpdateStatus().ok());
}

TEST(CardTableViewUpdatesTest, UpdateWithoutDataSourceStillCompletes) {
    // With no data source the data and updates callbacks are skipped, and the completion runs
    // before the call returns, as no clock is advanced here. A null updates callback ends the same
    // way.
    auto view = VQUCardTableView::initWithFrame({0, 0, 320, 480});
    std::vector<std::string> log;
    view->performBatchUpdatesWithDuration(
        0, [&] { log.push_back("data"); }, [&] { log.push_back("updates"); }, [&] { log.push_back("done"); });
    view->performBatchUpdatesWithDuration(
        0, [&] { log.push_back("data"); }, nullptr, [&] { log.push_back("done"); });
    EXPECT_EQ(log, (std::vector<std::string>{"done", "done"}));
}

TEST(CardTableViewUpdatesTest, WholeCardRequestsReloadTheSectionAndSkipAVanishedCard) {
    TestEnvironment env;
    View::setAnimationsRunOnClock(true);
    fakecards::Screen s;
    s.page->add("A", {1});
    s.page->add("B", {1});
    s.page->add("C", {1});
    s.show();
    // A copy, because the batch below erases this element while b must still name the vanished
    // card.
    auto b = s.page->identifiers[1];
    s.view->requestCardReconfiguration(
        b, [&] { s.page->cards[1]->rows = {3}; }, 0.3);
    EXPECT_EQ(s.table().lastAppliedUpdates().front().kind, TableViewUpdate::ReloadSections);
    EXPECT_EQ(s.table().lastAppliedUpdates().front().animation, TableViewRowAnimation::Fade);
    EXPECT_EQ(s.table().numberOfRowsInSection(1), 3);

    // Queued behind a request that removes B, B's reload only changes its data.
    bool reloadData = false;
    s.view->performBatchUpdatesWithDuration(
        0.3,
        [&] {
            // Cards and identifiers are matched by index, so B leaves both lists in the same
            // callback. C then moves from index 2 to 1, and B's queued reload must not be applied
            // to the section C now holds.
            s.page->cards.erase(s.page->cards.begin() + 1);
            s.page->identifiers.erase(s.page->identifiers.begin() + 1);
        },
        [&] { (void)s.table().deleteSections({1}, TableViewRowAnimation::Fade); }, nullptr);
    s.view->requestCardDataReload(b, [&] { reloadData = true; });
    env.advance(1);
    env.drain();
    EXPECT_TRUE(reloadData);
    EXPECT_TRUE(s.view->lastUpdateStatus().ok());
    EXPECT_EQ(s.table().numberOfSections(), 2);

    auto c = s.page->identifiers[1];
    // The title takes a row of its own, so C goes from 1 row to 2 and the reload has to take in a
    // changed count.
    s.page->cards[1]->title = true;
    s.view->requestCardDataReload(c, nullptr);
    env.drain();
    EXPECT_EQ(s.table().lastAppliedUpdates().size(), 2u);
    EXPECT_EQ(s.table().lastAppliedUpdates()[0].animation, TableViewRowAnimation::None);
    EXPECT_EQ(s.table().numberOfRowsInSection(1), 2);
    EXPECT_TRUE(s.view->lastUpdateStatus().ok());
}

TEST(CardTableViewUpdatesTest, RowChangesInCardCoordinatesMapIntoTheCardsSection) {
    fakecards::Screen s;
    s.page->add("A", {1});
    auto b = s.page->add("B", {2, 1}, true);
    s.show();
    const auto& id = s.page->identifiers[1];
    s.view->performBatchUpdatesWithDuration(
        -1,
        [&] {
            b->rows = {2, 2};
        },
        [&] {
            // The title is table row 0 and the card's section 0 fills rows 1 and 2, so row 0 of
            // the card's section 1 lands at 1 + 2 + 0 = 3. B is the second card, hence table
            // section 1.
            s.view->insertRowsAtIndexPaths({{1, 0}}, TableViewRowAnimation::Middle, id);
        },
        nullptr);
    ASSERT_EQ(s.table().lastAppliedUpdates().size(), 1u);
    EXPECT_EQ(s.table().lastAppliedUpdates()[0].rows, (std::vector<IndexPath>{{1, 3}}));
    EXPECT_EQ(s.table().lastAppliedUpdates()[0].animation, TableViewRowAnimation::Middle);
    s.view->performBatchUpdatesWithDuration(
        -1,
        [&] {
            b->rows = {1, 2};
        },
        [&] {
            // A deletion names the row as it stood before the change: the card's section 0 now has
            // one row, yet {0, 1} is right and maps to 1 + 1 = 2.
            s.view->deleteRowsAtIndexPaths({{0, 1}}, TableViewRowAnimation::None, id);
        },
        nullptr);
    EXPECT_EQ(s.table().lastAppliedUpdates()[0].rows, (std::vector<IndexPath>{{1, 2}}));
    EXPECT_TRUE(s.view->lastUpdateStatus().ok());

    // A change the card did not announce rightly is the table's error, and a reload.
    s.view->performBatchUpdatesWithDuration(
        -1, [&] { b->rows = {1}; }, [] {}, nullptr);
    EXPECT_FALSE(s.view->lastUpdateStatus().ok());
    EXPECT_EQ(s.table().numberOfRowsInSection(1), 2);
}

TEST(CardTableViewUpdatesTest, PushAndPopKeepTheRememberedRowInPlace) {
    struct Case {
        std::string name;
        double startOffset;
        long newRowsOfFirstCard;
        double offsetChange;
    };
    // One row more or less in the first card shifts what lies below by 40, so 300 becomes 340 or
    // 260. From 20 the shift would give -20, and the offset then stays at 20 instead of being set
    // to 0.
    const std::vector<Case> cases = {
        {"a card above grows", 300, 4, 40},
        {"a card above shrinks, far from the end", 300, 2, -40},
        {"never below zero", 20, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakecards::Screen s;
        for (int i = 0; i < 10; ++i) s.page->add("card" + std::to_string(i), {3});
        s.show();
        s.table().setContentOffset({0, c.startOffset});
        s.view->pushPosition();
        const auto visible = s.table().indexPathsForVisibleRows();
        auto remembered = s.table().cellForRowAtIndexPath(visible[visible.size() / 2]);
        const double onScreen = remembered->frame().minY() - s.table().contentOffset().y;
        bool correcting = false;
        struct Watch : ScrollViewDelegate {
            VQUCardTableView* view;
            bool* seen;
            // Once true it stays true, because the view's flag is down again after the correction
            // and a later scroll call would otherwise wipe out what was seen.
            void scrollViewDidScroll(ScrollView&) override { *seen = *seen || view->isCorrectingOffset(); }
        };
        auto watch = std::make_shared<Watch>();
        watch->view = s.view.get();
        watch->seen = &correcting;
        s.view->setScrollDelegate(watch);
        s.view->requestCardReconfiguration(
            s.page->identifiers[0], [&] { s.page->cards[0]->rows = {c.newRowsOfFirstCard}; }, 0);
        s.view->popPosition();
        EXPECT_EQ(s.table().contentOffset().y, c.startOffset + c.offsetChange);
        EXPECT_GE(s.table().contentOffset().y, 0);
        EXPECT_EQ(correcting, c.offsetChange != 0);
        EXPECT_FALSE(s.view->isCorrectingOffset());
        // Without a correction the row does move on the screen, so its place is compared only
        // where the offset followed it.
        if (c.offsetChange != 0) {
            EXPECT_EQ(remembered->frame().minY() - s.table().contentOffset().y, onScreen);
        }
    }
}
