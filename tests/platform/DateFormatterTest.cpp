/*
 * Formats one fixed moment and parses dates back, with locale and pattern set explicitly. Style,
 * pattern and template each replace the one set before, and the text is worked out anew at each
 * call, so one formatter can be reconfigured between checks. The local time zone is shared by the
 * process, so the test that changes it also resets it.
 */
#include "platform/system/DateFormatter.h"

#include <gtest/gtest.h>

using platform::Date;
using platform::DateFormatter;
using platform::Locale;
using platform::TimeZone;

namespace {

const Date kMoment = Date::fromTimeIntervalSince1970(1719848700); // 2024-07-01 15:45 UTC

} // namespace

TEST(DateFormatter, WritesStylesPatternsAndTemplatesForTheLocale) {
    DateFormatter f;
    f.setTimeZone(TimeZone::gmt());
    f.setLocale(Locale("en_US"));
    f.setDateStyle(DateFormatter::Style::Short);
    EXPECT_EQ(f.stringFromDate(kMoment), "7/1/24");
    // The style stays Short; only the locale changes, and with it the order of day and month.
    f.setLocale(Locale("fr_FR"));
    EXPECT_EQ(f.stringFromDate(kMoment), "01/07/2024");
    f.setLocale(Locale("en_US"));
    f.setDateStyle(DateFormatter::Style::Long);
    EXPECT_EQ(f.stringFromDate(kMoment), "July 1, 2024");
    f.setDateFormat("yyyy-MM-dd HH:mm");
    EXPECT_EQ(f.stringFromDate(kMoment), "2024-07-01 15:45");
    // A template names the fields wanted, and the locale decides their order and punctuation:
    // English gives "MMM d", German "d. MMM".
    f.setLocalizedDateFormatFromTemplate("MMMd");
    EXPECT_EQ(f.dateFormat(), "MMM d");
    EXPECT_EQ(f.stringFromDate(kMoment), "Jul 1");
    EXPECT_EQ(DateFormatter::dateFormatFromTemplate("MMMd", Locale("de_DE")), "d. MMM");
    EXPECT_EQ(f.standaloneWeekdaySymbols().front(), "Sunday");
}

TEST(DateFormatter, FollowsTheLocalTimeZoneUnlessGivenOne) {
    DateFormatter f;
    f.setLocale(Locale("en_US"));
    f.setDateFormat("HH:mm");
    TimeZone::setLocal("Asia/Tokyo");
    // Tokyo is nine hours ahead, so 15:45 UTC is 00:45 on the next day; Los Angeles in July is
    // seven hours behind, giving 08:45.
    EXPECT_EQ(f.stringFromDate(kMoment), "00:45");
    TimeZone::setLocal("America/Los_Angeles");
    EXPECT_EQ(f.stringFromDate(kMoment), "08:45");
    // A zone set on the formatter wins over the local one, which is still Los Angeles here.
    f.setTimeZone(TimeZone::gmt());
    EXPECT_EQ(f.stringFromDate(kMoment), "15:45");
    TimeZone::resetForTesting();
}

TEST(DateFormatter, ParsesWholeTextsOnly) {
    DateFormatter f;
    f.setLocale(Locale("en_US"));
    f.setDateFormat("EEE, dd MMM yyyy HH:mm:ss zzz");
    auto date = f.dateFromString("Sun, 06 Nov 1994 08:49:37 GMT");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->timeIntervalSince1970(), 784111777);
    // The front part would parse by itself; the leftover text makes the whole fail.
    EXPECT_FALSE(f.dateFromString("Sun, 06 Nov 1994 08:49:37 GMT trailing"));
    EXPECT_FALSE(f.dateFromString("yesterday"));
    EXPECT_FALSE(f.dateFromString(""));
}
