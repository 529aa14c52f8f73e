/*
 * Checks the log schema's lookups: an event's level, its group, the values its parameters accept
 * and the parameter behind a report code. Most tests go through the one shared schema and only
 * read from it, so none has to undo anything for the next. The array test holds three sources side
 * by side, the exported C arrays, the schema and the list read by QuilloSchemaList, and expects
 * the same strings in the same order. The last test asks from several threads at once and then
 * compares addresses to show that instances share their tables.
 */
#include "VQLogSchema/VQLogSchema.h"
#include "VQLogSchema/VQLogSchemaValues.h"
#include "sdk/VQLogSchema/QuilloSchemaList.h"

#include <gtest/gtest.h>

#include <iterator>
#include <span>
#include <thread>

namespace {
// Groups are matched with their case, so the lookups share this one spelling; "quillo" counts as a
// different, unknown group.
const std::string kGroup = "Quillo";

// The temporary shared pointer ends with the return, so the reference relies on the shared
// instance being kept alive by another owner.
VQLogSchema& schema() { return *VQLogSchema::sharedVQLogSchema(); }
} // namespace

TEST(VQLogSchemaTest, LevelsAndGroupsMatchExactly) {
    // An unknown event and an unknown group both answer nullopt, not an empty level. A name that
    // differs only in case is unknown too: "uiEvent" has a level, "UiEvent" has none.
    EXPECT_EQ(schema().levelForEvent("uiEvent", kGroup), "info");
    EXPECT_EQ(schema().levelForEvent("iOS_EmailCapture", kGroup), "info");
    EXPECT_EQ(schema().levelForEvent("UiEvent", kGroup), std::nullopt);
    EXPECT_EQ(schema().levelForEvent("noSuchEvent", kGroup), std::nullopt);
    EXPECT_EQ(schema().levelForEvent("uiEvent", "quillo"), std::nullopt);
    EXPECT_TRUE(schema().includesGroup(kGroup));
    EXPECT_FALSE(schema().includesGroup("quillo"));
    EXPECT_FALSE(schema().includesGroup("GAEvent"));
}

TEST(VQLogSchemaTest, ValidatesValuesAgainstTheirLists) {
    // One call to areLogParametersValidForEvent and the verdict it must give. An empty dictionary
    // is a legal input, as the endSession row shows.
    struct Case {
        const char* event;
        platform::Dictionary parameters;
        bool valid;
    };
    // The rows set near misses beside matches. For hotelBookingCard "hidden" is listed and
    // "reveal" is not, and the number 1 fails because the listed values are strings. Case counts,
    // so "card" passes and "Card" fails, and an empty screen name is refused. The list's own
    // spelling decides: "responseRecieved" is valid and "responseReceived" is not, so correcting
    // the word in the schema alone would break this row.
    const Case cases[] = {
        {"endSession", {}, true},
        {"noSuchEvent", {}, false},
        {"hotelBookingCard", {{"impression", "hidden"}}, true},
        {"hotelBookingCard", {{"impression", "reveal"}}, false},
        {"hotelBookingCard", {{"currency", 12}, {"index", platform::Array{}}}, true}, // open parameters take anything
        {"hotelBookingCard", {{"impression", 1}}, false},
        {"uiEvent", {{"screenName", "conversation"}, {"uiElement", "card"}, {"impression", "swipe"}}, true},
        {"uiEvent", {{"screenName", "chart_top"}}, false}, // exempt only in an enumeration named "PageName"
        {"uiEvent", {{"screenName", ""}}, false},
        {"uiEvent", {{"uiElement", "Card"}}, false},
        {"onboarding", {{"impression", "responseRecieved"}}, true},
        {"onboarding", {{"impression", "responseReceived"}}, false},
        {"trackCard", {{"cardName", "anything"}}, false},
        {"profileAttributes", {{"attributeName", "rateQuillo"}, {"attributeValue", 3}}, true},
        {"startSession", {{"action", "endSession"}}, false},
        {"iOS_EmailCapture", {{"type", "string"}, {"customer_id", 7}}, true},
    };
    // EXPECT lets the remaining rows run after a failure. Several rows share an event name, so the
    // printed verdict helps to tell which of them failed.
    for (const auto& c : cases)
        EXPECT_EQ(schema().areLogParametersValidForEvent(c.parameters, c.event, kGroup), c.valid) << c.event;
    // The group takes part in the check: the same event with no parameters passes in the table
    // under kGroup.
    EXPECT_FALSE(schema().areLogParametersValidForEvent({}, "endSession", "GAEvent"));
    // The value comes first and the enumeration's name second. The exemption hangs on that name,
    // not on the value alone.
    EXPECT_FALSE(schema().isSpecialValue("chart_top", "ScreenName"));
    EXPECT_TRUE(schema().isSpecialValue("chart_top", "PageName"));
}

// Codes go in as a list and come back as a map from code to parameter name. A code that finds
// nothing is left out of the map, so an unknown event yields an empty map and no error.
TEST(VQLogSchemaTest, MapsReportCodesToParameters) {
    using Codes = std::map<std::string, std::string>;
    // The parentheses around Codes are needed: braces don't protect commas from the preprocessor,
    // which would split the list into extra macro arguments.
    EXPECT_EQ(schema().parametersCorrespondingToCodes({"ga1", "ga3"}, "uiEvent", kGroup),
              (Codes{{"ga1", "cardName"}, {"ga3", "impression"}}));
    // A code has meaning only together with its event: "ga1" is cardName for uiEvent but
    // uberProduct here.
    EXPECT_EQ(schema().parametersCorrespondingToCodes({"ga1", "ga2", "ga3"}, "uberBookingReceipt", kGroup),
              (Codes{{"ga1", "uberProduct"}, {"ga2", "location"}, {"ga3", "uiElement"}}));
    EXPECT_EQ(schema().parametersCorrespondingToCodes({"ga1"}, "screenFlow", kGroup), Codes{});
    EXPECT_EQ(schema().parametersCorrespondingToCodes({"ga1"}, "noSuchEvent", kGroup), Codes{});
    // The empty code answers with one of the parameters that have none.
    auto uncoded = schema().parametersCorrespondingToCodes({""}, "qualityFeedback", kGroup);
    // One code can fill only one map entry. This pins which parameter is picked, so the choice has
    // to stay stable.
    EXPECT_EQ(uncoded, (Codes{{"", "impression"}}));
}

TEST(VQLogSchemaTest, EveryExportedArrayEqualsItsList) {
    // The span takes its length from the array's type, which makes count an independent number to
    // check it against.
    struct Row {
        std::span<const char* const> array;
        size_t count;
        const char* enumeration; // or, for a parameter's own list, nullptr and the next two
        const char* event = nullptr;
        const char* parameter = nullptr;
    };
    const Row rows[] = {
        {Log_Quillo_ScreenName_Values, 74, "ScreenName"},
        {Log_Quillo_TapTarget_Values, 6, "TapTarget"},
        {Log_Quillo_ScreenOrientation_Values, 2, "ScreenOrientation"},
        {Log_Quillo_StartSearchMethod_Values, 9, "StartSearchMethod"},
        {Log_Quillo_StopSearchMethod_Values, 12, "StopSearchMethod"},
        {Log_Quillo_SearchState_Values, 3, "SearchState"},
        {Log_Quillo_SearchSubmitMethod_Values, 7, "SearchSubmitMethod"},
        {Log_Quillo_RecentSearchSelectionType_Values, 4, "RecentSearchSelectionType"},
        {Log_Quillo_ClientErrorType_Values, 3, "ClientErrorType"},
        {Log_Quillo_ClientErrorSubType_Values, 8, "ClientErrorSubType"},
        {Log_Quillo_UiElement_Values, 153, "UiElement"},
        {Log_Quillo_StartSession_Action_Values, 1, nullptr, "startSession", "action"},
        {Log_Quillo_EndSession_Action_Values, 1, nullptr, "endSession", "action"},
        {Log_Quillo_UiEvent_Impression_Values, 13, nullptr, "uiEvent", "impression"},
        {Log_Quillo_PageFirstInteraction_Impression_Values, 8, nullptr, "pageFirstInteraction", "impression"},
        {Log_Quillo_HomeFeedInteraction_Impression_Values, 4, nullptr, "homeFeedInteraction", "impression"},
        {Log_Quillo_HotelBookingCard_Impression_Values, 3, nullptr, "hotelBookingCard", "impression"},
        {Log_Quillo_HotelListInteraction_Impression_Values, 2, nullptr, "hotelListInteraction", "impression"},
        {Log_Quillo_LocalListInteraction_Impression_Values, 2, nullptr, "localListInteraction", "impression"},
        {Log_Quillo_LocalDetailsInteraction_Impression_Values, 2, nullptr, "localDetailsInteraction", "impression"},
        {Log_Quillo_UberBooking_Impression_Values, 2, nullptr, "uberBooking", "impression"},
        {Log_Quillo_UberProductEdit_Impression_Values, 4, nullptr, "uberProductEdit", "impression"},
        {Log_Quillo_UberProductList_Impression_Values, 5, nullptr, "uberProductList", "impression"},
        {Log_Quillo_UberBookingReceipt_Impression_Values, 2, nullptr, "uberBookingReceipt", "impression"},
        {Log_Quillo_ArtistCard_Impression_Values, 3, nullptr, "artistCard", "impression"},
        {Log_Quillo_TrackCard_Impression_Values, 3, nullptr, "trackCard", "impression"},
        {Log_Quillo_AlbumCard_Impression_Values, 3, nullptr, "albumCard", "impression"},
        {Log_Quillo_MusicList_Impression_Values, 3, nullptr, "musicList", "impression"},
        {Log_Quillo_Onboarding_Impression_Values, 11, nullptr, "onboarding", "impression"},
        {Log_Quillo_ProfileAttributes_AttributeName_Values, 46, nullptr, "profileAttributes", "attributeName"},
        {Log_Quillo_QualityFeedback_Quality_Values, 3, nullptr, "qualityFeedback", "quality"},
        {Log_Quillo_QualityFeedback_Impression_Values, 2, nullptr, "qualityFeedback", "impression"},
        {Log_Quillo_SmsSendTrigger_SendTrigger_Values, 2, nullptr, "smsSendTrigger", "sendTrigger"},
        {Log_Quillo_SmsSendStatus_SendStatus_Values, 3, nullptr, "smsSendStatus", "sendStatus"},
        {Log_Quillo_ScriptWalkthrough_Impression_Values, 10, nullptr, "scriptWalkthrough", "impression"},
        {Log_Quillo_OnboardingModules_Impression_Values, 3, nullptr, "onboardingModules", "impression"},
        {Log_Quillo_CustomWalkthrough_Impression_Values, 5, nullptr, "customWalkthrough", "impression"},
        {Log_Quillo_Android_EmailCapture_Type_Values, 1, nullptr, "Android_EmailCapture", "type"},
        {Log_Quillo_IOS_EmailCapture_Type_Values, 1, nullptr, "iOS_EmailCapture", "type"},
        {Log_Quillo_HintText_Impression_Values, 3, nullptr, "hintText", "impression"},
    };
    const auto list = testsupport::QuilloSchemaList::read();
    // Stops the test if the list was not read as expected; otherwise the rows below would fail one
    // after another for that single reason.
    ASSERT_EQ(list.events.size(), 34u);
    for (const auto& row : rows) {
        // The event and parameter are touched only when enumeration is null, and then both must be
        // set, because a std::string can't be built from a null pointer. A row for a parameter
        // reads "uiEvent.impression" in the trace.
        const std::string name = row.enumeration ? row.enumeration : std::string(row.event) + "." + row.parameter;
        SCOPED_TRACE(name);
        // A name that isn't found leaves its vector empty, so it shows as a mismatch and not as an
        // exception from at(). Were it missing from both sources, the two would agree, but the
        // comparison with the exported array would still fail.
        std::vector<std::string> listed, inSchema;
        if (row.enumeration) {
            if (list.enumerations.contains(row.enumeration)) listed = list.enumerations.at(row.enumeration);
            if (const auto* values = schema().enumerationValues(row.enumeration, kGroup)) inSchema = *values;
        } else {
            if (list.events.contains(row.event) && list.events.at(row.event).values.contains(row.parameter))
                listed = list.events.at(row.event).values.at(row.parameter);
            // A parameter can exist without a list of its own, so the values are tested as well as
            // the parameter before they are read.
            if (const auto* p = schema().parameter(row.parameter, row.event, kGroup); p && p->values) inSchema = *p->values;
        }
        EXPECT_EQ(row.array.size(), row.count);
        // Copying into std::string makes this compare text; the raw array holds pointers. Order
        // counts as well as content.
        EXPECT_EQ(std::vector<std::string>(row.array.begin(), row.array.end()), listed);
        EXPECT_EQ(inSchema, listed);
    }
    // Fixed points that don't depend on the list: index 152 is the last of 153 elements and 45 the
    // last of 46. They catch a change made alike in the array, the schema and the list.
    EXPECT_STREQ(Log_Quillo_ScreenName_Values[0], "conversation");
    EXPECT_STREQ(Log_Quillo_UiElement_Values[0], "backButton");
    EXPECT_STREQ(Log_Quillo_UiElement_Values[152], "contextualHintCardDimiss");
    EXPECT_STREQ(Log_Quillo_ProfileAttributes_AttributeName_Values[45], "rateQuillo");
}

TEST(VQLogSchemaTest, InstancesShareTheTablesBuiltOnceAcrossThreads) {
    std::vector<std::thread> threads;
    // Sized before the first thread starts, so the vector never moves and each thread writes its
    // own slot without a lock.
    std::vector<std::shared_ptr<VQLogSchema>> seen(4);
    // The index is captured by value because the loop goes on changing its own copy while the
    // threads run.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] {
            seen[i] = VQLogSchema::sharedVQLogSchema();
            EXPECT_EQ(seen[i]->levelForEvent("hintText", kGroup), "info");
        });
    // Joining first makes the slots readable here without a race.
    for (auto& t : threads) t.join();
    // Equality of shared pointers compares addresses, so this asks for one and the same instance.
    for (const auto& s : seen) EXPECT_EQ(s, seen.front());
    VQLogSchema other;
    // This compares the returned pointers, not the strings: a schema built on its own must hand
    // out the very table the shared one uses.
    EXPECT_EQ(other.enumerationValues("UiElement", kGroup), schema().enumerationValues("UiElement", kGroup));
}
