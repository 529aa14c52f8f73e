#pragma once

// A search history and bookmarks store with a bit of everything, for the list tests.

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDBook.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/recognition/VQPendingSearches.h"
#include "Classes/sync/VQDBookSyncRepresentative.h"
#include "Classes/sync/VQDSearchHistorySyncRepresentative.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Both stores set down at the end of the test. Declare after the TestEnvironment.
struct HistoryStoresForTest {
    HistoryStoresForTest() = default;
    ~HistoryStoresForTest() {
        VQDSearchHistory::standardStack()->setDownModel();
        VQDBook::standardStack()->setDownModel();
    }
    HistoryStoresForTest(const HistoryStoresForTest&) = delete;
    HistoryStoresForTest& operator=(const HistoryStoresForTest&) = delete;
};

inline std::shared_ptr<PeravoTrack> historySeedTrack(std::optional<std::string> id, const std::string& title) {
    return PeravoTrack::initWithTrackId(std::move(id), title, std::string("Singer"), std::nullopt, std::nullopt, std::nullopt,
                                        std::string("tok"));
}

// A found search of that moment whose results are the items (of one content type).
inline std::string seedFoundSearch(platform::Date when, PeravoItemList::Items items, std::uint64_t contentType = 1,
                                   unsigned long queryType = 1) {
    auto list = PeravoItemList::initWithTypeSearchTokenSearchId(contentType, std::string("tok"), std::string("S-1"));
    list->setArray(std::move(items));
    auto query = PeravoQuery::initWithDate(when);
    query->setResults(list);
    query->setNumResults(static_cast<std::int64_t>(list->count()));
    query->setFormat3QueryType(queryType);
    auto added = VQDSearchHistorySyncRepresentative().addSearchQuery(*query);
    EXPECT_TRUE(added);
    return added ? *added : std::string();
}

// 2023-11-14 12:00 UTC and the day before, as the seed uses them.
inline platform::Date historySeedDay(int daysBack, double hour = 12) {
    return platform::Date::fromTimeIntervalSince1970(1699963200.0 - daysBack * 86400.0 + (hour - 12) * 3600.0);
}

// Pending searches of query types 8, 8 and 9; found searches on two days (two, then one); one
// search without a type; bookmarks of a track, an artist, an album and a station (added in the
// order artist, track, album, station, track).
inline void seedHistoryAndBookmarks(platform::TestEnvironment& env) {
    ASSERT_TRUE(VQPendingSearches::storeUnsentSearch(historySeedDay(0, 15), platform::Data(400, 1), 0));
    ASSERT_TRUE(VQPendingSearches::storeUnsentSearch(historySeedDay(0, 16), platform::Data(400, 2), 1.5f));
    ASSERT_TRUE(VQPendingSearches::storeUnmatchedSearch(historySeedDay(0, 17), platform::Data(400, 3), 0, std::string("S-9")));
    seedFoundSearch(historySeedDay(0, 10), {historySeedTrack("T1", "First")});
    seedFoundSearch(historySeedDay(0, 11), {historySeedTrack("T2", "Second")});
    seedFoundSearch(historySeedDay(1, 9), {historySeedTrack("T3", "Third")});
    const std::string untyped = seedFoundSearch(historySeedDay(2), {historySeedTrack("T4", "Untyped")});
    auto context = VQDSearchHistory::standardStack()->modelMOC();
    platform::FetchRequest request(VQDQuery::entityName());
    request.predicate = *platform::Predicate::predicateWithFormat("syncID == %@", {platform::Value(untyped)});
    auto found = context->executeFetchRequest(request);
    ASSERT_TRUE(found && found->size() == 1);
    std::dynamic_pointer_cast<VQDQuery>(found->front())->setQueryType(0);
    ASSERT_TRUE(context->save());

    // A second apart, so the sync IDs (which start with the moment) order them.
    const std::vector<std::shared_ptr<PeravoItem>> items = {
        PeravoArtist::initWithId("A1", std::string("Singer"), std::nullopt, std::nullopt), historySeedTrack("T1", "First"),
        PeravoAlbum::initWithId("L1", std::string("Record"), std::string("Singer"), std::nullopt, std::nullopt),
        PeravoWebSite::initWithStationID("R1"), historySeedTrack("T2", "Second")};
    for (const auto& item : items) {
        env.advance(1);
        auto added = VQDBookSyncRepresentative().addBookmark(item);
        ASSERT_TRUE(added && *added == VQDBookSyncRepresentative::AddOutcome::Added);
    }
}
