/*
 * Feeds recognition answers to a VQSearchResultHandler and checks the events it reports, the
 * tracks it finds and what ends up in the search history. The fixture's runHandler starts a
 * handler and returns at the first recorded event, while the history is written later on the test
 * environment's clock. Tests therefore advance that clock by kHistoryDelay and let the pending
 * work run before they count records.
 */
#include "FreshSearchHistory.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQDPeravoServerMessage.h"
#include "Classes/Model/VQDSearchHistoryRecords.h"
#include "Classes/recognition/VQPendingSearches.h"
#include "Classes/recognition/VQSearchResultHandler.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TextBytes.h"
#include "tools/service/ResultFixtures.h"

#include <gtest/gtest.h>

using platform::Data;
using platform::Date;

namespace {

// Logs callbacks as words, each followed by a space, so one string comparison checks both which
// events came and their order. A server message is kept without adding a word, so it cannot end
// the wait in runHandler by itself.
class HandlerEvents : public VQSearchResultHandlerDelegate {
public:
    void searchResultHandlerReceivedServerMessage(VQSearchResultHandler&,
                                                  const std::shared_ptr<VQDPeravoServerMessage>& m) override {
        message = m;
    }
    void searchResultHandlerDidFinish(VQSearchResultHandler&) override { events += "finish "; }
    void searchResultHandlerDidFail(VQSearchResultHandler&) override { events += "fail "; }
    void searchResultHandlerDidUpdateHistory(VQSearchResultHandler&, bool s) override {
        events += "history ";
        stored = s;
    }
    std::string events;
    std::shared_ptr<VQDPeravoServerMessage> message;
    bool stored = false;
};

using testsupport::bytes;

// A missing fixture marks the test as failed but still returns empty data, so the test runs on and
// the handler sees an empty answer.
Data fixture(const std::string& name) {
    auto text = service::ResultFixtures().recognitionAnswer(name);
    EXPECT_TRUE(text) << name;
    return bytes(text ? *text : "");
}

// Builds an answer with a message and an empty track list, so the track count stays 0 whatever the
// type. The type is inserted without escaping and must be plain attribute text.
std::string messageAnswer(const std::string& type) {
    return "<?xml version=\"1.0\"?><corvane search_id=\"S-msg\" content_type=\"omr\" message_type=\"" + type +
           "\" message_persistence=\"always\" message_id=\"3\" message_title=\"Title\" message_text=\"Text\">"
           "<tracks name=\"Results\"/></corvane>";
}

class VQSearchResultHandlerTest : public ::testing::Test {
protected:
    // Query, sync ID and delegate are set before run(). The wait ends at the first word in
    // events_, which is finish or fail, so a history event is still to come. events_ must be empty
    // on entry, or the wait would end at once; a test that runs a second handler installs a new
    // recorder first.
    std::shared_ptr<VQSearchResultHandler> runHandler(Data answer, std::shared_ptr<PeravoQuery> query = nullptr,
                                                      std::optional<std::string> replaces = std::nullopt) {
        auto handler = VQSearchResultHandler::initWithAnswer(std::move(answer));
        handler->setCurrentQuery(query ? query : PeravoQuery::initWithDate(Date(800000000)));
        handler->setQuerySyncID(std::move(replaces));
        handler->setDelegate(events_);
        handler->run();
        EXPECT_TRUE(env_.runUntil([&] { return !events_->events.empty(); }));
        return handler;
    }
    // An unreadable history fails the test and counts as 0, so the expectation in the caller still
    // gets a number to compare.
    std::size_t historySize() {
        auto all = VQDSearchHistoryRecords::allQueries();
        EXPECT_TRUE(all);
        return all ? all->size() : 0;
    }

    // Members are built in this order and destroyed in reverse, so the environment exists before
    // the history is set up and outlives it.
    platform::TestEnvironment env_;
    FreshSearchHistory history_;
    std::shared_ptr<HandlerEvents> events_ = std::make_shared<HandlerEvents>();
};

} // namespace

TEST_F(VQSearchResultHandlerTest, EachKindOfAnswerEndsAsItShould) {
    struct Case {
        const char* name;
        Data answer;
        std::string events;
        std::size_t tracks;
        std::optional<std::uint64_t> messageType;
        bool replacesResult;
    };
    // Data that is empty or cannot be parsed ends in fail. An answer without tracks is still a
    // finished search, and so is one with a message. The error and retry messages take the place
    // of the result, while the inline one accompanies it.
    const Case cases[] = {
        {"empty", Data(), "fail ", 0, std::nullopt, false},
        {"not XML", bytes("<html>busy</html"), "fail ", 0, std::nullopt, false},
        {"one track", fixture("one-track"), "finish ", 1, std::nullopt, false},
        {"several tracks", fixture("several-tracks"), "finish ", 3, std::nullopt, false},
        {"no result", fixture("no-result"), "finish ", 0, std::nullopt, false},
        {"error message", bytes(messageAnswer("error")), "finish ", 0, VQDPeravoServerMessage::Error, true},
        {"retry message", bytes(messageAnswer("error_retry")), "finish ", 0, VQDPeravoServerMessage::ErrorRetry, true},
        {"inline message", bytes(messageAnswer("inline")), "finish ", 0, VQDPeravoServerMessage::Inline, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, because words left from the previous one would satisfy the
        // wait in runHandler immediately.
        events_ = std::make_shared<HandlerEvents>();
        auto handler = runHandler(c.answer);
        EXPECT_EQ(events_->events, c.events);
        EXPECT_EQ(handler->countOfFoundTracks(), c.tracks);
        EXPECT_EQ(handler->messageReplacesResult(), c.replacesResult);
        // Only a one-track answer gets a container, carrying the answer's search ID.
        EXPECT_EQ(handler->mediaContainer() != nullptr, c.tracks == 1);
        if (handler->mediaContainer()) {
            EXPECT_EQ(handler->mediaContainer()->omrSearchId(), handler->searchId());
        }
        // Asserted rather than expected: the next check dereferences the message, which must exist
        // by then.
        ASSERT_EQ(events_->message != nullptr, c.messageType.has_value());
        if (c.messageType) {
            EXPECT_EQ(events_->message->type(), *c.messageType);
        }
    }
    // Only the answers with tracks reach the history, one second later.
    EXPECT_EQ(historySize(), 0u);
    env_.advance(VQSearchResultHandler::kHistoryDelay);
    ASSERT_TRUE(env_.drain());
    // The one-track and several-tracks cases make the two records. Both queries carry the same
    // default date, so this also shows that equal dates do not merge.
    EXPECT_EQ(historySize(), 2u);
}

TEST_F(VQSearchResultHandlerTest, AResultIsWrittenIntoTheQueryAndStoredOneSecondLater) {
    auto query = PeravoQuery::initWithDate(Date(800000000));
    auto handler = runHandler(fixture("several-tracks"), query);
    // The handler fills in the query object it was given, so the caller's own pointer sees the
    // count and the result lines.
    EXPECT_EQ(query->numResults(), 3);
    ASSERT_TRUE(query->topResults());
    EXPECT_EQ(query->topResults()->front(), "Paper Moon Waltz - Ada Merrow");
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(kOMRSearchIdDefaultsKey), "6f1c2a90-0002");
    ASSERT_EQ(handler->itemList()->count(), 3u);
    auto second = std::dynamic_pointer_cast<PeravoTrack>(handler->itemList()->objectAtIndex(1));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title(), "Paper Moon Waltz (Live)");
    EXPECT_EQ(second->albumName(), "Live at the Quay");

    // Stops 0.1 seconds short of the delay. Draining here runs whatever is already due, so a count
    // of 0 shows that the write was still waiting for the clock.
    env_.advance(VQSearchResultHandler::kHistoryDelay - 0.1);
    ASSERT_TRUE(env_.drain());
    EXPECT_EQ(historySize(), 0u);
    env_.advance(0.1);
    // The full string is compared, so a second finish or a fail before the history event would
    // keep this wait from succeeding.
    ASSERT_TRUE(env_.runUntil([&] { return events_->events == "finish history "; }));
    EXPECT_TRUE(events_->stored);

    // Read back from the store: the record keeps its date, result lines and search ID.
    auto all = VQDSearchHistoryRecords::allQueries();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 1u);
    auto stored = all->front();
    EXPECT_EQ(stored->when(), Date(800000000));
    EXPECT_EQ(stored->numResults(), 3);
    EXPECT_EQ(stored->topResults(), query->topResults());
    auto list = stored->readResults();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->searchId(), "6f1c2a90-0002");
    auto third = std::dynamic_pointer_cast<PeravoTrack>(list->objectAtIndex(2));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->artistName(), "Quartet Ostra");
}

TEST_F(VQSearchResultHandlerTest, TheRecordAnsweredIsReplacedOnlyWhenTheAnswerHasResults) {
    auto pending = VQPendingSearches::storeUnsentSearch(Date(700000000), Data(300, 9), 0);
    ASSERT_TRUE(pending);
    const auto syncID = (*pending)->syncID();
    ASSERT_TRUE(syncID);

    // The sync ID names the pending record that this answer belongs to. Without tracks there is
    // nothing to put in its place, so the recording has to stay available.
    runHandler(fixture("no-result"), nullptr, syncID);
    // Well past the history delay, so a removal that merely came late would be caught as well.
    env_.advance(5);
    ASSERT_TRUE(env_.drain());
    EXPECT_EQ(VQDSearchHistoryRecords::pendingQueries()->size(), 1u);

    events_ = std::make_shared<HandlerEvents>();
    runHandler(fixture("one-track"), nullptr, syncID);
    env_.advance(VQSearchResultHandler::kHistoryDelay);
    ASSERT_TRUE(env_.runUntil([&] { return events_->events == "finish history "; }));
    EXPECT_TRUE(VQDSearchHistoryRecords::pendingQueries()->empty());
    auto all = VQDSearchHistoryRecords::allQueries();
    // One record in total: the answered search took the place of the pending one instead of being
    // added beside it.
    ASSERT_EQ(all->size(), 1u);
    EXPECT_EQ(all->front()->numResults(), 1);
}
