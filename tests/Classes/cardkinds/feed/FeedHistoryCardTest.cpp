/*
 * Runs the feed's history card inside a page fetched from a local service, while the searches come
 * from an in-memory history that the tests control. The fixture and the list sources made for the
 * card share one history object, so a test fills it, opens the page or triggers a reload, waits
 * for things to settle and reads the rows back. The history has to be filled before the page
 * opens, because opening already reads it. Later changes stay invisible until something makes the
 * card reload, which lets the reload count show which events the card follows.
 */
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/cardkinds/feed/VQFFeedHistoryCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQUFeedHistoryCardController.h"
#include "Classes/cardkinds/feed/VQUFeedHistoryListSource.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/CrashReporter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

namespace {

// The history as a test sets it: one section, newest first; each reload is counted.
struct FakeHistory {
    // Read at the next reload; changing it leaves the rows of a list source as they are until
    // then.
    std::vector<std::shared_ptr<PeravoQuery>> queries;
    // Makes reloads answer with an error for as long as it is set.
    bool fail = false;
    // Goes up when a reload is asked for, failing ones included, and not when its answer arrives.
    int reloads = 0;
};

// Serves a snapshot of the shared history, so rows change at a reload and not when a test edits
// the vector.
class FakeListSource : public VQUFeedHistoryListSource {
public:
    explicit FakeListSource(std::shared_ptr<FakeHistory> history) : history_(std::move(history)) {}
    void reloadDataSourceWithCallbackBlock(Callback callback) override {
        ++history_->reloads;
        shown_ = history_->queries;
        // Copied now, so a test that flips the flag before the queued answer runs does not change
        // the outcome of this reload.
        const bool fail = history_->fail;
        // Answering through the main queue means the caller gets control back before its callback
        // runs. That leaves a span in which a second reload can be asked for while the first is
        // under way. The block holds no pointer to this source, so it may run after the source is
        // gone.
        platform::DispatchQueue::main()->async([callback, fail] {
            if (fail)
                callback(false, platform::Error{"test", 1, "failed", {}});
            else
                callback(true, std::nullopt);
        });
    }
    long numberOfRowsInSection(long) const override { return static_cast<long>(shown_.size()); }
    std::shared_ptr<PeravoQuery> dataObjectForRowAtIndexPath(long, long row) const override {
        // A row past the end gives null instead of an index outside the vector.
        return row < static_cast<long>(shown_.size()) ? shown_[static_cast<std::size_t>(row)] : nullptr;
    }

private:
    std::shared_ptr<FakeHistory> history_;
    std::vector<std::shared_ptr<PeravoQuery>> shown_;
};

// The feed page of the local service with the history card on a fake history.
class FeedHistoryCardPage : public ::testing::Test {
protected:
    FeedHistoryCardPage() {
        auto port = service_.start(0);
        // An EXPECT, since the ASSERT macros return from the function and cannot be used in a
        // constructor. After a failed start, valueOr(0) below still yields an address.
        EXPECT_TRUE(port);
        // The address carries the port that start returned, so it can be written only once the
        // service runs, and it must be in place before a page is requested.
        platform::UserDefaults::standardUserDefaults().setObject(
            platform::Value("http://127.0.0.1:" + std::to_string(port.valueOr(0)) + "/v2/"), VQServerHosts::kSecureAPIBaseURLKey);
        CardKindsInstaller::install();
        // The lambda holds its own reference to the history object. Tests must therefore change
        // the fields of history_ and not point it at a new object, which existing sources would
        // never see.
        VQUFeedHistoryListSource::setMaker([history = history_] { return std::make_shared<FakeListSource>(history); });
    }
    ~FeedHistoryCardPage() override {
        // The maker is static and outlives the fixture; clearing it keeps later tests from getting
        // sources on this test's history.
        VQUFeedHistoryListSource::setMaker(nullptr);
        service_.stop();
    }

    // A search `daysAgo` days back whose first result is a track (or a site), of the given type.
    std::shared_ptr<PeravoQuery> query(const std::string& id, double daysAgo, unsigned long type = 1, bool site = false) {
        // Days become seconds, so 0.1 is 8640 seconds, or 2 hours 24 minutes, before now.
        // Fractions let a test order several searches within one day.
        auto q = PeravoQuery::initWithDate(platform::Date::now().addingTimeInterval(-daysAgo * 86400));
        q->setFormat3QueryType(type);
        std::shared_ptr<PeravoItem> first;
        if (site)
            first = PeravoWebSite::initWithStationID(id);
        else
            first = PeravoTrack::initWithTrackId(id, "Song " + id, "The Lanterns", std::nullopt, std::nullopt, std::nullopt,
                                                 std::nullopt);
        // The list gets exactly one result, which shownIds relies on when it takes the front
        // element.
        q->setResults(PeravoItemList::initWithArray({first}));
        return q;
    }

    // The page alone, or as the root of a navigation controller, which is returned.
    std::shared_ptr<platform::NavigationController> open(bool inNavigation = false) {
        page_ = std::make_shared<VQUGenericPageViewController>("", "method=getPage&page=feed_cards_page", "feed_cards_page");
        window_ = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
        // With a navigation controller, a test can cover the page with another one and uncover it
        // again.
        auto navigation = inNavigation ? platform::NavigationController::withRootViewController(page_) : nullptr;
        window_->setRootViewController(navigation ? std::static_pointer_cast<platform::ViewController>(navigation)
                                                  : std::static_pointer_cast<platform::ViewController>(page_));
        window_->makeKeyAndVisible();
        settle();
        return navigation;
    }
    void settle() {
        // card() is null until the page has built its cards, so it is checked before isLoading is
        // asked. A timeout fails the test but returns from settle alone, as ASSERT leaves just the
        // current function.
        ASSERT_TRUE(env_.runUntil([this] {
            window_->layoutIfNeeded();
            return !page_->isBusy() && card() && !card()->isLoading();
        }));
        // Work that the finished load left in the queue runs here, and the second layout applies
        // what it changed.
        env_.drain();
        window_->layoutIfNeeded();
    }
    // Looked up afresh at each call, giving null while the page has no card named "history" or
    // when that card is of another class.
    std::shared_ptr<VQUFeedHistoryCardController> card() {
        return std::dynamic_pointer_cast<VQUFeedHistoryCardController>(
            page_->pageController()->cardControllerWithCardName("history"));
    }
    // Reads the card's content and not its table rows, so the list may be longer than what is
    // shown. A content without queries gives an empty list.
    std::vector<std::string> shownIds() {
        std::vector<std::string> ids;
        auto content = card()->historyContent();
        if (content->queries())
            for (const auto& q : *content->queries()) ids.push_back(q->readResults()->array().front()->itemId().value_or("?"));
        return ids;
    }
    // History rows and footer rows the table shows.
    std::pair<long, long> rows() {
        // Asks the card as its table would: section 0 holds the searches, section 1 the footer.
        auto c = card();
        auto& table = *page_->pageController()->cardTableView();
        return {c->cardTableViewNumberOfRowsInSection(table, 0, std::nullopt, c->cardIdentifier()),
                c->cardTableViewNumberOfRowsInSection(table, 1, std::nullopt, c->cardIdentifier())};
    }
    // Settles after posting, so a reload that the notice starts is finished and counted when this
    // returns.
    void post(const std::string& name, const void* sender, platform::Dictionary info) {
        platform::NotificationCenter::defaultCenter().post(name, sender, std::move(info));
        settle();
    }

    // Declared first so that it is built before the other members and destroyed after them; the
    // window, declared last, goes first.
    platform::TestEnvironment env_;
    service::VarnelloService service_;
    std::shared_ptr<FakeHistory> history_ = std::make_shared<FakeHistory>();
    std::shared_ptr<VQUGenericPageViewController> page_;
    std::shared_ptr<platform::Window> window_;
};

} // namespace

TEST_F(FeedHistoryCardPage, ListsQualifyingSearchesUpToTheLimitWithAFooterWhenMoreQualify) {
    // Three rows at most; a pending search (type 0), a text search (3) and a spoken query (5)
    // never list, a search older than 30 days is skipped and the walk goes past it.
    history_->queries = {query("T1", 0.1), query("P", 0.2, 0),      query("X", 0.3, 3), query("V", 0.4, 5), query("OLD", 31),
                         query("T2", 1),   query("S1", 2, 7, true), query("T3", 29.9),  query("T4", 30.5)};
    open();
    // Four searches qualify: T3 at 29.9 days is inside the 30-day bound and T4 at 30.5 is outside.
    // The content holds the fourth although three get rows, and that surplus is what calls for the
    // footer.
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"T1", "T2", "S1", "T3"}));
    EXPECT_EQ(rows(), std::make_pair(3L, 1L));
    const auto crumbs = platform::CrashReporter::logLines();
    ASSERT_FALSE(crumbs.empty());
    EXPECT_NE(crumbs.back().find("reloadDataSourceWithCallbackBlock called."), std::string::npos);

    // Exactly the limit: no footer.
    history_->queries = {query("T1", 0.1), query("T2", 1), query("T3", 2)};
    post(VQUFeedHistoryCardController::kSearchHistoryDidModifyNotification, nullptr, {});
    EXPECT_EQ(rows(), std::make_pair(3L, 0L));
}

TEST_F(FeedHistoryCardPage, ReloadsOnlyWhenTheListChangedAndKeepsItsRowsWhenAReloadFails) {
    history_->queries = {query("T1", 0.1), query("T2", 1)};
    open();
    // Kept to compare object identity. The next history has new query objects with the same ids,
    // so comparing ids could not tell kept rows from replaced ones.
    auto firstShown = card()->historyContent()->queries()->front();

    // The same first results in the same order: the rows stay as they are.
    history_->queries = {query("T1", 0.1), query("T2", 1)};
    post(VQUFeedHistoryCardController::kSearchHistoryDidModifyNotification, nullptr, {});
    EXPECT_EQ(card()->historyContent()->queries()->front(), firstShown);

    // A failed reload keeps what is shown.
    history_->fail = true;
    post(VQUFeedHistoryCardController::kSearchHistoryDidModifyNotification, nullptr, {});
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"T1", "T2"}));
    history_->fail = false;

    // A reload asked for while one runs runs once more after it.
    history_->queries = {query("T3", 0.05)};
    // The first call starts a reload whose answer waits in the main queue; the second call arrives
    // before that answer and has to be remembered. The count therefore rises by two, where a
    // dropped request would give one.
    const int before = history_->reloads;
    card()->reloadData();
    card()->reloadData();
    settle();
    EXPECT_EQ(history_->reloads, before + 2);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"T3"}));
}

TEST_F(FeedHistoryCardPage, FollowsTheEndOfSyncRunsAndUserChanges) {
    history_->queries = {query("T1", 0.1)};
    open();
    auto center = VQDSyncCenter::sharedVQDSyncCenter();
    // Posts with the sync center as sender and settles, so the reload count is final after each
    // state.
    auto syncState = [&](unsigned long state) {
        post(kVQDSyncCenterStateChangedNotification, center.get(),
             {{kVQDSyncCenterStateKey, platform::Value(static_cast<std::int64_t>(state))}});
    };
    // The history stays the same throughout this test, so the count is the only sign of a reload.
    // It is taken here to leave out the one made by opening.
    const int start = history_->reloads;
    syncState(2);
    syncState(0); // syncing to paused: no reload
    EXPECT_EQ(history_->reloads, start);
    // Goes on from state 0 set above. The steps are 0 to 1, 1 to 2 and 2 to 1, and the single
    // reload expected belongs to leaving state 2 for state 1.
    syncState(1);
    syncState(2);
    syncState(1); // waiting, syncing, waiting: once
    EXPECT_EQ(history_->reloads, start + 1);
    // Pairs of a user state and the reloads it should cause: 1 and 3 cause one each, 2 and 0 none.
    // Measuring each step against its own starting count keeps a wrong step from upsetting the
    // ones after it.
    for (const auto& [state, reloads] : std::vector<std::pair<int, int>>{{1, 1}, {2, 0}, {3, 1}, {0, 0}}) {
        const int before = history_->reloads;
        post(VQUFeedHistoryCardController::kSyncUserStateChangedNotification, nullptr,
             {{VQUFeedHistoryCardController::kSyncUserToStateKey, platform::Value(static_cast<std::int64_t>(state))}});
        EXPECT_EQ(history_->reloads - before, reloads) << "user state " << state;
    }
}

// A search another process saved (a command beside the window) comes with no notice: the card
// reads the store again when its page is uncovered, as the whole history does when it opens.
TEST_F(FeedHistoryCardPage, ReadsTheHistoryAgainWhenItsPageComesBack) {
    history_->queries = {query("T1", 0.1)};
    auto navigation = open(true);
    ASSERT_TRUE(navigation);
    EXPECT_EQ(history_->reloads, 1) << "the first appearance reads the history once";
    navigation->pushViewController(std::make_shared<platform::ViewController>(), false);
    settle();
    // Changed while the page is covered and without a notification, so the new search can show up
    // only if returning to the page triggers a reload.
    history_->queries = {query("T2", 0.05), query("T1", 0.1)};
    navigation->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"T2", "T1"}));
    EXPECT_EQ(rows(), std::make_pair(2L, 0L));
}

TEST_F(FeedHistoryCardPage, PreviewPlaylistOffersTheNewestTwentySongRecognitions) {
    for (int i = 0; i < 25; ++i) history_->queries.push_back(query("T" + std::to_string(i), i * 0.1, i == 3 ? 2 : 1));
    // At 0.05 days it belongs between T0 and T1, which keeps the list newest first. Its type is
    // that of a song search but its result is a site, so it must be left out.
    history_->queries.insert(history_->queries.begin() + 1, query("S", 0.05, 1, true));
    open();
    std::vector<std::string> ids;
    card()->playlist([&](std::vector<std::shared_ptr<PeravoTrack>> tracks) {
        for (const auto& t : tracks) ids.push_back(t->trackId().value_or("?"));
    });
    settle();
    // T0 to T2 give three tracks and T4 to T20 seventeen more, twenty in total, which is why T20
    // comes last.
    ASSERT_EQ(ids.size(), VQUFeedHistoryCardController::kMaximumPreviewTracks);
    EXPECT_EQ(ids.front(), "T0");
    EXPECT_EQ(ids[3], "T4"); // T3 recognised a station as well: not offered
    EXPECT_EQ(ids.back(), "T20");
}

TEST_F(FeedHistoryCardPage, TrackTapHandsTheSearchToTheTrackPageOnlyWhenItWasMadeSomewhere) {
    auto placed = query("T1", 0.1);
    placed->setLocation({52.52, 13.40});
    history_->queries = {placed, query("T2", 0.2)};
    open();
    // Separate from the page's window, so its top controller shows what the taps pushed.
    auto navigation = platform::NavigationController::withRootViewController(std::make_shared<platform::ViewController>());
    std::vector<std::shared_ptr<VQUPageViewController>> pages;
    std::vector<std::shared_ptr<PeravoQuery>> given;
    VQUCardPageHooks hooks;
    hooks.rootNavigationController = [navigation] { return navigation; };
    hooks.viewControllerForPeravoItem = [&pages](const std::shared_ptr<PeravoItem>&) {
        pages.push_back(std::make_shared<VQUPageViewController>());
        return pages.back();
    };
    VQUCardPageHooks::install(hooks);
    VQUItemCardHooks cards;
    cards.setTrackPageQuery = [&given](const std::shared_ptr<platform::ViewController>&, const std::shared_ptr<PeravoQuery>& q) {
        given.push_back(q);
        return true;
    };
    VQUItemCardHooks::install(cards);

    auto& table = *page_->pageController()->cardTableView();
    card()->cardTableViewDidSelectCardRowInSection(table, 0, 0, nullptr, card()->cardIdentifier());
    // T2 has no location, so its page opens like the first one but the query hook must not be
    // called for it.
    card()->cardTableViewDidSelectCardRowInSection(table, 0, 1, nullptr, card()->cardIdentifier());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(given, (std::vector<std::shared_ptr<PeravoQuery>>{placed}));
    const auto omr = pages[0]->pageDataForKey("isOMR");
    // The pointer form of any_cast gives null for a missing or differently typed value, where the
    // form used below would throw.
    ASSERT_TRUE(std::any_cast<bool>(&omr));
    EXPECT_FALSE(std::any_cast<bool>(omr));
    EXPECT_FALSE(pages[1]->pageDataForKey("isOMR").has_value());
    EXPECT_EQ(navigation->topViewController(), pages[1]);
}

TEST(FeedHistoryCard, ComparesListsByTheirFirstResults) {
    // No date or type is set, because the comparison looks at the first results alone.
    auto q = [](std::optional<std::string> id) {
        auto query = std::make_shared<PeravoQuery>();
        query->setResults(PeravoItemList::initWithArray(
            {PeravoTrack::initWithTrackId(id, "t", "a", std::nullopt, std::nullopt, std::nullopt, std::nullopt)}));
        return query;
    };
    using C = VQUFeedHistoryCardController;
    EXPECT_TRUE(C::areQueriesEqualToQueries({}, {}));
    EXPECT_TRUE(C::areQueriesEqualToQueries({q("a"), q("b")}, {q("a"), q("b")}));
    EXPECT_FALSE(C::areQueriesEqualToQueries({q("a"), q("b")}, {q("b"), q("a")}));
    EXPECT_FALSE(C::areQueriesEqualToQueries({q("a")}, {q("a"), q("b")}));
    // Two missing ids do not count as equal, so a list whose first results cannot be identified is
    // treated as changed.
    EXPECT_FALSE(C::areQueriesEqualToQueries({q(std::nullopt)}, {q(std::nullopt)}));
}
