/*
 * Runs the date helpers against a fixed clock, locale and time zone, so that texts such as "2
 * days" or "Yesterday" can be compared letter for letter. The fixture sets all three before each
 * test; the tests then move the clock or the zone and build their moments with local() and ago().
 * Some helpers count calendar days and others count elapsed seconds, so several cases sit where
 * the two disagree: around midnight, across a daylight saving change and in zones far from GMT.
 * The formatter and server text tests at the end do not depend on the current time.
 */
#include "library/VQFoundation/NSDate+VQD_Duration.h"
#include "library/VQFoundation/NSDate+VQF.h"
#include "library/VQFoundation/NSDateFormatter+VQF.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "library/VQFoundation/VQDLocalCalendarDay.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Bundle.h"
#include "platform/system/Calendar.h"
#include "platform/system/Locale.h"
#include "platform/system/TimeZone.h"

#include <gtest/gtest.h>

#include <thread>

using platform::Date;

namespace {

// Monday 1 July 2024, 12:00 in New York (daylight saving time), English texts.
class DatesTest : public ::testing::Test {
protected:
    // The zone has to be set before the clock, because local() reads its fields in the zone that
    // is current at the call. In the reverse order, noon would be noon in whatever zone was set
    // before.
    void SetUp() override {
        platform::Locale::setCurrent("en_US");
        platform::TimeZone::setLocal("America/New_York");
        setLocalNow(2024, 7, 1, 12, 0, 0);
    }
    Date local(int y, int mo, int d, int h, int mi, int s = 0) const { return platform::Calendar().date({y, mo, d, h, mi, s}); }
    void setLocalNow(int y, int mo, int d, int h, int mi, int s) { env_.clock().setNow(local(y, mo, d, h, mi, s)); }
    // A negative argument gives a moment in the future, which the tables use for their "not yet
    // past" rows.
    Date ago(double seconds) const { return Date::now().addingTimeInterval(-seconds); }

    platform::TestEnvironment env_;
};

// The size check comes first because the sizes are unsigned: with a tail longer than s, the
// subtraction would wrap to a huge position.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

TEST_F(DatesTest, CalendarDayDurationsPickTheTableRow) {
    struct Case {
        int daysBack;
        const char* longText;
        const char* shortText;
    };
    // The rows stand on both sides of each change of unit. Exactly 7 days is a week but 8 is
    // counted in days again, up to 27; 28 to 31 make a month, and 32 falls back to whole weeks (32
    // / 7 = 4). Months start again at 98 and years at 366, with 730 still one year and 731 the
    // first to give two. Today and future days have no text.
    const Case cases[] = {
        {-1, "", ""},
        {0, "", ""},
        {1, "1 day", "1d"},
        {2, "2 days", "2d"},
        {7, "1 week", "1w"},
        {8, "8 days", "8d"},
        {27, "27 days", "27d"},
        {28, "1 month", "1mo"},
        {31, "1 month", "1mo"},
        {32, "4 weeks", "4w"},
        {97, "13 weeks", "13w"},
        {98, "3 months", "3mo"},
        {100, "3 months", "3mo"},
        {365, "11 months", "11mo"},
        {366, "1 year", "1y"},
        {400, "1 year", "1y"},
        {730, "1 year", "1y"},
        {731, "2 years", "2y"},
        {1100, "3 years", "3y"},
    };
    for (const auto& c : cases) {
        // Offsets count forward from today, so the sign is turned: daysBack 2 becomes offset -2,
        // and the -1 row is tomorrow.
        auto day = VQDLocalCalendarDay::dayWithLocalDayOffset(-c.daysBack);
        EXPECT_EQ(day.relativeDurationUntilNowStringShortForm(false), c.longText) << c.daysBack;
        EXPECT_EQ(day.relativeDurationUntilNowStringShortForm(true), c.shortText) << c.daysBack;
    }
}

TEST_F(DatesTest, MomentDurations) {
    struct Case {
        double secondsAgo;
        const char* text;
    };
    // Counts are cut, not rounded: 59.9 gives 59 seconds and 150 seconds, two and a half minutes,
    // gives 2. The last row is 00:06 of the same day, since the clock stands at noon, so it still
    // reads in hours.
    const Case cases[] = {
        {-5, ""},         {0, "just now"},    {1.5, "1 second"}, {2, "2 seconds"},  {59.9, "59 seconds"},
        {61, "1 minute"}, {150, "2 minutes"}, {3600, "1 hour"},  {7300, "2 hours"}, {11.9 * 3600, "11 hours"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(relativeDurationUntilNowStringShortForm(ago(c.secondsAgo), false), c.text) << c.secondsAgo;
    EXPECT_EQ(relativeDurationUntilNowStringShortForm(ago(150), true), "2m");

    // 10.5 hours before 08:00 is the evening before: the calendar-day text.
    setLocalNow(2024, 7, 1, 8, 0, 0);
    // The moment is 21:30 on 30 June. Fewer hours have passed than in the 11.9 hour row above, yet
    // the text changes to days because midnight lies between.
    EXPECT_EQ(relativeDurationUntilNowStringShortForm(ago(10.5 * 3600), false), "1 day");
}

TEST_F(DatesTest, ElapsedTimeTexts) {
    struct Case {
        double secondsAgo;
        const char* text;
    };
    // Zero has no text here, unlike the "just now" of the previous test. Half a second is cut to 0
    // and takes the singular. This text goes by elapsed time: 45 days make one month, 800 days two
    // years.
    const Case cases[] = {
        {0, ""},
        {-3, ""},
        {0.5, "0 second ago"},
        {1, "1 second ago"},
        {59, "59 seconds ago"},
        {61, "1 minute ago"},
        {5 * 3600, "5 hours ago"},
        {2 * 86400, "2 days ago"},
        {45 * 86400, "1 month ago"},
        {400 * 86400, "1 year ago"},
        {800 * 86400, "2 years ago"},
    };
    for (const auto& c : cases) EXPECT_EQ(vqf_timeElapsedSinceNow(ago(c.secondsAgo)), c.text) << c.secondsAgo;
}

TEST_F(DatesTest, DayOfAMomentUsesTheOffsetOfThatMoment) {
    // 15 January 23:30 in New York (GMT-5) while today is in summer time (GMT-4): with today's
    // offset the moment would land on 16 January.
    Date winterEvening = local(2024, 1, 15, 23, 30);
    auto day = VQDLocalCalendarDay::dayWithLocalDate(winterEvening);
    EXPECT_EQ(day.localDayNumber(), 19737); // 2024-01-15
    EXPECT_EQ(day.localizedShortDateString(), "1/15/24");
    // Today is 168 days after 15 January, and 19905 - 19737 is 168. Had the winter moment been
    // moved by the summer offset, the gap would be 167.
    EXPECT_EQ(VQDLocalCalendarDay::dayWithToday().localDaysSince1970(), 19905);
    EXPECT_EQ(VQDLocalCalendarDay::localSecondsElapsedToday(), 12 * 3600);
}

// The zones run from 14 hours ahead of GMT to 11 hours behind. At 00:30 in Kiritimati it is still
// 30 June in GMT, and at 23:30 in Pago Pago it is already 2 July, so a text made from the GMT day
// would be wrong at one end or the other.
TEST_F(DatesTest, ShortDateShowsTheDayInEveryZone) {
    for (const char* zone : {"Asia/Tokyo", "Pacific/Kiritimati", "America/Los_Angeles", "Pacific/Pago_Pago"}) {
        platform::TimeZone::setLocal(zone);
        // Built after the zone change, so 00:30 means half past midnight in the zone under test.
        env_.clock().setNow(platform::Calendar().date({2024, 7, 1, 0, 30, 0}));
        EXPECT_EQ(VQDLocalCalendarDay::dayWithToday().localizedShortDateString(), "7/1/24") << zone;
        env_.clock().setNow(platform::Calendar().date({2024, 7, 1, 23, 30, 0}));
        EXPECT_EQ(VQDLocalCalendarDay::dayWithToday().localizedShortDateString(), "7/1/24") << zone;
    }
}

TEST_F(DatesTest, RelativeDays) {
    struct Case {
        int offset;
        int merge;
        bool mark;
        const char* text;
    };
    // Today is Monday 1 July. Days at least merge days away become "Earlier" or "Later", and this
    // wins over the names: -1 with merge 1 is not "Yesterday". Merge 0 turns the merging off, so a
    // week away shows its date and 3 days ahead its weekday. Without mark, "Last" is left out.
    const Case cases[] = {
        {0, 7, true, "Today"},    {1, 7, true, "Tomorrow"},      {-1, 7, true, "Yesterday"}, {-3, 7, true, "Last Friday"},
        {-3, 7, false, "Friday"}, {3, 0, true, "Next Thursday"}, {-7, 7, true, "Earlier"},   {-30, 7, true, "Earlier"},
        {7, 7, true, "Later"},    {-7, 0, true, "6/24/24"},      {7, 0, true, "7/8/24"},     {-1, 1, true, "Earlier"},
    };
    for (const auto& c : cases) {
        auto day = VQDLocalCalendarDay::dayWithLocalDayOffset(c.offset);
        EXPECT_EQ(day.relativeDayStringMergeDaysFrom(c.merge, c.mark), c.text) << c.offset << " " << c.merge;
    }
    auto day = VQDLocalCalendarDay::dayWithLocalDaysSince1970(0);
    EXPECT_EQ(day.localizedWeekdayString(), "Thursday");
    // The receiver comes first in the subtraction: 0 - 10 = -10.
    EXPECT_EQ(day.daysSinceLocalDay(VQDLocalCalendarDay::dayWithLocalDaysSince1970(10)), -10);
    EXPECT_TRUE(VQDLocalCalendarDay::dayWithLocalDayOffset(1).isTomorrow());
    EXPECT_TRUE(VQDLocalCalendarDay::dayWithLocalDayOffset(-1).isYesterday());
}

TEST_F(DatesTest, HistoryCardAndPrettyDates) {
    auto card = vqf_historyCardDateFormat(local(2024, 7, 1, 9, 5));
    // rfind with position 0 can match at the start alone, so it tests for a prefix. Start and end
    // are checked apart, which leaves open what kind of space stands before "am".
    EXPECT_EQ(card.rfind("@ 9:05", 0), 0u) << card;
    EXPECT_TRUE(endsWith(card, "am")) << card;
    card = vqf_historyCardDateFormat(local(2024, 6, 30, 15, 45));
    EXPECT_EQ(card.rfind("Yesterday @ 3:45", 0), 0u) << card;
    EXPECT_TRUE(endsWith(card, "pm")) << card;
    // Three days back is shown by weekday; the ten days of the next case are too many and give the
    // date.
    EXPECT_EQ(vqf_historyCardDateFormat(local(2024, 6, 28, 15, 45)).rfind("Fri @ 3:45", 0), 0u);
    EXPECT_EQ(vqf_historyCardDateFormat(local(2024, 6, 21, 15, 45)).rfind("6/21/24 @ 3:45", 0), 0u);

    // These two moments are two minutes apart but on different days, so the day decides and not
    // the elapsed time.
    EXPECT_EQ(prettyDate(local(2024, 7, 1, 0, 1), false), "Today");
    EXPECT_EQ(prettyDate(local(2024, 6, 30, 23, 59), true), "Yesterday");
    EXPECT_EQ(prettyDate(local(2024, 6, 21, 10, 0), false), "Friday - June 21, 2024");
}

TEST_F(DatesTest, MidnightNoonAndAges) {
    EXPECT_EQ(dateOfNoonToday(), local(2024, 7, 1, 12, 0));
    EXPECT_EQ(midnightFromDaysAgo(0), local(2024, 7, 1, 0, 0));
    EXPECT_EQ(midnightFromDaysAgo(2), local(2024, 6, 29, 0, 0));

    setLocalNow(2024, 7, 1, 23, 59, 55);
    Date tonight = local(2024, 7, 2, 0, 0);
    // This call fills the remembered value at 23:59:55. Ten seconds later it is 00:00:05 on 2 July
    // and the old answer still stands; at eleven seconds it is worked out anew and gives the
    // midnight that starts 3 July.
    EXPECT_EQ(dateOfMidnightTonight(), tonight);
    env_.clock().advance(10); // remembered for ten seconds, even past midnight
    EXPECT_EQ(dateOfMidnightTonight(), tonight);
    env_.clock().advance(1);
    EXPECT_EQ(dateOfMidnightTonight(), local(2024, 7, 3, 0, 0));

    EXPECT_EQ(ageFromBirthYear("1990"), "34");
    EXPECT_EQ(birthYearFromAge("34"), "1990");
    // Text without a number counts as year 0, so the age is the whole current year, while an empty
    // text has no age at all.
    EXPECT_EQ(ageFromBirthYear("abc"), "2024");
    EXPECT_FALSE(ageFromBirthYear(""));
    EXPECT_EQ(longLongNSNumberMillisecondsSince1970(Date::fromTimeIntervalSince1970(1.2345)), 1234);
    EXPECT_EQ(timeElapsedStringForUnit(Date(), "hour", 1), "1 hour ago");
}

TEST_F(DatesTest, FormattersAreCachedPerThreadAndLocale) {
    // Without an argument the current locale is used, en_US from SetUp, so naming en_US must lead
    // to the same object.
    auto a = vqf_shortDateFormatterWithLocale();
    EXPECT_EQ(a, vqf_shortDateFormatterWithLocale());
    EXPECT_EQ(a, vqf_shortDateFormatterWithLocale(platform::Locale("en_US")));
    EXPECT_NE(a, vqf_shortDateFormatterWithLocale(platform::Locale("fr_FR")));
    EXPECT_EQ(keyForFormatter("kVQFDateFormatterShortDate", std::nullopt), "kVQFDateFormatterShortDate_en_US");

    VQFDateFormatterPtr other;
    // The same locale on another thread gets its own formatter. The join makes sure that other is
    // written before it is compared.
    std::thread([&] { other = vqf_shortDateFormatterWithLocale(platform::Locale("en_US")); }).join();
    EXPECT_NE(a, other);
}

TEST_F(DatesTest, FormatterKinds) {
    // 15:04:09 in New York summer time is 19:04:09 GMT. The POSIX and HTTP formatters write GMT,
    // the others local time, and the play duration keeps just minutes and seconds.
    Date moment = local(2024, 7, 1, 15, 4, 9);
    EXPECT_EQ(vqf_ISO8601DateFormatterWithLocale()->stringFromDate(moment), "2024-07-01");
    EXPECT_EQ(vqf_shortMMMdDateFormatterWithLocale()->stringFromDate(moment), "Jul 1");
    EXPECT_EQ(vqf_MMMMyyyyDateFormatterWithLocale()->stringFromDate(moment), "July 2024");
    EXPECT_EQ(vqf_shortMMMyyyyDateFormatterWithLocale()->stringFromDate(moment), "Jul 2024");
    EXPECT_EQ(vqf_shortEEEDateFormatterWithLocale()->stringFromDate(moment), "Mon");
    EXPECT_EQ(vqf_shortEEEEDateFormatterWithLocale()->stringFromDate(moment), "Monday");
    EXPECT_EQ(vqf_longMMMMdDateFormatterWithLocale()->stringFromDate(moment), "July 1");
    EXPECT_EQ(vqf_playDurationDateFormatterWithLocale()->stringFromDate(moment), "04:09");
    EXPECT_EQ(vqf_enUSPOSIXFormatter()->stringFromDate(moment), "2024-07-01T19:04:09Z");
    EXPECT_EQ(vqf_httpDateFormatter()->stringFromDate(moment), "Mon, 01 Jul 2024 19:04:09 GMT");
    auto expires = vqf_httpDateFormatter()->dateFromString("Sun, 06 Nov 1994 08:49:37 GMT");
    // Stops the test here when parsing fails, since the next line dereferences the result.
    ASSERT_TRUE(expires);
    EXPECT_EQ(expires->timeIntervalSince1970(), 784111777);
}

TEST_F(DatesTest, ServerDateTexts) {
    struct Case {
        const char* in;
        std::optional<std::string> medium;
        std::optional<std::string> longForm;
    };
    // Outer spaces are dropped and a space separates parts as a hyphen does. A missing day counts
    // as the first in the medium form. Day 00 rolls back to 30 April there, while the long form
    // leaves the day out. A year alone or four parts come back unchanged.
    const Case cases[] = {
        {"2004-05-06", "May 6, 2004", "May 6, 2004"},        {" 2004 05 ", "May 1, 2004", "May 2004"},
        {"2004-05-00", "Apr 30, 2004", "May 2004"},          {"2004", "2004", "2004"},
        {"2004-05-06-07", "2004-05-06-07", "2004-05-06-07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringByMediumFormattingDateString_vqf(c.in), c.medium) << c.in;
        EXPECT_EQ(stringByLongFormattingDateString_vqf(c.in), c.longForm) << c.in;
    }
    // The year may stand at the start or the end of the text; with none found the result is empty.
    EXPECT_EQ(yearStringFromDateString("2004-05-06"), "2004");
    EXPECT_EQ(yearStringFromDateString("1999 Remaster"), "1999");
    EXPECT_EQ(yearStringFromDateString("May 6, 2004"), "2004");
    EXPECT_EQ(yearStringFromDateString("someday"), "");
    EXPECT_EQ(yearStringFromDateString(""), "");
}
