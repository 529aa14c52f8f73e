/*
 * Runs the history page in a window over seeded stores and checks what it loads, shows, opens,
 * plays and syncs. A test seeds the stores, then builds the page with a helper that wires in a
 * recording source factory, closures for the sync status and hooks for whatever the page would
 * open. Those closures read the fixture's own fields, so a test changes a field and then tells the
 * page to look again. Work is queued, so the environment is drained, and its clock moved where a
 * delay is involved, before results are checked. The second fixture adds a player coordinator over
 * fakes and reads its queue back as track ids.
 */
#include "HistorySeed.h"

#include "Classes/Model/PeravoSearchTerm.h"
#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/ads/VQLAdView.h"
#include "Classes/history/PendingSearchesViewController.h"
#include "Classes/history/ProfileHeaderView.h"
#include "Classes/history/ProfileHeaderViewManager.h"
#include "Classes/history/ProfileTableContentTabbedView.h"
#include "Classes/history/ProfileViewControllerNew.h"
#include "Classes/history/TabbedButton.h"
#include "Classes/history/VQUHistoryHooks.h"
#include "Classes/history/VQUPUSAsyncCoreDataDataSource.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/pages/PRVQueryTableCell.h"
#include "Classes/pages/VQUGroupPendingSearchesTableCell.h"
#include "Classes/pages/VQUQueryPendingTableCell.h"
#include "Classes/pages/VQUTrackTableCell.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUAdHost.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/TimeZone.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/LoopbackServer.h"
#include "support/PlayerFakes.h"

#include <gtest/gtest.h>

using platform::IndexPath;

namespace {

// One entry for each thing the page asked to open. The text starts with "item", "list of" or
// "text" depending on the hook that ran; just the item hook passes on a search id, so the other
// two leave it empty.
struct OpenedHistoryPage {
    std::string what;
    std::optional<std::string> searchID;
};

class ProfileViewControllerNewTest : public ::testing::Test {
protected:
    // With one fixed zone, the day a seeded hour falls on does not depend on the machine's own
    // setting, and neither does the split into day sections.
    void SetUp() override { platform::TimeZone::setLocal("UTC"); }
    // The page on a navigation controller in a window, its sources recorded, its sync status
    // faked; with `appear`, on screen and loaded in full.
    void show(bool favorites = false, bool appear = true, bool banner = true) {
        // The second argument decides whether the header gets a slot for a banner; the tests use
        // it to tell the free edition from the paid one.
        page = std::make_shared<ProfileViewControllerNew>(favorites, banner);
        // Set before the view can load, so the first load is recorded too. An entry reads
        // type:limit: "1:20" is the first twenty searches and "3:-1" the whole list of favourites.
        // The factory still returns a real source, so the page works on the seeded store.
        page->setSourceFactory([this](std::uint64_t type, std::int64_t limit) {
            requested.push_back(std::to_string(type) + ":" + std::to_string(limit));
            return VQUPUSAsyncCoreDataDataSource::initWithDataSourceType(type, limit);
        });
        // The closures capture the fixture and not its values, so a later change to a field is
        // seen by a page that is already showing. The two request closures turn their flag into
        // "now" or "later", in the order in which the page asks.
        page->setSyncStatus({[this] { return signedIn; }, [this] { return syncCount; }, [this] { return centreState; },
                             [this] { return historyState; }, [this] { return bookmarksState; },
                             [this](bool now) { requests.push_back(std::string("history ") + (now ? "now" : "later")); },
                             [this](bool now) { requests.push_back(std::string("bookmarks ") + (now ? "now" : "later")); },
                             [](bool) {}});
        // The hooks are shared by the whole process and each call of show() replaces them. A test
        // that wants hooks of its own must install them after show(), or they are overwritten.
        VQUHistoryHooks::install({.showConnectionErrorAlert = {},
                                  .viewControllerForItem =
                                      [this](const std::shared_ptr<PeravoItem>& item, const std::optional<std::string>& id) {
                                          opened.push_back({"item " + item->itemId().value_or("?"), id});
                                          return std::make_shared<platform::ViewController>();
                                      },
                                  .listControllerForResults =
                                      [this](const std::shared_ptr<PeravoItemList>& list) {
                                          opened.push_back({"list of " + std::to_string(list->count()), std::nullopt});
                                          auto listPage = std::make_shared<platform::ViewController>();
                                          listPage->setTitle("search_results");
                                          return listPage;
                                      },
                                  .openTextSearch =
                                      [this](const std::string& term) {
                                          opened.push_back({"text " + term, {}});
                                      },
                                  .submitOwnAppLink = [this](const std::string& query) { links.push_back(query); }});
        navigation = platform::NavigationController::withRootViewController(page);
        window->setRootViewController(navigation);
        // Stopping here leaves the page off screen, so the caller can still set what the page
        // reads when it appears, as the autoplay test does.
        if (!appear) return;
        window->makeKeyAndVisible();
        // The page loads through queued work, which must finish before rows can be counted. A
        // failed assertion here ends show() alone; the test body that called it goes on.
        ASSERT_TRUE(env.drain());
    }
    // Asks the page itself, as the table's data source, so the answer is the page's present count
    // and not one the table may have kept.
    long rows(const std::shared_ptr<platform::TableView>& table, long section) {
        return page->numberOfRowsInSection(*table, section);
    }

    // Declared first, so it is built before the stores, window and page and destroyed after them.
    platform::TestEnvironment env;
    HistoryStoresForTest stores;
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>(platform::Rect{0, 0, 320, 568});
    std::shared_ptr<platform::NavigationController> navigation;
    std::shared_ptr<ProfileViewControllerNew> page;
    // Three records with similar names: sources asked of the factory, syncs asked of the sync
    // status, and links the page submitted to its own application.
    std::vector<std::string> requested, requests, links;
    std::vector<OpenedHistoryPage> opened;
    bool signedIn = false;
    // One finished sync is the default, because zero together with a signed-in account makes an
    // empty tab count as still syncing.
    unsigned long syncCount = 1;
    // Zero is the resting value. With historyState at 0 a signed-in page offers no pull on the
    // searches, while 1 makes it offer one.
    int centreState = 0, historyState = 0, bookmarksState = 0;
};

} // namespace

// A forced reload works in two steps: the top twenty of the visible tab and then of the other, and
// after a delay both lists in full in the same order. With favourites showing that gives 3:20,
// 1:20, 3:-1, 1:-1.
TEST_F(ProfileViewControllerNewTest, TheVisibleTabFillsFirstAndTheFullListsFollowASecondLater) {
    seedHistoryAndBookmarks(env);
    for (bool favorites : {false, true}) {
        SCOPED_TRACE(favorites ? "favourites first" : "searches first");
        // The record belongs to the fixture and outlasts the page, so entries from the previous
        // round must go first.
        requested.clear();
        show(favorites);
        // The first appearance loads both in full, searches first, whichever tab shows.
        EXPECT_EQ(requested, (std::vector<std::string>{"1:-1", "3:-1"}));
        EXPECT_EQ(page->currentTableCategory(), favorites ? 2 : 1);
        EXPECT_EQ(page->tableView(), favorites ? page->bookmarksTableView() : page->searchHistoryTableView());

        requested.clear();
        page->privateReloadTableViewsShouldForce(true);
        ASSERT_TRUE(env.drain());
        const std::vector<std::string> tops =
            favorites ? std::vector<std::string>{"3:20", "1:20"} : std::vector<std::string>{"1:20", "3:20"};
        EXPECT_EQ(requested, tops);
        // The full loads wait on a timer. Draining alone did not bring them, as the check above
        // shows, so the clock has to move by the page's own delay.
        env.advance(ProfileViewControllerNew::kFullLoadDelay);
        ASSERT_TRUE(env.drain());
        std::vector<std::string> all = tops;
        for (const char* full : favorites ? std::vector<const char*>{"3:-1", "1:-1"} : std::vector<const char*>{"1:-1", "3:-1"})
            all.push_back(full);
        EXPECT_EQ(requested, all);

        // Loaded sources are not loaded again when the application comes back.
        requested.clear();
        platform::NotificationCenter::defaultCenter().post(kVQLApplicationWillEnterForegroundNotification);
        ASSERT_TRUE(env.drain());
        EXPECT_TRUE(requested.empty());
        // The old page leaves the window, and its remaining work is drained, before the next round
        // puts a new page there.
        window->setRootViewController(nullptr);
        ASSERT_TRUE(env.drain());
    }
}

TEST_F(ProfileViewControllerNewTest, RowsShowTheGroupedPendingSearchesAndTheDaysWithTheirCounts) {
    seedHistoryAndBookmarks(env);
    show();
    auto searches = page->searchHistoryTableView();
    // Section 0 holds the pending searches and the other three are days, so the first day is
    // section 1 in this test.
    ASSERT_EQ(page->numberOfSectionsInTableView(*searches), 4);
    EXPECT_EQ(rows(searches, 0), 1);
    EXPECT_EQ(page->heightForHeaderInSection(*searches, 0), 0.0);
    auto group = std::dynamic_pointer_cast<VQUGroupPendingSearchesTableCell>(page->cellForRowAtIndexPath(*searches, {0, 0}));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->textLabel()->text(), "Pending Searches");
    // One row stands for all three pending searches, which is why the section's row count is 1
    // while the cell reports 3.
    EXPECT_EQ(group->numberOfPendingSearchesInGroup(), 3);
    EXPECT_EQ(page->heightForRowAtIndexPath(*searches, {0, 0}), VQUQueryPendingTableCell::kRowHeight);
    // The searches of a day show as search rows; favourites in their item's own row.
    auto search = std::dynamic_pointer_cast<PRVQueryTableCell>(page->cellForRowAtIndexPath(*searches, {1, 0}));
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->query());
    EXPECT_EQ(page->heightForRowAtIndexPath(*searches, {1, 0}), VQUFeaturedImageTableCell::featuredRowHeight());
    auto favourites = page->bookmarksTableView();
    // The favourites table has no grouped section in front, so its first favourite is at section
    // 0.
    auto favourite = std::dynamic_pointer_cast<VQUPeravoTableCell>(page->cellForRowAtIndexPath(*favourites, {0, 0}));
    ASSERT_TRUE(favourite);
    EXPECT_TRUE(favourite->item());
    EXPECT_FALSE(favourite->isPopularityEnabled());
    // There are four sections, so 9 lies past the end; the page answers with no rows instead of
    // failing.
    EXPECT_EQ(rows(searches, 9), 0);
    // The grouped row stands for several searches and cannot be edited, whereas a single search
    // can.
    EXPECT_FALSE(page->canEditRowAtIndexPath(*searches, {0, 0}));
    EXPECT_TRUE(page->canEditRowAtIndexPath(*searches, {1, 0}));
    // Seven searches: the custom dimension and the tab strip say so.
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey("localytics_custom_dimension_1"), "5-9");
    // The title is searched for the digit alone, which leaves its wording to the test that checks
    // a single search.
    EXPECT_NE(page->tabControlView()->searchesButton()->attributedTitleForState(0)->string().find("7"), std::string::npos);
    // The location prompt once per installation.
    EXPECT_EQ(links, (std::vector<std::string>{"?permissionRequest=location"}));

    // A tap on the grouped row opens the pending searches.
    searches->selectRowByUser({0, 0});
    ASSERT_TRUE(env.drain());
    EXPECT_TRUE(std::dynamic_pointer_cast<PendingSearchesViewController>(navigation->topViewController()));
}

// 0 and 1 have buckets of their own, 3 falls into "2-4", and 25 lands in the open-ended last one.
// With one search in the store the tab's title takes the singular.
TEST_F(ProfileViewControllerNewTest, CountsFallIntoTheirBucketsAndTheTitleFollowsTheNumber) {
    for (const auto& [count, bucket] :
         std::vector<std::pair<std::size_t, std::string>>{{0, "0"}, {1, "1"}, {3, "2-4"}, {7, "5-9"}, {15, "10-19"}, {25, "20+"}})
        EXPECT_EQ(ProfileViewControllerNew::searchCountBucket(count), bucket) << count;
    seedFoundSearch(historySeedDay(0), {historySeedTrack("T1", "One")});
    show();
    EXPECT_EQ(page->tabControlView()->searchesButton()->attributedTitleForState(0)->string(), "1 DISCOVERY");
}

TEST_F(ProfileViewControllerNewTest, AfterAnUpdateTheLocationPromptNeverComes) {
    seedHistoryAndBookmarks(env);
    // Must be in the defaults before the page shows, since in the ordinary case the link has been
    // submitted by the time the rows have been read.
    platform::UserDefaults::standardUserDefaults().setInteger(1, "current_run_type");
    show();
    // Filling a search row is tried too, so a prompt sent at that point would be caught as well as
    // one sent on appearing.
    page->cellForRowAtIndexPath(*page->searchHistoryTableView(), {1, 0});
    EXPECT_TRUE(links.empty());
}

// An empty list has two meanings. Signed in with no sync finished, the searches may still arrive,
// so the page says it is syncing; after a first sync the same empty list is final and the page
// says it is empty.
TEST_F(ProfileViewControllerNewTest, AnEmptyTabShowsTheSyncingOrTheEmptyPlaceholder) {
    signedIn = true;
    syncCount = 0;
    show();
    EXPECT_EQ(page->historyPlaceholderState(), ProfileViewControllerNew::PlaceholderSyncing);
    ASSERT_TRUE(page->placeholderView());
    EXPECT_TRUE(page->isSyncIndicatorShown());
    syncCount = 1;
    // The page keeps its placeholder until it is told that something changed; only then does it
    // read the new count and drop the indicator.
    page->syncStateChanged();
    EXPECT_EQ(page->historyPlaceholderState(), ProfileViewControllerNew::PlaceholderEmpty);
    EXPECT_FALSE(page->isSyncIndicatorShown());

    // The search goes straight into the store behind the page's back, so the drain is needed for
    // the page's source to take it in.
    seedFoundSearch(historySeedDay(0), {historySeedTrack("T1", "One")});
    ASSERT_TRUE(env.drain());
    // Asked for without animation, so the old placeholder is already gone when the next two checks
    // look for it.
    page->managePlaceholderWithAnimation(false);
    EXPECT_EQ(page->historyPlaceholderState(), ProfileViewControllerNew::PlaceholderNone);
    EXPECT_FALSE(page->placeholderView());
}

// Signed out, no sync follows a delete: the store's own change must bring the placeholder.
TEST_F(ProfileViewControllerNewTest, TheLastSearchDeletedLeavesTheEmptyPlaceholder) {
    seedFoundSearch(historySeedDay(0), {historySeedTrack("T1", "One")});
    show();
    ASSERT_EQ(page->historyPlaceholderState(), ProfileViewControllerNew::PlaceholderNone);
    // With no pending searches in the store there is no grouped section, so the only day is
    // section 0. The page's own handler is called directly, in the way the table calls it to
    // commit a deletion.
    page->commitEditingStyleForRowAtIndexPath(*page->searchHistoryTableView(), 1, {0, 0});
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(page->historyPlaceholderState(), ProfileViewControllerNew::PlaceholderEmpty);
    EXPECT_TRUE(page->placeholderView());
}

TEST_F(ProfileViewControllerNewTest, TheEmptyFavouritesTextsShowWholeInsideThePage) {
    show(true);
    ASSERT_EQ(page->bookmarksPlaceholderState(), ProfileViewControllerNew::PlaceholderEmpty);
    ASSERT_TRUE(page->placeholderView());
    // Its texts show whole inside the page, the longer line under the title wrapped, not cut.
    auto placeholder = page->placeholderView();
    // Frames and text measurements hold only after layout, so it is forced before they are read.
    placeholder->layoutIfNeeded();
    const double width = page->view()->bounds().width();
    for (const auto& view : placeholder->subviews()) {
        // Each subview has to be a label; a view of another kind added to the placeholder would
        // stop this test here.
        auto label = std::dynamic_pointer_cast<platform::Label>(view);
        ASSERT_TRUE(label);
        EXPECT_FALSE(label->textMetrics().truncated) << label->text();
        // Frames are converted to the page's coordinates, because a label can fit its placeholder
        // while the placeholder itself reaches past the page's edge.
        EXPECT_GE(placeholder->convertRectToView(label->frame(), page->view().get()).minX(), 0) << label->text();
        EXPECT_LE(placeholder->convertRectToView(label->frame(), page->view().get()).maxX(), width) << label->text();
    }
}

// What a row opens depends on its results: a single one opens itself, two open as a list, and a
// spoken search or a search term starts a text search. Of these cases just the single track
// carries the search id along.
TEST_F(ProfileViewControllerNewTest, RowsOpenWhatTheirSearchFound) {
    auto term = PeravoSearchTerm::initWithText(std::string("sea shanty"), {});
    struct Case {
        const char* name;
        std::function<void()> seed;
        std::string opened;
        std::optional<std::string> searchID;
    };
    // The spoken case differs from "two tracks" in its last number alone, and that turns a list of
    // 2 into a text search for "One", the title of the first track.
    const Case cases[] = {
        {"one track", [&] { seedFoundSearch(historySeedDay(0), {historySeedTrack("T1", "One")}, 1); }, "item T1", "S-1"},
        {"one artist",
         [&] {
             seedFoundSearch(historySeedDay(0),
                             {PeravoArtist::initWithId("A1", std::string("Singer"), std::nullopt, std::nullopt)}, 2);
         },
         "item A1", std::nullopt},
        {"two tracks",
         [&] {
             seedFoundSearch(historySeedDay(0), {historySeedTrack("T1", "One"), historySeedTrack("T2", "Two")}, 1);
         },
         "list of 2", std::nullopt},
        {"spoken",
         [&] {
             seedFoundSearch(historySeedDay(0), {historySeedTrack("T1", "One"), historySeedTrack("T2", "Two")}, 1, 4);
         },
         "text One", std::nullopt},
        {"search term", [&] { seedFoundSearch(historySeedDay(0), {term}, 8); }, "text sea shanty", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before each case, so that the row at {0, 0} is the one this case seeds and not a
        // leftover of the case before.
        ASSERT_TRUE(VQDSearchHistorySyncRepresentative().removeAllSearches());
        c.seed();
        opened.clear();
        show();
        page->didSelectRowAtIndexPath(*page->searchHistoryTableView(), {0, 0});
        // Exactly one entry, so a row that opened its result twice, or opened both an item and a
        // list, would fail.
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].what, c.opened);
        EXPECT_EQ(opened[0].searchID, c.searchID);
        window->setRootViewController(nullptr);
        ASSERT_TRUE(env.drain());
    }
}

TEST_F(ProfileViewControllerNewTest, APlayButtonPlaysFromItsRowOnAtMostTwentyTracks) {
    for (int day = 0; day < 4; ++day)
        for (int hour = 0; hour < 8; ++hour) {
            // The id names the day and the place within it: a larger hour number means an earlier
            // time, 20 - hour, and newer searches come first. T21 is therefore the second row of
            // the third day.
            const std::string id = "T" + std::to_string(day) + std::to_string(hour);
            seedFoundSearch(historySeedDay(day, 20 - hour), {historySeedTrack(id, id)});
        }
    show();
    // Starts at T21: T21 to T27 are seven tracks and T30 to T37 eight more, which makes 15 and
    // stays under the limit.
    auto tracks = page->playlistFromIndexPath(IndexPath{2, 1});
    ASSERT_EQ(tracks.size(), 15u); // 7 left of the third day, all 8 of the fourth
    EXPECT_EQ(tracks.front()->trackId(), "T21");
    EXPECT_EQ(tracks.back()->trackId(), "T37");
    // From the very first row 32 tracks are left, so here the limit does the cutting.
    EXPECT_EQ(page->playlistFromIndexPath(IndexPath{0, 0}).size(), ProfileViewControllerNew::kMaxPlaylistTracks);
    // Without a place to start from, the list is empty and does not fall back to the first row.
    EXPECT_TRUE(page->playlistFromIndexPath(std::nullopt).empty());
}

namespace {

// The page with the application's track rows and play buttons over a coordinator of fake players; four days of
// eight one-track searches ("T<day><hour>") besides the usual seed's favourites.
class HistoryPlaylistTest : public ProfileViewControllerNewTest {
protected:
    void SetUp() override {
        // The override hides the base version, so it must be called by name or the fixed time zone
        // is lost.
        ProfileViewControllerNewTest::SetUp();
        testsupport::setNetworkReachable(env, true);
        platform::UserDefaults::standardUserDefaults().registerDefaults(
            {{"song_playback_default_player", platform::Value(1)},
             {"listen_full_song_selection_shown_once", platform::Value(true)}});
        // Both registrations come before a page is shown, as the tests look for track cells with
        // play buttons inside the rows that the page builds.
        VQDPlayerPlayPauseButton::installMaker();
        VQUTrackTableCell::registerRowKind();
        coordinator = VQDPlayerCoordinator::sharedInstance();
        // Works on a copy of the present hooks and puts it back with one entry changed, so the
        // others stay as they were.
        auto hooks = coordinator->hooks();
        // Reports the lookup as done at once, so queueing does not wait for an answer from
        // outside.
        hooks.runTrackLookup = [](const std::shared_ptr<PeravoTrack>&, std::function<void()> done) { done(); };
        coordinator->setHooks(hooks);
        for (int day = 0; day < 4; ++day)
            for (int hour = 0; hour < 8; ++hour) {
                const std::string id = "T" + std::to_string(day) + std::to_string(hour);
                seedFoundSearch(historySeedDay(day, 20 - hour), {historySeedTrack(id, id)});
            }
        for (const char* id : {"F1", "F2"}) {
            // The clock moves between the two, so F2 gets the later time. Favourites are listed
            // newest first, which makes the order F2, F1.
            env.advance(1);
            ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(historySeedTrack(id, id)));
        }
    }
    // Gives an empty list both for no queue and for an empty one. Entries that are not tracks are
    // left out, and a track without an id shows as "?", so a wrong entry is visible in a
    // comparison.
    std::vector<std::string> queuedTrackIDs() {
        std::vector<std::string> ids;
        if (coordinator->queue())
            for (const auto& entry : *coordinator->queue())
                if (auto track = VQDPlayerItemTrack(entry->item())) ids.push_back(track->trackId().value_or("?"));
        return ids;
    }

    // Installed as a member initialiser, which runs before SetUp, so the fakes are in place when
    // SetUp asks for the shared coordinator.
    testsupport::FakeServices fakes = testsupport::FakeServices::install();
    std::shared_ptr<VQDPlayerCoordinator> coordinator;
};

} // namespace

TEST_F(HistoryPlaylistTest, ARowsPlayButtonQueuesTheTabFromThatRowOn) {
    show();
    auto searches = page->searchHistoryTableView();
    // A search row wraps the cell of what it found, so the play button is reached through the
    // inner track cell, unlike in the favourites table below.
    auto row = std::dynamic_pointer_cast<PRVQueryTableCell>(page->cellForRowAtIndexPath(*searches, {2, 1}));
    ASSERT_TRUE(row);
    auto track = std::dynamic_pointer_cast<VQUTrackTableCell>(row->cell());
    ASSERT_TRUE(track && track->previewPlayButton());
    track->previewPlayButton()->simulatePlayButtonTap();
    ASSERT_TRUE(env.drain());
    auto ids = queuedTrackIDs();
    ASSERT_EQ(ids.size(), 15u); // 7 left of the third day, all 8 of the fourth
    EXPECT_EQ(ids.front(), "T21");
    EXPECT_EQ(ids.back(), "T37");
    // The index counts within the queue and not within the tab: the tapped row is the queue's
    // first entry, so it is 0 although the row lies in the third day.
    EXPECT_EQ(coordinator->nowPlayingIndex(), 0);

    // A favourite's button plays the favourites from its row on.
    coordinator->stopWithCompletionBlock(nullptr);
    page->switchToFavoritesTab();
    ASSERT_TRUE(env.drain());
    // The second favourite is F1, the older one, with nothing after it, so the queue holds one
    // track.
    auto favourite =
        std::dynamic_pointer_cast<VQUTrackTableCell>(page->cellForRowAtIndexPath(*page->bookmarksTableView(), {0, 1}));
    ASSERT_TRUE(favourite && favourite->previewPlayButton());
    favourite->previewPlayButton()->simulatePlayButtonTap();
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(queuedTrackIDs(), (std::vector<std::string>{"F1"}));

    // A button that no row gave its place asks for nothing: the page answers none.
    auto loose = VQDPlayerPlayPauseButton::initWithStyle(2);
    // Starts as a list that is present but empty, so finding no list afterwards proves that the
    // page did answer, and before its call returned.
    std::optional<std::vector<VQDPlayerItem>> answer = std::vector<VQDPlayerItem>{};
    page->playlist(*loose, [&answer](std::optional<std::vector<VQDPlayerItem>> list) { answer = std::move(list); });
    EXPECT_FALSE(answer);
}

TEST_F(HistoryPlaylistTest, AnAutoplayPageQueuesItsTabOnceLoaded) {
    for (bool favorites : {false, true}) {
        SCOPED_TRACE(favorites ? "favourites" : "searches");
        // The coordinator is shared and keeps its queue from round to round; it is stopped and
        // emptied so that the ids read below come from this page.
        coordinator->stopWithCompletionBlock(nullptr);
        coordinator->setQueue(std::nullopt);
        // Kept off screen, because the flag and the repeat mode must be set before the page
        // appears and loads.
        show(favorites, false);
        setAutoPlayPlaylist(*page, true);
        // The page's numbers map to the coordinator's modes: 1 repeats a single song and 2 the
        // whole queue, as checked below.
        setPlaylistRepeatMode(*page, favorites ? 1 : 2);
        window->makeKeyAndVisible();
        ASSERT_TRUE(env.drain());
        auto ids = queuedTrackIDs();
        if (favorites) {
            EXPECT_EQ(ids, (std::vector<std::string>{"F2", "F1"}));
        } else {
            // 32 searches are in the store, so the queue is cut at the limit, starting from T00,
            // the newest.
            ASSERT_EQ(ids.size(), ProfileViewControllerNew::kMaxPlaylistTracks);
            EXPECT_EQ(ids.front(), "T00");
        }
        EXPECT_EQ(coordinator->nowPlayingIndex(), 0);
        EXPECT_EQ(coordinator->loopMode(),
                  favorites ? VQDPlayerCoordinator::LoopModeSingleSong : VQDPlayerCoordinator::LoopModeAll);
        window->setRootViewController(nullptr);
        ASSERT_TRUE(env.drain());
    }
    // Without the flag nothing plays.
    coordinator->stopWithCompletionBlock(nullptr);
    coordinator->setQueue(std::nullopt);
    show();
    EXPECT_TRUE(queuedTrackIDs().empty());
}

TEST_F(HistoryPlaylistTest, TheAssistantsPlayCommandSpeaksAndPlaysTheVisibleTab) {
    std::vector<std::string> said, written;
    show();
    // Taken after show(), which installs hooks of its own; the copy keeps those and replaces the
    // two for speech and text.
    VQUHistoryHooks hooks = VQUHistoryHooks::current();
    hooks.speak = [&said](const std::optional<std::string>& text, std::function<void()> done) {
        said.push_back(text.value_or("<none>"));
        // The page passes in what is to follow the speech; calling it at once plays the part of
        // speech that has ended.
        done();
    };
    hooks.showWrittenResponse = [&written](const std::optional<std::string>& text) {
        written.push_back(text.value_or("<none>"));
    };
    VQUHistoryHooks::install(hooks);
    auto command = VQFQuilloCommand::initWithQueryParameters({{"name", "DoPlayerCommand"},
                                                              {"subcommand", "play"},
                                                              {"say_upon_success", "Playing your history"},
                                                              {"say_upon_failure", "Nothing to play"},
                                                              {"option_repeat", "single_song"}});
    ASSERT_EQ(command->type(), VQFQuilloCommandType::DoPlayerCommand);
    EXPECT_EQ(page->supportsQuilloCommand(*command), true);
    int completions = 0;
    // The return value says at once that the page takes the command, while the completion is
    // counted only after the drain. A count of exactly 1 also rules out a second call.
    EXPECT_TRUE(page->executeQuilloCommand(*command, [&completions] { ++completions; }));
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(said, (std::vector<std::string>{"Playing your history"}));
    // Success is spoken and not written; the written text belongs to the failure further down.
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(queuedTrackIDs().size(), ProfileViewControllerNew::kMaxPlaylistTracks);
    EXPECT_EQ(coordinator->loopMode(), VQDPlayerCoordinator::LoopModeSingleSong);
    EXPECT_EQ(completions, 1);

    // Favourites without tracks: the failure is spoken and written, nothing is queued.
    coordinator->stopWithCompletionBlock(nullptr);
    coordinator->setQueue(std::nullopt);
    ASSERT_TRUE(VQDBookSyncRepresentative().removeAllBookmarks());
    page->switchToFavoritesTab();
    // The store is empty now, but the page has to load again before it knows. The forced reload,
    // the delay and the drain carry the new state through to the full list.
    page->privateReloadTableViewsShouldForce(true);
    env.advance(ProfileViewControllerNew::kFullLoadDelay);
    ASSERT_TRUE(env.drain());
    EXPECT_TRUE(page->executeQuilloCommand(*command, [&completions] { ++completions; }));
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(said.back(), "Nothing to play");
    EXPECT_EQ(written, (std::vector<std::string>{"Nothing to play"}));
    EXPECT_TRUE(queuedTrackIDs().empty());
    EXPECT_EQ(completions, 2);

    // Other commands stay with the caller.
    auto pause = VQFQuilloCommand::initWithQueryParameters({{"name", "DoPlayerCommand"}, {"subcommand", "pause"}});
    EXPECT_FALSE(page->supportsQuilloCommand(*pause));
    // A refused command must leave the completion alone, since the caller still has to handle the
    // command and finish it; the count therefore stays at 2.
    EXPECT_FALSE(page->executeQuilloCommand(*pause, [&completions] { ++completions; }));
    EXPECT_EQ(completions, 2);
}

TEST_F(ProfileViewControllerNewTest, ASwipeDeletesTheRowThroughItsSource) {
    seedHistoryAndBookmarks(env);
    show();
    auto searches = page->searchHistoryTableView();
    const long before = rows(searches, 1);
    // The swipe goes through the table, which reports whether the row offered the action at all. A
    // search row does and the grouped row does not, hence the false at the end.
    ASSERT_TRUE(searches->swipeRowAndTapAction({1, 0}, 0));
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(rows(searches, 1), before - 1);
    EXPECT_FALSE(searches->swipeRowAndTapAction({0, 0}, 0)); // the grouped row
}

TEST_F(ProfileViewControllerNewTest, SyncFeedbackFollowsTheAccountAndTheChannels) {
    struct Case {
        const char* name;
        bool banner, signedIn;
        int historyState;
        unsigned long syncCount;
        bool pull, indicator;
    };
    // A pull needs the free build, an account and a waiting channel together; the last case loses
    // it by its idle channel alone. The indicator comes with an account whose first sync is still
    // to finish, so a count of 3 keeps it away, and so does being signed out whatever the count.
    const Case cases[] = {
        {"signed out", true, false, 1, 0, false, false},
        {"paid build, first sync", false, true, 1, 0, false, true},
        {"free build, waiting channel", true, true, 1, 3, true, false},
        {"free build, idle channel", true, true, 0, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before show(), because the page already reads its sync status while it loads.
        signedIn = c.signedIn;
        historyState = c.historyState;
        syncCount = c.syncCount;
        show(false, true, c.banner);
        page->updateHeaderView();
        page->showOrHideSyncingIndicatorBasedOnRegistrationAndSyncingStatus();
        // The flag is combined with the account, so its own value while signed out is left open.
        // What the user would notice, the header hanging in a table, is checked without that
        // allowance.
        EXPECT_EQ(page->isPullToRefreshEnabled() && c.signedIn, c.pull);
        EXPECT_EQ(page->pullToRefreshHeaderView()->superview() != nullptr, c.pull);
        EXPECT_EQ(page->isSyncIndicatorShown(), c.indicator);
        window->setRootViewController(nullptr);
        ASSERT_TRUE(env.drain());
    }

    // A pull on the favourites syncs the bookmarks now and the history later; the indicator runs
    // fast, spinning in the navigation bar, until the centre is seen syncing.
    signedIn = true;
    syncCount = 3;
    bookmarksState = 1;
    show(true);
    requests.clear();
    page->pullToRefreshHeaderViewDidTriggerRefresh(*page->pullToRefreshHeaderView());
    // Bookmarks are asked for first whichever tab shows; the visible tab decides which of the two
    // gets "now", as the same pair with the flags swapped shows in the pull test below.
    EXPECT_EQ(requests, (std::vector<std::string>{"bookmarks now", "history later"}));
    EXPECT_EQ(page->syncIndicatorSpeed(), 2);
    const auto right = page->navigationItem().rightItems();
    ASSERT_FALSE(right.empty());
    // The spinner is the last of the bar's right-hand items. It is held here so that the same view
    // can be checked again once the sync is over.
    const auto spinner = std::dynamic_pointer_cast<VQUActivityIndicatorView>(right.back()->customView());
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isAnimating());
    // Two changes follow one another: at 2 the page forgets that the user asked for a sync, and at
    // 1 the indicator goes and its spinner stops. Each takes effect when syncStateChanged() runs
    // and not when the field is set.
    centreState = 2;
    page->syncStateChanged();
    EXPECT_FALSE(page->didUserRequestSync());
    centreState = 1;
    page->syncStateChanged();
    EXPECT_FALSE(page->isSyncIndicatorShown());
    EXPECT_FALSE(spinner->isAnimating());
}

// The header that a pull reveals says what letting go does, at the foot of the header where the
// pull shows it; once let go past the threshold it asks for the sync and says so again.
TEST_F(ProfileViewControllerNewTest, APullSaysWhatLettingGoDoes) {
    // An account and a waiting channel are both needed, or the header would not be put into the
    // table and there would be nothing to pull.
    signedIn = true;
    historyState = 1;
    show();
    auto table = page->tableView();
    auto header = page->pullToRefreshHeaderView();
    ASSERT_EQ(header->superview(), table);
    // At rest the table's offset is minus its top inset, so a pull of 10 points means an offset of
    // -(top + 10).
    const double top = table->contentInset().top;
    const double trigger = VQUPullToRefreshHeaderView::kTriggerDistance;
    struct Step {
        double pulled;
        const char* says;
    };
    // The steps cross the threshold both ways, so the text has to change back when the finger
    // does. The last step stays past it, because the release below must count as a pull.
    for (const Step& step : {Step{10, "Pull down to sync"}, Step{trigger + 5, "Release to sync"},
                             Step{trigger - 5, "Pull down to sync"}, Step{trigger + 20, "Release to sync"}}) {
        SCOPED_TRACE(step.pulled);
        table->setContentOffset({0, -(top + step.pulled)});
        EXPECT_EQ(header->title(), step.says);
    }
    // Its words lie in the band that a pull shows first, inside the header.
    const platform::Rect words = header->titleFrame();
    // The header's foot lies next to the first row and comes into view first, so the words must
    // sit within its last stretch, as high as the trigger distance.
    EXPECT_GE(words.origin.y, header->bounds().height() - trigger);
    EXPECT_LE(words.origin.y + words.height(), header->bounds().height());
    requests.clear();
    // Ends the drag without further movement, at the offset left by the last step. The searches
    // are showing, so they are synced now and the bookmarks later.
    page->scrollViewDidEndDragging(*table, false);
    EXPECT_EQ(requests, (std::vector<std::string>{"bookmarks later", "history now"}));
    EXPECT_EQ(header->title(), "Pull down to sync");
}

TEST_F(ProfileViewControllerNewTest, TheTabStripPinsAboveTheTablesAndReturnsIntoTheHeader) {
    // Twelve searches half an hour apart, from 8 to 13.5, stay within one day and make a table
    // long enough to scroll the header away.
    for (int i = 0; i < 12; ++i)
        seedFoundSearch(historySeedDay(0, 8 + i * 0.5), {historySeedTrack("T" + std::to_string(i), "S")});
    show();
    auto searches = page->searchHistoryTableView();
    // Set by hand, so that the offsets below do not depend on the height of the bars.
    searches->setContentInset({64, 0, 0, 0});
    searches->layoutIfNeeded();
    ASSERT_EQ(page->headerHeight(), 92);
    page->headerViewManager()->view()->layoutIfNeeded();
    auto strip = page->tabControlView();
    // Header 92, strip 44, inset 64: pinned from -16, unpinned at 28 (the strip's 44 added).
    struct Step {
        double offset;
        bool stuck;
    };
    // The pinning point is 92 - 44 - 64 = -16, where the strip's top reaches the lower edge of the
    // inset. The steps must run in this order, as the result depends on the state before: 28 lies
    // beyond -16, yet coming down from 29 it releases the strip.
    for (const Step& step : {Step{-20, false}, Step{-16, true}, Step{100, true}, Step{29, true}, Step{28, false}}) {
        SCOPED_TRACE(step.offset);
        searches->setContentOffset({0, step.offset}); // the table tells the page it scrolled
        EXPECT_EQ(page->headersStuck(), step.stuck);
        // The strip is one view that changes its parent: it sits in the header's container exactly
        // when it is not pinned.
        EXPECT_EQ(strip->superview() == page->headerViewManager()->view()->containerView(), !step.stuck);
    }

    // A short favourites list never pins and shows from its top.
    searches->setContentOffset({0, 100});
    ASSERT_TRUE(page->headersStuck());
    page->switchToFavoritesTab();
    EXPECT_FALSE(page->headersStuck());
    // Minus the top inset is the resting position, so the list starts at its top and does not take
    // over the other table's offset.
    EXPECT_EQ(page->tableView()->contentOffset().y, -page->tableView()->contentInset().top);
    page->tableView()->setContentOffset({0, 200});
    EXPECT_FALSE(page->headersStuck());
}

// The free edition's header slot holds the zone "history"'s banner, asked of the server once the
// view loads; without the slot, or with the zone switched off, nothing is asked.
TEST_F(ProfileViewControllerNewTest, TheHeaderSlotShowsTheHistoryZonesBanner) {
    testsupport::LoopbackServer server;
    server.handle("/v2/", [](const testsupport::LoopbackServer::Request&) {
        testsupport::LoopbackServer::Response r;
        r.body = "<corvane></corvane>";
        r.contentType = "text/xml";
        return r;
    });
    // The address must point to the local server before the page is shown, since the banner is
    // asked for as soon as the view loads.
    platform::UserDefaults::standardUserDefaults().setObject(platform::Value(server.url("/v2/")),
                                                             VQServerHosts::kSecureAPIBaseURLKey);
    const struct {
        const char* name;
        bool slot, adsOn, banner;
    } cases[] = {
        {"free edition, ads on", true, true, true},
        {"free edition, ads off", true, false, false},
        {"paid edition", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VQUAdHooks ads;
        // The switch is copied into the closure, so it does not refer to the loop's entry. It
        // answers for the zone "history" alone; a request for another zone counts as switched off.
        ads.adsAreEnabledForZone = [on = c.adsOn](const std::string& zone) { return on && zone == "history"; };
        VQUAdHooks::install(ads);
        // The server goes on counting through all the cases, so each one compares with the number
        // it started from.
        const std::size_t asked = server.requestCount("/v2/");
        show(false, true, c.slot);
        ASSERT_EQ(page->bannerAdSource() != nullptr, c.banner);
        if (c.banner) {
            EXPECT_EQ(page->bannerAdSource()->zone(), std::optional<std::string>("history"));
            ASSERT_TRUE(page->bannerAdView());
            EXPECT_EQ(page->bannerAdView()->superview(), page->headerViewManager()->view()->pusContainerView());
            // The request travels over a real connection and arrives in its own time, so it is
            // awaited before the last request is read.
            ASSERT_TRUE(server.waitForRequests(asked + 1, "/v2/"));
            EXPECT_NE(server.requests().back().query.find("zone=history"), std::string::npos);
        } else {
            EXPECT_EQ(server.requestCount("/v2/"), asked);
        }
        window->setRootViewController(nullptr);
        page.reset();
        ASSERT_TRUE(env.drain());
    }
    // The hooks and the stored address outlive this test; left in place they would change where
    // later tests in the same process send their requests.
    VQUAdHooks::install({});
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(VQServerHosts::kSecureAPIBaseURLKey);
}

namespace {

// 25 days of 48 searches and 30 pending ones make 1,230 entries, far more than the twenty that a
// first partial load asks for.
constexpr int kLargeStoreDays = 25;
constexpr int kLargeStoreSearchesADay = 48;
constexpr int kLargeStorePending = 30;

// Searches written straight into the store, each day's titled "D<day>-<n>", the newest
// first within the day; and some pending ones.
void seedLargeHistory() {
    auto stack = VQDSearchHistory::standardStack();
    ASSERT_TRUE(stack->setUpModel());
    auto context = stack->modelMOC();
    auto root = VQDSearchHistory::insertInManagedObjectContext(*context);
    for (int day = 0; day < kLargeStoreDays; ++day)
        for (int n = 0; n < kLargeStoreSearchesADay; ++n) {
            auto entry = VQDQuery::insertInManagedObjectContext(*context);
            // Each entry is attached to the history's root object as well as created, the pending
            // ones below included.
            root->addSearchhistoryQueriesObject(entry);
            entry->setQueryTypeValue(VQDQueryTypeOMR);
            // Later in the day for a smaller n, so n is the row within the day.
            entry->setQueryPerformedDate(historySeedDay(day, 20 - n * 0.2));
            auto list = PeravoItemList::initWithTypeSearchTokenSearchId(1, std::string("tok"), std::string("S-1"));
            list->setArray({historySeedTrack("T", "D" + std::to_string(day) + "-" + std::to_string(n))});
            ASSERT_TRUE(entry->setBlobItem(std::shared_ptr<platform::Archivable>(list), false));
        }
    for (int i = 0; i < kLargeStorePending; ++i) {
        auto entry = VQDQuery::insertInManagedObjectContext(*context);
        root->addSearchhistoryQueriesObject(entry);
        entry->setQueryTypeValue(VQDQueryTypePending);
        entry->setQueryPerformedDate(historySeedDay(0, 21));
        // A pending search has no results yet, so it carries raw data where the others carry an
        // archived list.
        ASSERT_TRUE(entry->setBlobItem(platform::Data(64, 1), false));
    }
    // One save at the end writes all the entries together, before the page is built.
    ASSERT_TRUE(context->save());
}

// Answers "?" for whatever is missing on the way to the title, so a row of the wrong kind, or one
// not read yet, fails a comparison instead of crashing the test.
std::string shownTitle(const platform::TableViewCellPtr& cell) {
    auto search = std::dynamic_pointer_cast<PRVQueryTableCell>(cell);
    // The order of the conditions matters: each one guards the next, and the count is checked
    // before the first result is taken.
    if (!search || !search->query() || !search->query()->results() || search->query()->results()->count() == 0) return "?";
    auto track = std::dynamic_pointer_cast<PeravoTrack>(search->query()->results()->objectAtIndex(0));
    return track ? track->title().value_or("?") : "?";
}

} // namespace

// A long history: every day is a section with all its searches counted, the rows shown are the
// right ones, and rows far down are read as the list scrolls to them.
TEST_F(ProfileViewControllerNewTest, ALongHistoryShowsEveryDayAndReadsRowsAsTheyScrollIntoView) {
    seedLargeHistory();
    show();
    auto searches = page->searchHistoryTableView();
    ASSERT_EQ(page->numberOfSectionsInTableView(*searches), kLargeStoreDays + 1);
    EXPECT_EQ(rows(searches, 0), 1);
    EXPECT_EQ(page->searchHistoryAsyncDataSource()->numberOfPendingSearches(), kLargeStorePending);
    // The grouped pending row takes section 0, which moves every day up by one: day 0 is section 1
    // and day 24 is section 25.
    for (long day = 0; day < kLargeStoreDays; ++day) EXPECT_EQ(rows(searches, day + 1), kLargeStoreSearchesADay) << day;
    const auto source = page->searchHistoryAsyncDataSource();
    EXPECT_EQ(source->titleForHeaderInSection(1), VQDQuery::searchHistorySectionNameForDisplayGroup(historySeedDay(0)));
    EXPECT_NE(source->titleForHeaderInSection(1), source->titleForHeaderInSection(2));
    // The tab's number includes the pending searches, although they share one row: 25 * 48 + 30 =
    // 1230.
    const auto total = static_cast<std::size_t>(kLargeStoreDays * kLargeStoreSearchesADay + kLargeStorePending);
    EXPECT_NE(page->tabControlView()->searchesButton()->attributedTitleForState(0)->string().find(std::to_string(total)),
              std::string::npos);

    auto titlesShown = [&] {
        std::vector<std::string> titles;
        for (const auto& path : searches->indexPathsForVisibleRows())
            if (path.section > 0) titles.push_back(shownTitle(searches->cellForRowAtIndexPath(path)));
        return titles;
    };
    // The expected title is worked out from the row's place, so a row filled with a neighbour's
    // search is noticed. Section 19, row 30 must show "D18-30". The grouped row has no such title
    // and is skipped.
    auto expectRowsShowTheirSearch = [&](const char* where) {
        SCOPED_TRACE(where);
        const auto paths = searches->indexPathsForVisibleRows();
        ASSERT_FALSE(paths.empty());
        for (const auto& path : paths) {
            if (path.section == 0) continue;
            EXPECT_EQ(shownTitle(searches->cellForRowAtIndexPath(path)),
                      "D" + std::to_string(path.section - 1) + "-" + std::to_string(path.row));
        }
    };
    expectRowsShowTheirSearch("first screen");
    ASSERT_FALSE(titlesShown().empty());

    // Far down, in the middle of a day, and at the very end.
    searches->scrollToRowAtIndexPath({19, 30}, platform::TableViewScrollPosition::Top);
    // Rows this far down are read as the list reaches them, so their reading must finish before
    // the titles are compared.
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(searches->indexPathsForVisibleRows().front().section, 19);
    expectRowsShowTheirSearch("day 18");
    // The very last row, section 25 and row 47, has to show "D24-47".
    searches->scrollToRowAtIndexPath({kLargeStoreDays, kLargeStoreSearchesADay - 1}, platform::TableViewScrollPosition::Bottom);
    ASSERT_TRUE(env.drain());
    expectRowsShowTheirSearch("last day");
    EXPECT_EQ(titlesShown().back(),
              "D" + std::to_string(kLargeStoreDays - 1) + "-" + std::to_string(kLargeStoreSearchesADay - 1));

    // Deleting a row far down leaves its day one search shorter.
    searches->scrollToRowAtIndexPath({19, 30}, platform::TableViewScrollPosition::Middle);
    ASSERT_TRUE(searches->swipeRowAndTapAction({19, 30}, 0));
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(rows(searches, 19), kLargeStoreSearchesADay - 1);
    // The rows below move up by one, so row 30 now shows what was in row 31, while the section's
    // count drops from 48 to 47.
    EXPECT_EQ(shownTitle(page->cellForRowAtIndexPath(*searches, {19, 30})), "D18-31");
}
