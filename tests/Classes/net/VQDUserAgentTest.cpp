/*
 * Sets the device, locale, language and time zone to fixed values, hands facts to the shared user
 * agent object and reads the string it builds back token by token. The tests follow a fact along
 * its ways into that string: from the caller's dictionaries, from the device or the defaults, or
 * from an override laid on top. They also show which changes reach a string that was built before.
 * Some results live outside the object, in the user defaults and the crash reporter's values, and
 * are checked there.
 */
#include "Classes/net/VQDUserAgent.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/CrashReporter.h"
#include "platform/system/Device.h"
#include "platform/system/Locale.h"
#include "platform/system/PreferredLanguages.h"
#include "platform/system/TimeZone.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

using namespace platform;

namespace {

// Splits at white space, so doubled spaces go unnoticed here and the order test looks for them
// itself. A token without '=' is kept whole, because find() then gives npos.
std::vector<std::string> tokenNames(const std::string& agent) {
    std::vector<std::string> names;
    std::istringstream in(agent);
    std::string token;
    while (in >> token) names.push_back(token.substr(0, token.find('=')));
    return names;
}

// The first group ties the name to the start of the string or a space, so a name such as ID would
// not match inside "VID=". The value is the second group. The pattern also wants a space after the
// value: a last token that lacks its closing space reads as absent.
std::string tokenValue(const std::string& agent, const std::string& name) {
    std::smatch match;
    if (std::regex_search(agent, match, std::regex("(^| )" + name + "=([^ ]*) "))) return match[2];
    return "<absent>";
}

class VQDUserAgentTest : public ::testing::Test {
protected:
    // env is a member, so it is already constructed when this body sets the device and locale
    // values.
    VQDUserAgentTest() {
        Device::setIdentifierForVendor("11111111-2222-3333-4444-555555555555");
        Device::setAdvertisingIdentifier("AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");
        Device::setSystemVersion("16.4");
        Locale::setCurrent("fr_CA");
        PreferredLanguages::setList({"fr-CA"});
        TimeZone::setLocal("Asia/Kolkata");
    }
    // Looks the shared object up at each use, so that no test carries a reference across
    // resetForTesting().
    VQDUserAgent& agent() { return VQDUserAgent::sharedVQDUserAgent(); }

    TestEnvironment env;
};

TEST_F(VQDUserAgentTest, TokensComeInTheirOrderEachFollowedByOneSpace) {
    // Numbers and strings both end up as plain text: Value(42) gives "AppNumber=42". The "Unknown"
    // key has no token, and the expected list below has no place for it.
    Dictionary app{{kVQDUserAgentAppNumberKey, Value(42)},   {kVQDUserAgentAppVersionKey, Value("7.1")},
                   {kVQDUserAgentAPIVersionKey, Value("3")}, {kVQDUserAgentAppBuildKey, Value("b99")},
                   {kVQDUserAgentMapKey, Value("1")},        {"Unknown", Value("x")}};
    agent().setApplicationUserAgentInfo(app);
    agent().setLocationUserAgentInfo(Dictionary{{kVQDUserAgentLatitudeKey, Value(48.5)},
                                                {kVQDUserAgentLongitudeKey, Value(2.25)},
                                                {kVQDUserAgentTimestampKey, Value(1700000000)},
                                                {kVQDUserAgentHorizontalAccuracyKey, Value(10)}});
    agent().setLocationEnabled(true);
    std::string ua = agent().userAgentString();
    EXPECT_EQ(tokenNames(ua),
              (std::vector<std::string>{"AppNumber", "AppVersion", "APIVersion", "MFR",  "BUILD",    "VID",      "VUID",    "IFA",
                                        "ADOPTOUT",  "COUNTRY",    "ITUNES",     "LANG", "DEV",      "FIRMWARE", "MAPS",    "TZ",
                                        "LAT",       "LON",        "GPSTSL",     "HACC", "deviceId", "iid",      "advertId"}));
    EXPECT_EQ(ua.back(), ' ');
    // Together with the check of the last character this proves one space after each token, the
    // last one included.
    EXPECT_EQ(ua.find("  "), std::string::npos);
    // rfind() from position 0 can only match at the very start, so this is a test for a prefix.
    EXPECT_EQ(ua.rfind("AppNumber=42 AppVersion=7.1 APIVersion=3 MFR=apple BUILD=b99 VID=", 0), 0u);
    EXPECT_EQ(tokenValue(ua, "VUID"), "11111111-2222-3333-4444-555555555555");
    EXPECT_EQ(tokenValue(ua, "deviceId"), "11111111-2222-3333-4444-555555555555");
    EXPECT_EQ(tokenValue(ua, "IFA"), "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");
    EXPECT_EQ(tokenValue(ua, "ADOPTOUT"), "0");
    EXPECT_EQ(tokenValue(ua, "COUNTRY"), "CA");
    EXPECT_EQ(tokenValue(ua, "ITUNES"), "CA");
    EXPECT_EQ(tokenValue(ua, "LANG"), "fr-CA");
    EXPECT_EQ(tokenValue(ua, "FIRMWARE"), "16.4");
    EXPECT_EQ(tokenValue(ua, "TZ"), "+05:30");
    EXPECT_EQ(tokenValue(ua, "LAT"), "48.5");
    EXPECT_EQ(tokenValue(ua, "MAPS"), "1");
    auto crash = CrashReporter::customValues();
    EXPECT_EQ(crash["BUILD"], "b99");
    EXPECT_EQ(crash["COUNTRY"], "CA");
    // DEV is part of the string but is not passed on to the crash reporter, unlike BUILD and
    // COUNTRY.
    EXPECT_EQ(crash.count("DEV"), 0u);
}

TEST_F(VQDUserAgentTest, ApplicationUIDIsThirtyTwoLowerHexDigitsKeptInDefaults) {
    std::string uid = tokenValue(agent().userAgentString(), "VID");
    EXPECT_TRUE(std::regex_match(uid, std::regex("[0-9a-f]{32}"))) << uid;
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("generateApplicationUID"), uid);
    EXPECT_EQ(tokenValue(agent().userAgentString(), "iid"), uid);
    // The UID must survive the reset: the copy in the defaults makes the next string carry the
    // same VID instead of a new one.
    VQDUserAgent::resetForTesting();
    EXPECT_EQ(tokenValue(agent().userAgentString(), "VID"), uid);
}

TEST_F(VQDUserAgentTest, WithoutApplicationFactsTheStringStartsWithTheMakerThenTheUID) {
    std::string ua = agent().userAgentString();
    EXPECT_EQ(ua.rfind("MFR=apple VID=", 0), 0u) << ua;
}

TEST_F(VQDUserAgentTest, TimeZoneTokenFollowsTheZone) {
    env.clock().setNow(Date::fromTimeIntervalSince1970(1705276800)); // January: no daylight saving
    struct Case {
        const char* zone;
        const char* token;
    };
    // The negative zone shows that the sign belongs to the whole offset: -12600 seconds is -3
    // hours and -1800 seconds, which must come out as "-03:30" with no second sign. Zero is
    // written with a plus.
    for (auto c : {Case{"America/St_Johns", "-03:30"}, Case{"GMT", "+00:00"}, Case{"Asia/Kathmandu", "+05:45"}}) {
        TimeZone::setLocal(c.zone); // the change notification drops the cached string
        EXPECT_EQ(tokenValue(agent().userAgentString(), "TZ"), c.token) << c.zone;
    }
    // No invalidate() is called here, so the setter itself has to make the next string lose the
    // token.
    agent().setIncludeZone(false);
    EXPECT_EQ(tokenValue(agent().userAgentString(), "TZ"), "<absent>");
}

TEST_F(VQDUserAgentTest, StoreCountryComesFromOverrideDefaultOrLocale) {
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(Value("jp"), "itms_store_override");
    agent().invalidate();
    EXPECT_EQ(tokenValue(agent().userAgentString(), "ITUNES"), "jp");
    // "default" is not a country but a marker: the token falls back to the country of the locale,
    // fr_CA, and so to CA. Other text is used as it stands, as "jp" above.
    defaults.setObject(Value("default"), "itms_store_override");
    agent().invalidate();
    EXPECT_EQ(tokenValue(agent().userAgentString(), "ITUNES"), "CA");
    agent().overrideDeviceInformationForKey(kVQDUserAgentITunesKey, Value("de"));
    EXPECT_EQ(tokenValue(agent().userAgentString(), "ITUNES"), "de");
    EXPECT_EQ(agent().currentDeviceInformationForKey(kVQDUserAgentITunesKey).string(), "de");
    // An override is kept apart from the object's own facts: the current value shows it, the raw
    // one stays null.
    EXPECT_TRUE(agent().rawDeviceInformationForKey(kVQDUserAgentITunesKey).isNull());
    Locale::setCurrent("de_AT"); // country follows at once, the store override still wins
    std::string ua = agent().userAgentString();
    EXPECT_EQ(tokenValue(ua, "COUNTRY"), "AT");
    EXPECT_EQ(tokenValue(ua, "ITUNES"), "de");
}

TEST_F(VQDUserAgentTest, AdvertisingIdentifierAbsentOrOptedOut) {
    // Opting out and having no identifier are two cases. Opted out, the IFA token stays with a
    // zero identifier and ADOPTOUT turns to 1; without an identifier, IFA and advertId both
    // disappear. Each change is made before a reset, so the string is built afresh from it.
    Device::setAdvertisingTrackingEnabled(false);
    VQDUserAgent::resetForTesting();
    std::string ua = agent().userAgentString();
    EXPECT_EQ(tokenValue(ua, "IFA"), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(tokenValue(ua, "ADOPTOUT"), "1");

    Device::setAdvertisingIdentifier(std::nullopt);
    VQDUserAgent::resetForTesting();
    ua = agent().userAgentString();
    EXPECT_EQ(tokenValue(ua, "IFA"), "<absent>");
    EXPECT_EQ(tokenValue(ua, "advertId"), "<absent>");
}

TEST_F(VQDUserAgentTest, LocationTokensOnlyWhileEnabled) {
    // Facts given while location is off are kept, not dropped: switching it on later brings out
    // the same LAT without a second call.
    agent().setLocationUserAgentInfo(Dictionary{{kVQDUserAgentLatitudeKey, Value("1.5")}});
    EXPECT_EQ(tokenValue(agent().userAgentString(), "LAT"), "<absent>");
    agent().setLocationEnabled(true);
    EXPECT_EQ(tokenValue(agent().userAgentString(), "LAT"), "1.5");
}

TEST_F(VQDUserAgentTest, TimeTokenIsAddedPerCallAndNeverCached) {
    agent().setIncludeTime(true);
    std::string first = agent().userAgentString();
    env.advance(3);
    std::string second = agent().userAgentString();
    // The clock moved by 3 and the token grows by 3, so TIME counts whole seconds. A missing token
    // would make stoull() throw on "<absent>".
    auto t1 = std::stoull(tokenValue(first, "TIME"));
    auto t2 = std::stoull(tokenValue(second, "TIME"));
    EXPECT_EQ(t2 - t1, 3u);
    EXPECT_EQ(first.substr(0, first.find("TIME=")), second.substr(0, second.find("TIME=")));
    agent().overrideDeviceInformationForKey(kVQDUserAgentTimeKey, Value("123"));
    EXPECT_EQ(tokenValue(agent().userAgentString(), "TIME"), "123");
    // The switch is stronger than the override: "123" is still set, yet the token goes away.
    agent().setIncludeTime(false);
    EXPECT_EQ(tokenValue(agent().userAgentString(), "TIME"), "<absent>");
}

TEST_F(VQDUserAgentTest, ParametersLayOverridesOverMergedFacts) {
    agent().setApplicationUserAgentInfo(Dictionary{{kVQDUserAgentAppVersionKey, Value("1.0")}});
    agent().overrideDeviceInformationForKey(kVQDUserAgentAppVersionKey, Value("2.0"));
    auto params = agent().parameters();
    EXPECT_EQ(params[kVQDUserAgentAppVersionKey].string(), "2.0");
    // values() gives the merged facts without overrides, parameters() the same facts with them on
    // top. That is why the null Value below can take the override away and "1.0" comes back.
    EXPECT_EQ(agent().values()[kVQDUserAgentAppVersionKey].string(), "1.0");
    agent().overrideDeviceInformationForKey(kVQDUserAgentAppVersionKey, Value());
    EXPECT_EQ(tokenValue(agent().userAgentString(), "AppVersion"), "1.0");
}

} // namespace
