/*
 * Covers two sides of a search that still has to be resolved: the URL that sends it again, and the
 * record kept for it in the search history. The URL test is a table of queries compared with whole
 * strings. The storage test writes through VQPendingSearches into a fresh history, reads back
 * through VQDSearchHistoryRecords and then deletes by sync ID.
 */
#include "FreshSearchHistory.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDSearchHistoryRecords.h"
#include "Classes/recognition/VQPendingSearches.h"
#include "Classes/sync/VQDSearchHistorySyncRepresentative.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

using platform::Data;
using platform::Date;

namespace {

// Shared front of the expected URLs. The cases append timestamp, missed and prebuffer in that
// order, and since whole strings are compared, a changed parameter order fails here too.
constexpr const char* kPendingSearchBase = "https://search.example/v2/?method=search&type=identify&lang=all&recordsPerPage=7";

} // namespace

TEST(VQPendingSearchesTest, TheResendURLNamesTheSearchItsDateAndItsBufferedAudio) {
    struct Case {
        const char* name;
        std::optional<std::string> kind;
        double since1970;
        float prebuffer;
        std::string host;
        std::string expected;
    };
    // The fraction of a second is cut, not rounded: 1700000000.9 gives 1700000000. A query without
    // a kind is named as unsent, and a prebuffer of 0 leaves its parameter out. The loopback host
    // keeps its port and gets http instead of https.
    const Case cases[] = {
        {"no top result", std::nullopt, 1700000000.9, 0, "search.example",
         std::string(kPendingSearchBase) + "&timestamp=1700000000&missed=Unsent%20Search"},
        {"unmatched", "Unmatched Search", 1700000000, 0, "search.example",
         std::string(kPendingSearchBase) + "&timestamp=1700000000&missed=Unmatched%20Search"},
        {"buffered audio", "Unsent Search", 1700000000, 1.5f, "search.example",
         std::string(kPendingSearchBase) + "&timestamp=1700000000&missed=Unsent%20Search&prebuffer=1.500000"},
        {"name needing escapes", "a&b?c", 1700000000, 0, "search.example",
         std::string(kPendingSearchBase) + "&timestamp=1700000000&missed=a%26b%3Fc"},
        {"local service", std::nullopt, 1700000000, 0, "127.0.0.1:8123",
         "http://127.0.0.1:8123/v2/"
         "?method=search&type=identify&lang=all&recordsPerPage=7&timestamp=1700000000&missed=Unsent%20Search"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto query = PeravoQuery::initWithDate(Date::fromTimeIntervalSince1970(c.since1970));
        query->setPendingSearchTypeName(c.kind);
        query->setPrebufferDuration(c.prebuffer);
        EXPECT_EQ(VQPendingSearches::resendURLString(*query, c.host), c.expected);
    }
}

TEST(VQPendingSearchesTest, KeptSearchesReadBackWithTheirAudioKindAndSearchID) {
    platform::TestEnvironment env;
    FreshSearchHistory history;
    const Data unsentAudio(5000, 3), unmatchedAudio(2000, 4);
    // Stored oldest first, 100 seconds apart, so the newest-first list below has to reverse the
    // order of insertion.
    ASSERT_TRUE(VQPendingSearches::storeUnsentSearch(Date(600000000), unsentAudio, 1.25f));
    ASSERT_TRUE(VQPendingSearches::storeUnmatchedSearch(Date(600000100), unmatchedAudio, 0, std::string("S-9")));

    auto pending = VQDSearchHistoryRecords::pendingQueries();
    ASSERT_TRUE(pending);
    ASSERT_EQ(pending->size(), 2u);
    const auto& unmatched = (*pending)[0]; // newest first
    const auto& unsent = (*pending)[1];
    EXPECT_EQ(unmatched->pendingSearchTypeName(), PeravoQuery::kUnmatchedSearchName);
    EXPECT_EQ(unmatched->pendingSearchSearchId(), "S-9");
    EXPECT_EQ(unmatched->readAudioData(), unmatchedAudio);
    EXPECT_EQ(unsent->pendingSearchTypeName(), PeravoQuery::kUnsentSearchName);
    // The count is -1, so a search that was never answered can be told from one answered with 0
    // tracks.
    EXPECT_EQ(unsent->numResults(), -1);
    EXPECT_EQ(unsent->when(), Date(600000000));
    EXPECT_FLOAT_EQ(unsent->prebufferDuration(), 1.25f);
    EXPECT_EQ(unsent->readAudioData(), unsentAudio);

    ASSERT_TRUE(unsent->syncID());
    // Removal reports how many records went: 1 the first time, then 0 for the same ID, which is
    // still a successful call. The unmatched search must survive both.
    EXPECT_EQ(VQDSearchHistorySyncRepresentative().removeSearchWithSyncID(*unsent->syncID()).value(), 1u);
    EXPECT_EQ(VQDSearchHistorySyncRepresentative().removeSearchWithSyncID(*unsent->syncID()).value(), 0u);
    EXPECT_EQ(VQDSearchHistoryRecords::pendingQueries()->size(), 1u);
}
