/*
 * Calls the static log methods of the event classes and compares what reaches the logger: event
 * name, group, key order and values. The fixture captures events in a list, and only() fetches the
 * one event a call should have produced, so a test that logs repeatedly clears the list in
 * between. Keys and parameters are checked separately because the key list keeps order and
 * repeats, which the parameter dictionary cannot.
 */
#include "Classes/analytics/LOG_Common_Components_PlatformEvent_TrackEnded.h"
#include "Classes/analytics/LOG_GAEvent_EndSession.h"
#include "Classes/analytics/LOG_GAEvent_LifeCycle.h"
#include "Classes/analytics/LOG_GAEvent_PageFirstInteraction.h"
#include "Classes/analytics/LOG_GAEvent_SessionInfo.h"
#include "Classes/analytics/LOG_GAEvent_StartSession.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"

#include "platform/foundation/TestEnvironment.h"
#include "support/LoggedEvents.h"

#include <gtest/gtest.h>

#include <algorithm>

using Keys = std::vector<std::string>;

namespace {
class GeneratedEventClassesTest : public ::testing::Test {
protected:
    // Declared before the capture, so it is built first and destroyed last.
    platform::TestEnvironment env;
    testsupport::LoggedEvents logged;

    // A failed EXPECT does not stop the test, so an empty list yields an empty event here; calling
    // front() on it would be undefined.
    testsupport::LoggedEvents::Event only() {
        auto all = logged.all();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? testsupport::LoggedEvents::Event{} : all.front();
    }
};

// The full schema of the event in sending order, checked both with and without the extra
// dictionary.
const Keys kUiEventKeys = {"pageName",     "uiElement",  "impression", "itemIDType",     "itemID",         "cardName",
                           "campaignName", "campaignID", "useContext", "positionOnPage", "positionInCard", "destination",
                           "adID",         "adPosition", "layout_id",  "extraParams"};
} // namespace

TEST_F(GeneratedEventClassesTest, LeftOutArgumentsAreSentAsEmptyTextInSchemaOrder) {
    LOG_GAEvent_UiEvent::logPageName("home_page", "card", "tap");
    auto e = only();
    EXPECT_EQ(e.name, "uiEvent");
    EXPECT_EQ(e.group, "GAEvent");
    EXPECT_EQ(e.keys, kUiEventKeys);
    ASSERT_EQ(e.parameters.size(), 16u);
    // Three of the sixteen parameters are given, so 16 - 3 = 13 must be present as empty text
    // instead of being left out.
    EXPECT_EQ(std::count_if(e.parameters.begin(), e.parameters.end(), [](auto& p) { return p.second == ""; }), 13);
    EXPECT_EQ(e["uiElement"], "card");
}

TEST_F(GeneratedEventClassesTest, FixedParametersAreSuppliedByTheClass) {
    struct Case {
        // The lambdas in the table capture nothing, which is what lets them convert to a plain
        // function pointer.
        void (*log)();
        const char* event;
        Keys keys;
        platform::Dictionary parameters;
    };
    const Case cases[] = {
        {[] { LOG_GAEvent_StartSession::log(); }, "startSession", {"action"}, {{"action", "startSession"}}},
        {[] { LOG_GAEvent_LifeCycle::logStateType("launch"); },
         "lifeCycle",
         {"state", "stateType"},
         {{"state", "appState"}, {"stateType", "launch"}}},
        {[] { LOG_GAEvent_PageFirstInteraction::logPageName("track", "playerPlay"); },
         "pageFirstInteraction",
         {"pageName", "action", "impression"},
         {{"pageName", "track"}, {"action", "playerPlay"}, {"impression", "tap"}}},
        {[] { LOG_GAEvent_EndSession::logSid(4, 100.5); },
         "endSession",
         {"sid", "beginTime", "action"},
         {{"sid", 4}, {"beginTime", 100.5}, {"action", "endSession"}}},
    };
    for (const auto& c : cases) {
        // Without this, events of the earlier cases would add up and only() would fail from the
        // second case on.
        logged.clear();
        c.log();
        auto e = only();
        EXPECT_EQ(e.name, c.event);
        EXPECT_EQ(e.keys, c.keys) << c.event;
        EXPECT_EQ(e.parameters, c.parameters) << c.event;
    }
}

TEST_F(GeneratedEventClassesTest, PlayerEventsGoToTheirOwnGroup) {
    LOG_Common_Components_PlatformEvent_TrackEnded::logVqTrackId("t1", {}, "Song", 2);
    auto e = only();
    EXPECT_EQ(e.group, "Common_Components_PlatformEvent");
    EXPECT_EQ(e.name, "trackEnded");
    EXPECT_EQ(e.parameters.at("queueIndex"), platform::Value(2)); // values pass unconverted
    EXPECT_EQ(e.keys.back(), "playlistName");
}

// Without further attributes the 47 keys keep their schema order, with apiVersion ahead of dev.
// Passing a dictionary appends its keys and sorts the whole list.
TEST_F(GeneratedEventClassesTest, SessionInfoSortsItsKeysOnlyWithFurtherAttributes) {
    LOG_GAEvent_SessionInfo::logApiVersion("7");
    auto plain = only();
    ASSERT_EQ(plain.keys.size(), 47u);
    EXPECT_EQ(plain.keys.front(), "apiVersion");
    EXPECT_EQ(plain.keys[1], "dev");
    EXPECT_EQ(plain.keys.back(), "abTestNames");

    logged.clear();
    platform::Dictionary further{{"AAFirst", "1"}, {"dev", "override"}};
    // The long run of empty arguments is there to reach the last parameter, a pointer to the
    // further attributes.
    LOG_GAEvent_SessionInfo::logApiVersion("7", "d", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                           {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                           {}, {}, {}, {}, &further);
    auto sorted = only();
    ASSERT_EQ(sorted.keys.size(), 49u); // "dev" now stands twice
    EXPECT_TRUE(std::is_sorted(sorted.keys.begin(), sorted.keys.end()));
    EXPECT_EQ(sorted.keys.front(), "AAFirst");
    EXPECT_EQ(sorted.keys[1], "DevInstalled"); // upper case sorts before lower case
    // The further attribute wins over the "d" passed as an argument.
    EXPECT_EQ(sorted["dev"], "override");
    // The key list has 47 + 2 = 49 entries, but a dictionary holds "dev" once, which makes 48.
    EXPECT_EQ(sorted.parameters.size(), 48u);
}

TEST_F(GeneratedEventClassesTest, DictionaryVariantSendsTheLoggingText) {
    struct Case {
        const platform::Dictionary* extra;
        const char* text;
    };
    platform::Dictionary empty, genre{{"musicGenre", "rock"}};
    // A null pointer and an empty dictionary must both give empty text, while an entry is written
    // as name:value. The cases store pointers to the two dictionaries above, which outlive the
    // loop.
    for (const auto& c : {Case{&empty, ""}, Case{&genre, "musicGenre:rock"}, Case{nullptr, ""}}) {
        logged.clear();
        LOG_GAEvent_UiEvent::logPageName("home_page", "card", "display", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "grid",
                                         c.extra);
        auto e = only();
        EXPECT_EQ(e["extraParams"], c.text);
        EXPECT_EQ(e["layout_id"], "grid");
        EXPECT_EQ(e.keys, kUiEventKeys);
    }
}

// Uses no fixture, so no capture is installed. Reaching the end without a crash is the whole
// check.
TEST(GeneratedEventClassesWithoutLogger, EventsAreDroppedSilently) {
    platform::TestEnvironment env;
    LOG_GAEvent_UiEvent::logPageName("home_page", "card", "tap");
    LOG_GAEvent_StartSession::log();
    SUCCEED();
}
