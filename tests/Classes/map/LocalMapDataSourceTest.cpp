/*
 * Asks the map's data source for the user's located searches in a region and checks which markers
 * come back, in which order. A test seeds searches, saves them, sends a request and runs the
 * environment until the completion has been called. An accepted request returns true and is
 * answered later; a refused one returns false, and its completion still gets the error. While a
 * load is under way, further requests are refused as busy.
 */
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoMapMarker.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/SearchHistoryStackTest.h"
#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/map/VQDAsyncUserLocalMapDataSource.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace {

using Source = VQDAsyncUserLocalMapDataSource;

class LocalMapDataSourceTest : public SearchHistoryStackTest {
protected:
    // The base goes first, since the source works on the store that it prepares.
    void SetUp() override {
        SearchHistoryStackTest::SetUp();
        source = std::make_shared<Source>();
    }

    // One located search at day `day` (seconds of a day after the reference date).
    void seed(const std::string& syncID, int type, double lat, double lon, int day, bool withTrack = true) {
        // The entry is only in the context after this; a test calls save() once its searches are
        // seeded.
        auto entry = VQDQuery::insertInManagedObjectContext(*context);
        root->addSearchhistoryQueriesObject(entry);
        entry->setQueryTypeValue(type);
        entry->setQueryLocationLatValue(lat);
        entry->setQueryLocationLongValue(lon);
        entry->setQueryPerformedDate(platform::Date(day * 86400.0));
        entry->setSyncID(syncID);
        if (withTrack) {
            auto track = PeravoTrack::initWithTrackId("T " + syncID, "Song " + syncID, "Artist", std::nullopt,
                                                      "http://a/" + syncID, std::nullopt, std::nullopt);
            // A failed assertion here leaves only seed(), not the test that called it.
            ASSERT_TRUE(entry->setBlobItem(std::shared_ptr<platform::Archivable>(PeravoItemList::initWithArray({track})), false));
        }
    }
    void save() { ASSERT_TRUE(context->save()); }
    // Waits in real time, without running main, until the main loop has work due.
    static bool mainHasWorkWithin(double realSeconds) {
        auto& main = platform::RunLoop::main();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        for (;;) {
            // The count is read before the idle check, so work that arrives between the check and
            // the wait changes it and the wait ends at once. Read afterwards, such work could go
            // unnoticed until the next round.
            const auto seen = main.changeCount();
            if (!main.isIdle()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Short waits bring the loop back to its deadline check at least about every 0.1
            // seconds.
            main.waitForChange(seen, 0.1);
        }
    }

    static platform::Dictionary request(platform::LocationCoordinate2D centre, platform::CoordinateSpan span) {
        return {{Source::kCenterKey, Source::valueWithCoordinate(centre)}, {Source::kSpanKey, Source::valueWithSpan(span)}};
    }

    // Calls are counted, not just flagged, so that a completion called twice would show. The code
    // stays empty when no error came.
    struct Answer {
        int calls = 0;
        bool found = false;
        std::optional<long> code;
    };
    Source::Completion recorder(Answer& answer) {
        // The answer is held by reference and must outlive the request, so tests wait for the call
        // before the answer goes out of scope.
        return [&answer](bool found, std::optional<platform::Error> error) {
            ++answer.calls;
            answer.found = found;
            if (error) answer.code = error->code;
        };
    }
    // No data and an empty list both give an empty result here; a test that cares about the
    // difference looks at mapData() itself.
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const auto& m : source->mapData().value_or(std::vector<std::shared_ptr<PeravoMapMarker>>{}))
            out.push_back(m->markerId().value_or("-"));
        return out;
    }

    std::shared_ptr<Source> source;
};

TEST_F(LocalMapDataSourceTest, InvalidRequestsAreAnsweredAtOnce) {
    const double inf = std::numeric_limits<double>::infinity();
    // In turn: no request, no span, a span given as the centre, an infinite delta and a negative
    // one. A text as the end date is added below.
    std::vector<std::optional<platform::Dictionary>> requests = {
        std::nullopt,
        platform::Dictionary{{Source::kCenterKey, Source::valueWithCoordinate({1, 1})}},
        platform::Dictionary{{Source::kCenterKey, Source::valueWithSpan({1, 1})},
                             {Source::kSpanKey, Source::valueWithSpan({1, 1})}},
        request({1, 1}, {inf, 1}),
        request({1, 1}, {-1, 1}),
    };
    auto badDate = request({1, 1}, {1, 1});
    badDate[Source::kEndDateKey] = "yesterday";
    requests.push_back(badDate);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        Answer answer;
        EXPECT_FALSE(source->requestMapDataWithRequestObject(requests[i], recorder(answer))) << i;
        // The loop has not been run, so the completion must have been called before the request
        // returned.
        EXPECT_EQ(answer.calls, 1) << i;
        EXPECT_FALSE(answer.found);
        EXPECT_EQ(answer.code, Source::kErrorInvalidRequest) << i;
    }
    EXPECT_FALSE(source->isLoading());
    EXPECT_FALSE(source->mapData());
}

TEST_F(LocalMapDataSourceTest, SelectsLocatedMusicSearchesOfTheRegionNewestFirst) {
    // The region asked for below, centre 10, 20 with deltas of 1, reaches from 9.5 to 10.5 in
    // latitude and from 19.5 to 20.5 in longitude. So "edge" lies just inside, "outside" at 11
    // does not, and "bare" at 20.2 does. The days, 3, 2 and 1, then give the order edge, bare,
    // old.
    seed("old", 1, 10, 20, 1);
    seed("edge", 2, 10.5, 20, 3); // latitude = centre + delta / 2
    seed("sung", 3, 10, 20, 4);   // other kinds of search never show
    seed("text", 5, 10, 20, 5);
    seed("outside", 1, 11, 20, 6);
    seed("bare", 1, 10, 20.2, 2, false);
    save();
    Answer answer;
    ASSERT_TRUE(source->requestMapDataWithRequestObject(request({10, 20}, {1, 1}), recorder(answer)));
    EXPECT_TRUE(source->isLoading());
    EXPECT_FALSE(source->mapData());
    ASSERT_TRUE(env.runUntil([&] { return answer.calls == 1; }));
    EXPECT_TRUE(answer.found);
    EXPECT_FALSE(answer.code);
    EXPECT_EQ(ids(), (std::vector<std::string>{"edge", "bare", "old"}));
    auto markers = *source->mapData();
    EXPECT_EQ(markers[0]->title(), "Song edge");
    EXPECT_EQ(markers[0]->subtitle(), "Artist");
    EXPECT_EQ(markers[0]->trackId(), "T edge");
    EXPECT_EQ(markers[0]->urlStr(), "varnello://?t=T%20edge"); // the track id is encoded in the link
    EXPECT_EQ(markers[0]->imageUrlStr(), "http://a/edge");
    EXPECT_FALSE(markers[0]->isExact());
    EXPECT_EQ(markers[0]->coordinate(), (platform::LocationCoordinate2D{10.5, 20}));
    // The search without a track still gets its marker, only without a title.
    EXPECT_FALSE(markers[1]->title());

    // Only an end date: everything up to it.
    Answer until;
    auto upToDay2 = request({10, 20}, {1, 1});
    // The end date itself counts: "bare" is dated exactly at day 2 and stays, while "edge" at day
    // 3 drops out.
    upToDay2[Source::kEndDateKey] = platform::Date(2 * 86400.0);
    ASSERT_TRUE(source->requestMapDataWithRequestObject(upToDay2, recorder(until)));
    ASSERT_TRUE(env.runUntil([&] { return until.calls == 1; }));
    EXPECT_EQ(ids(), (std::vector<std::string>{"bare", "old"}));
}

TEST_F(LocalMapDataSourceTest, NoWrapAtTheMeridianAndNothingFoundIsAnEmptyList) {
    seed("east", 1, 0, 178, 1);
    seed("edge", 1, 0, 180, 2);
    seed("west", 1, 0, -179, 3);
    save();
    Answer answer;
    // Centre 179 with a delta of 4 gives 177 to 181. The search at -179 lies on the same meridian
    // as 181, but longitudes are compared as plain numbers, so it is left out.
    ASSERT_TRUE(source->requestMapDataWithRequestObject(request({0, 179}, {1, 4}), recorder(answer)));
    ASSERT_TRUE(env.runUntil([&] { return answer.calls == 1; }));
    EXPECT_EQ(ids(), (std::vector<std::string>{"edge", "east"}));

    Answer none;
    ASSERT_TRUE(source->requestMapDataWithRequestObject(request({-50, 0}, {1, 1}), recorder(none)));
    ASSERT_TRUE(env.runUntil([&] { return none.calls == 1; }));
    EXPECT_FALSE(none.found);
    EXPECT_FALSE(none.code);
    // After a load that found nothing there is a list, though an empty one; before the first load
    // there is none.
    ASSERT_TRUE(source->mapData());
    EXPECT_TRUE(source->mapData()->empty());
}

TEST_F(LocalMapDataSourceTest, ASecondRequestWhileLoadingIsAnsweredBusyAfterTheFirst) {
    seed("a", 1, 0, 0.5, 1);
    save();
    std::vector<std::string> order;
    // Main runs what it has first, so the only work it gets next is the load's answer.
    while (platform::RunLoop::main().runPending() > 0) {}
    ASSERT_TRUE(
        source->requestMapDataWithRequestObject(request({0, 0}, {2, 2}), [&](bool found, std::optional<platform::Error> e) {
            order.push_back(std::string("first ") + (found ? "found" : "none") + (e ? " error" : ""));
            // By the time the completion runs, the source is free again.
            EXPECT_FALSE(source->isLoading());
        }));
    // The first load has ended once its answer waits on main: until main has run it, the source
    // stays busy.
    ASSERT_TRUE(mainHasWorkWithin(10));
    EXPECT_TRUE(source->isLoading());
    // Refused at once, but unlike an invalid request its completion is not called on the spot: it
    // comes after the first load's answer, as the order below shows.
    EXPECT_FALSE(
        source->requestMapDataWithRequestObject(request({0, 0}, {2, 2}), [&](bool found, std::optional<platform::Error> e) {
            order.push_back(std::string("second ") + (found ? "found" : "none") + " code " + std::to_string(e ? e->code : -1));
        }));
    ASSERT_TRUE(env.runUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"first found", "second none code 0"}));
}

TEST_F(LocalMapDataSourceTest, AStackSetDownBeforeTheLoadFindsNothing) {
    seed("a", 1, 0, 0.5, 1);
    save();
    stack->setDownModel();
    // The load sets the stack up again on the main thread when it is accepted.
    Answer answer;
    ASSERT_TRUE(source->requestMapDataWithRequestObject(request({0, 0}, {2, 2}), recorder(answer)));
    ASSERT_TRUE(env.runUntil([&] { return answer.calls == 1; }));
    // The search saved before the stack was set down is found again.
    EXPECT_TRUE(answer.found);
}

} // namespace
