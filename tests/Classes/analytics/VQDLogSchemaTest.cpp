/*
 * Pins what the two event schemas answer: the values of their enumerations, the level of an event,
 * which group they describe, whether a set of parameters is valid, and which parameter a short
 * code stands for. Each schema is a shared instance that answers for its own group, and a question
 * about the other's group gets an empty or negative answer. Changing a schema's vocabulary
 * therefore usually means changing a row or an expectation here too.
 */
#include "Classes/analytics/VQDLogSchema.h"
#include "Classes/analytics/CommonComponentsVQDLogSchema.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

using platform::Dictionary;
using platform::Value;

namespace {
constexpr const char* kGA = "GAEvent";
constexpr const char* kCommon = "Common_Components_PlatformEvent";
} // namespace

TEST(VQDLogSchemaTest, EnumerationsHoldTheirValuesInOrder) {
    platform::TestEnvironment env;
    struct Case {
        const VQDLogSchemaBase& schema;
        const char* group;
        const char* name;
        std::size_t count;
        const char* first;
        const char* last;
    };
    // The cases below hold plain references to the schemas, so both handles are kept for the whole
    // test.
    auto ga = VQDLogSchema::sharedInstance();
    auto common = CommonComponentsVQDLogSchema::sharedInstance();
    // Adding a value to one of these lists means raising its count, and a value put at either end
    // changes the first or last column too. ExtraParamName stands in both groups with different
    // contents, 39 values against 8, which is why a lookup takes the group as well as the name.
    const Case cases[] = {
        {*ga, kGA, "PageName", 127, "accountEdit", "feedbackForm"},
        {*ga, kGA, "ItemIDType", 16, "none", "playlist"},
        {*ga, kGA, "CardName", 51, "trackHeader", "playlist_card"},
        {*ga, kGA, "UiElement", 391, "card", "notes"},
        {*ga, kGA, "UiElement2", 34, "accountPageRegisterButton", "youTubeOptInDismiss"},
        {*ga, kGA, "Impression", 4, "display", "swipe"},
        {*ga, kGA, "ExtraParamName", 39, "musicGenre", "tapSource"},
        {*common, kCommon, "PlayerUIElement", 24, "collapseButton", "floaty"},
        {*common, kCommon, "PlayerScreen", 5, "floaty", "notificationBar"},
        {*common, kCommon, "ExtraParamName", 8, "interaction", "maxSilenceAfterPartialQuerySeconds"},
    };
    for (const auto& c : cases) {
        const auto* values = c.schema.enumerationValues(c.name, c.group);
        // An assertion rather than an expectation, because the next lines dereference the pointer.
        ASSERT_TRUE(values) << c.name;
        EXPECT_EQ(values->size(), c.count) << c.name;
        EXPECT_EQ(values->front(), c.first) << c.name;
        EXPECT_EQ(values->back(), c.last) << c.name;
    }
    // PlayerScreen is known to the common schema, as the table shows, but this one does not find
    // it under its own group.
    EXPECT_FALSE(ga->enumerationValues("PlayerScreen", kGA));
}

TEST(VQDLogSchemaTest, LevelsAndGroups) {
    platform::TestEnvironment env;
    auto schema = VQDLogSchema::sharedInstance();
    EXPECT_EQ(schema->levelForEvent("uiEvent", kGA), "info");
    EXPECT_EQ(schema->levelForEvent("sessionInfo", kGA), "info");
    // An event the schema does not know yields no level at all, rather than a default one.
    EXPECT_EQ(schema->levelForEvent("noSuchEvent", kGA), std::nullopt);
    // The logger asks this schema only: the player group is one it does not describe.
    EXPECT_EQ(schema->levelForEvent("playerUIEvent", kCommon), std::nullopt);
    EXPECT_TRUE(schema->includesGroup(kGA));
    EXPECT_FALSE(schema->includesGroup(kCommon));
    auto common = CommonComponentsVQDLogSchema::sharedInstance();
    EXPECT_EQ(common->levelForEvent("trackEnded", kCommon), "info");
    EXPECT_FALSE(common->includesGroup(kGA));
}

TEST(VQDLogSchemaTest, ValidatesParametersAgainstListsAndEnumerations) {
    platform::TestEnvironment env;
    auto schema = VQDLogSchema::sharedInstance();
    struct Case {
        const char* what;
        const char* event;
        Dictionary parameters;
        bool valid;
    };
    // A parameter must be one the event has, and where it has a list its value must equal an entry
    // exactly, letter case included. Absent parameters are not demanded, so an empty dictionary
    // passes for a known event. The text none is a listed item type, while an empty text is not.
    // The parameter uiElement2 fails under uiEvent but passes under uiEvent2, since each event has
    // its own set.
    const Case cases[] = {
        {"listed element and impression", "uiEvent", {{"impression", "tap"}, {"uiElement", "playerPlay"}}, true},
        {"empty impression", "uiEvent", {{"impression", ""}}, false},
        {"letter case differs", "uiEvent", {{"uiElement", "PlayerPlay"}}, false},
        {"item type none", "uiEvent", {{"itemIDType", "none"}}, true},
        {"empty item type", "uiEvent", {{"itemIDType", ""}}, false},
        {"free parameters take anything", "uiEvent", {{"itemID", "42"}, {"adPosition", 3}}, true},
        {"parameter the event lacks", "uiEvent", {{"uiElement2", "userFeedback"}}, false},
        {"empty dictionary", "onExitPage", {}, true},
        {"unknown event", "noSuchEvent", {}, false},
        {"state type listed", "lifeCycle", {{"state", "appState"}, {"stateType", "foreground"}}, true},
        {"state type unlisted", "lifeCycle", {{"stateType", "suspended"}}, false},
        {"a number never equals a listed text", "systemError", {{"displayedToUser", 1}}, false},
        {"chart page through the special rule", "pageFlow", {{"itemIDType", "chart"}}, true},
        {"extra session key", "sessionInfo", {{"apiVersion", "7"}, {"someOtherKey", "x"}}, false},
        {"second element vocabulary", "uiEvent2", {{"uiElement2", "watchVideo"}}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(schema->areLogParametersValidForEvent(c.parameters, c.event, kGA), c.valid) << c.what;
    // The event name is known and there is no parameter to object to, so it is the foreign group
    // that makes this fail.
    EXPECT_FALSE(schema->areLogParametersValidForEvent({}, "uiEvent", kCommon));
    auto common = CommonComponentsVQDLogSchema::sharedInstance();
    EXPECT_TRUE(
        common->areLogParametersValidForEvent({{"playerScreen", "queue"}, {"impression", "waze"}}, "playerUIEvent", kCommon));
    // The value playerPlay is a valid uiElement in the other schema, yet it is refused here: the
    // two vocabularies are separate.
    EXPECT_FALSE(common->areLogParametersValidForEvent({{"playerUIElement", "playerPlay"}}, "playerUIEvent", kCommon));
}

TEST(VQDLogSchemaTest, SpecialValuesAndCodes) {
    platform::TestEnvironment env;
    auto schema = VQDLogSchema::sharedInstance();
    // The rule wants more than the bare word chart, applies to PageName and not to CardName, and
    // turns down a value that is not text.
    EXPECT_TRUE(schema->isSpecialValue("chart_hottest_US", "PageName"));
    EXPECT_FALSE(schema->isSpecialValue("chart", "PageName"));
    EXPECT_FALSE(schema->isSpecialValue("chart_x", "CardName"));
    EXPECT_FALSE(schema->isSpecialValue(Value(7), "PageName"));

    using Codes = std::map<std::string, std::string>;
    // A code has a meaning only together with its event: ga3 is info for systemError but
    // impression for uiEvent. The result holds just the codes asked for, so ga2 is absent here.
    EXPECT_EQ(schema->parametersCorrespondingToCodes({"ga1", "ga3"}, "systemError", kGA),
              (Codes{{"ga1", "errorType"}, {"ga3", "info"}}));
    EXPECT_EQ(schema->parametersCorrespondingToCodes({"ga1", "ga2", "ga3"}, "uiEvent", kGA),
              (Codes{{"ga1", "pageName"}, {"ga2", "uiElement"}, {"ga3", "impression"}}));
    EXPECT_TRUE(schema->parametersCorrespondingToCodes({"ga1"}, "noSuchEvent", kGA).empty());
}
