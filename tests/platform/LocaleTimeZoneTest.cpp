/*
 * Checks how locale identifiers are normalised and split, how a zone's offset depends on the
 * moment asked about, and how a calendar turns moments into date fields and back. Moments are
 * seconds since 1970 in UTC, so each expected local time is that moment plus the zone's offset.
 * The current locale and the local zone outlive a single test, so a test that sets one resets it
 * before it ends.
 */
#include "platform/system/Calendar.h"
#include "platform/system/Locale.h"
#include "platform/system/TimeZone.h"

#include <gtest/gtest.h>

using platform::Calendar;
using platform::Date;
using platform::Locale;
using platform::TimeZone;

TEST(Locale, CanonicalisesIdentifiersAndSplitsThem) {
    struct Case {
        const char* input;
        const char* identifier;
        const char* language;
        const char* country;
    };
    // The encoding suffix is dropped, and a third part stays in the identifier without leaking
    // into the country.
    const Case cases[] = {
        {"en-us", "en_US", "en", "US"},
        {"fr_CA.UTF-8", "fr_CA", "fr", "CA"},
        {"de", "de", "de", ""},
        {"en_US_POSIX", "en_US_POSIX", "en", "US"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Locale locale(c.input);
        EXPECT_EQ(locale.identifier(), c.identifier);
        EXPECT_EQ(locale.languageCode(), c.language);
        EXPECT_EQ(locale.countryCode(), c.country);
    }
    Locale::setCurrent("ja_JP");
    EXPECT_EQ(Locale::current().identifier(), "ja_JP");
    Locale::resetForTesting();
}

TEST(TimeZone, OffsetIsTheOneInForceAtTheMoment) {
    TimeZone newYork("America/New_York");
    Date winter = Date::fromTimeIntervalSince1970(1704067200); // 2024-01-01 00:00 UTC
    Date summer = Date::fromTimeIntervalSince1970(1719792000); // 2024-07-01 00:00 UTC
    EXPECT_EQ(newYork.secondsFromGMT(winter), -5 * 3600);
    EXPECT_EQ(newYork.secondsFromGMT(summer), -4 * 3600);
    // Kolkata is 5:30 ahead, so an offset need not be a whole number of hours.
    EXPECT_EQ(TimeZone("Asia/Kolkata").secondsFromGMT(summer), 5 * 3600 + 1800);
    EXPECT_EQ(TimeZone::gmt().secondsFromGMT(summer), 0);

    TimeZone::setLocal("Europe/Paris");
    EXPECT_EQ(TimeZone::local().secondsFromGMT(summer), 2 * 3600);
    TimeZone::resetForTesting();
}

TEST(Calendar, SplitsAndBuildsMomentsInItsZoneWithRollOver) {
    Calendar paris(TimeZone("Europe/Paris"));
    Date moment = Date::fromTimeIntervalSince1970(1719792000); // 02:00 in Paris
    auto c = paris.components(moment);
    EXPECT_EQ(c.year, 2024);
    EXPECT_EQ(c.month, 7);
    EXPECT_EQ(c.day, 1);
    EXPECT_EQ(c.hour, 2);
    EXPECT_EQ(paris.date(c), moment);

    c.hour = 24; // the coming midnight
    c.minute = c.second = 0;
    // Hour 24 of 1 July in Paris is 00:00 on 2 July, which is 22:00 UTC on 1 July.
    EXPECT_EQ(paris.date(c), Date::fromTimeIntervalSince1970(1719792000 + 22 * 3600));
    // The day is cut by the zone: midnight in Paris is still 22:00 on 30 June in UTC.
    EXPECT_EQ(paris.startOfDay(moment), Date::fromTimeIntervalSince1970(1719792000 - 2 * 3600));
    // Day 0 is the last day of the month before.
    EXPECT_EQ(paris.components(paris.date({2024, 3, 0})).day, 29);
}

TEST(Locale, TheMeasurementSystemComesFromTheLocaleData) {
    // en_US and en_GB differ while en_US and es_US agree, so the country decides and not the
    // language.
    const std::vector<std::pair<std::string, bool>> cases = {{"en_US", false}, {"es_US", false}, {"en_GB", true},
                                                             {"fr_FR", true},  {"de_DE", true},  {"ja_JP", true}};
    for (const auto& [identifier, metric] : cases)
        EXPECT_EQ(platform::Locale(identifier).usesMetricSystem(), metric) << identifier;
}
