/*
 * Checks the two halves of the lifetime value manager: a price list parsed from XML elements and a
 * running revenue total. Lookups match type, identifier and action against the list, which is also
 * written to the user defaults so that a new instance can answer from it. Increments change the
 * stored total and are passed on to the analytics profile.
 */
#include "Classes/analytics/LifeTimeValueManager.h"
#include "Classes/net/VQDDataElement.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/InAppAnalyticsService.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

using LTV = LifeTimeValueManager;
using LTVType = LTV::LTVType;
using LTVAction = LTV::LTVAction;

namespace {

// An "ltvs" element with one child per attribute set.
std::shared_ptr<VQDDataElement> ltvs(const std::vector<platform::Dictionary>& children) {
    auto element = VQDDataElement::dataElementWithName("ltvs");
    for (const auto& attributes : children) element->addElement(VQDDataElement::dataElementWithName("e", attributes));
    return element;
}

// Builds one price: t is the type, st the identifier, a the action and v the value, all as text.
// entry("ad", "dfpsdk", "d", "3") is what makes the lookup of ad, dfpsdk and d return 3.
platform::Dictionary entry(std::string t, std::string st, std::string a, std::string v) {
    return {{"t", platform::Value(t)}, {"st", platform::Value(st)}, {"a", platform::Value(a)}, {"v", platform::Value(v)}};
}

} // namespace

TEST(LifeTimeValueManagerTest, LookupsFollowThePriceList) {
    platform::TestEnvironment env;
    auto manager = LTV::sharedInstance();
    ASSERT_TRUE(manager->parseLTVElement(*ltvs({
        entry("ad", "dfpsdk", "d", "3"),
        entry("store", "iTunes", "t", "10"),
        entry("store", "iTunes", "t", "99"), // a later match loses
        entry("pr", "row1", "T", "4"),       // action codes compare exactly
        entry("pr", "row1", "t", "12.5"),    // malformed values are skipped for a later entry
        entry("pr", "row1", "t", " 5"),
        entry("pr", "row1", "t", "99999999999999999999"),
        entry("pr", "row1", "t", "-6"),
        entry("premium", "ios", "i", "+2"),
        entry("unknown", "x", "t", "1"),
    })));
    struct Case {
        LTVType type;
        const char* identifier;
        LTVAction action;
        std::int64_t value;
    };
    // Identifiers match whatever their case, so "DFPSDK" finds "dfpsdk". For row1 the "T" entry
    // does not match, then "12.5", " 5" and the twenty-digit number are passed over, which leaves
    // -6. A leading plus sign is accepted, and a lookup without a match returns 0.
    for (const Case& c : std::vector<Case>{
             {LTVType::ad, "dfpsdk", LTVAction::d, 3},
             {LTVType::ad, "DFPSDK", LTVAction::d, 3},
             {LTVType::ad, "dfpsdk", LTVAction::t, 0},
             {LTVType::store, "itunes", LTVAction::t, 10},
             {LTVType::pr, "row1", LTVAction::t, -6},
             {LTVType::premium, "ios", LTVAction::i, 2},
             {LTVType::premium, "android", LTVAction::i, 0},
         })
        EXPECT_EQ(manager->LTValue(c.type, c.identifier, c.action), c.value) << c.identifier;

    // After a restart the stored list answers; an element with nothing usable empties it.
    LTV::resetForTesting();
    EXPECT_EQ(LTV::sharedInstance()->LTValue(LTVType::store, "itunes", LTVAction::t), 10);
    auto noType = VQDDataElement::dataElementWithName("e", platform::Dictionary{{"st", platform::Value("x")}});
    auto element = VQDDataElement::dataElementWithName("ltvs");
    element->addElement(noType);
    element->addElement(VQDDataElement::dataElementWithName("bare"));
    // One child lacks a type and the other has no attributes, yet the parse still succeeds and
    // replaces the old list.
    EXPECT_TRUE(LTV::sharedInstance()->parseLTVElement(*element));
    EXPECT_EQ(LTV::sharedInstance()->LTValue(LTVType::store, "itunes", LTVAction::t), 0);
    auto stored = platform::UserDefaults::standardUserDefaults().objectForKey(LTV::kConfigDefaultsKey);
    // The emptied list is stored as an empty dictionary; the key is not removed.
    EXPECT_TRUE(stored.isDictionary());
    EXPECT_EQ(stored.count(), 0u);
}

TEST(LifeTimeValueManagerTest, IncrementsAddUpSaturateAndReachTheProfile) {
    platform::TestEnvironment env;
    auto manager = LTV::sharedInstance();
    EXPECT_EQ(manager->currentLTValue(), 0);
    // Adding zero still writes the total and still reports to the profile, which is why three
    // calls are expected after 0, 3 and -1.
    manager->LTValueIncrementBy(0);
    EXPECT_FALSE(platform::UserDefaults::standardUserDefaults().objectForKey(LTV::kRevenueDefaultsKey).isNull());
    manager->LTValueIncrementBy(3);
    manager->LTValueIncrementBy(-1);
    EXPECT_EQ(manager->currentLTValue(), 2);
    auto calls = platform::InAppAnalyticsService::shared()->calls("incrementValueBy");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].arguments, (std::vector<platform::Value>{0, "User Revenue"}));

    // The total is 2 here, so adding the maximum would overflow and must stop at the limit. Adding
    // the minimum then gives -1, and adding it again would fall below the range and stops at the
    // lower limit.
    manager->LTValueIncrementBy(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(manager->currentLTValue(), std::numeric_limits<std::int64_t>::max());
    manager->LTValueIncrementBy(std::numeric_limits<std::int64_t>::min());
    manager->LTValueIncrementBy(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(manager->currentLTValue(), std::numeric_limits<std::int64_t>::min());
}

TEST(LifeTimeValueManagerTest, ConcurrentIncrementsLoseNothing) {
    platform::TestEnvironment env;
    auto manager = LTV::sharedInstance();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([manager] {
            // Four threads with 50 increments give 200. A read and write that are not one step
            // would lose some of them.
            for (int i = 0; i < 50; ++i) manager->LTValueIncrementBy(1);
        });
    // All threads must have finished before the total is read.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(manager->currentLTValue(), 200);
}
