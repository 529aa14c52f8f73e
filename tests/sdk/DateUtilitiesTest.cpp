#include "VQQuillo/VQDateManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Calendar.h"

#include <gtest/gtest.h>

#include <thread>

using platform::Date;
using platform::TestEnvironment;

namespace {

struct Dates : ::testing::Test {
    TestEnvironment env;
    void SetUp() override {
        platform::Locale::setCurrent("en_US");
        platform::TimeZone::setLocal("Europe/Paris");
    }
    int currentYear() const { return platform::Calendar().components(Date::now()).year; }
    VQLocalizedDate day(int year, int month, int d) const {
        return {platform::Calendar().date({year, month, d, 12, 0, 0}), platform::TimeZone::local()};
    }
};

} // namespace

TEST_F(Dates, ServerBirthDates) {
    auto manager = VQDateManager::instance();
    struct Case {
        const char* in;
        std::optional<std::string> out;
    };
    for (const Case& c : {Case{"1985", "1985"}, Case{"1985-03-04", "Mar 4, 1985"}, Case{"1985 03 04", "Mar 4, 1985"},
                          Case{"1985-03-04T10:00:00Z", std::nullopt}, Case{"March 1985", "March 1985"},
                          Case{"19-85-xx", std::nullopt}, Case{"198", "198"}}) {
        EXPECT_EQ(manager->formatServerBirthDateString(c.in), c.out) << c.in;
    }
}

TEST_F(Dates, Ranges) {
    auto manager = VQDateManager::instance();
    const int y = currentYear();
    const std::string last = std::to_string(y - 1);
    struct Case {
        VQLocalizedDate from, to;
        unsigned long type;
        std::string out;
    };
    const std::vector<Case> cases = {
        {day(y, 3, 4), day(y, 3, 9), 0, "March 4-9"},
        {day(y - 1, 3, 4), day(y - 1, 3, 9), 0, "March 4-9, " + last},
        {day(y, 3, 30), day(y, 4, 2), 0, "March 30 - April 2"},
        {day(y, 3, 4), day(y, 3, 4), 0, "March 4"},
        {day(2018, 3, 30), day(2018, 4, 2), 1, "Fri, Mar 30 - Mon, Apr 2, 2018"},
        {day(2017, 12, 30), day(2018, 1, 2), 1, "Sat, Dec 30, 2017 - Tue, Jan 2, 2018"},
        {day(y, 3, 4), day(y, 3, 9), 2, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager->formatRangeFromLocalizedDate(c.from, c.to, c.type), c.out);
    }
}

TEST_F(Dates, FormattersPerTypeAndThread) {
    auto manager = VQDateManager::instance();
    EXPECT_NE(manager->dateFormatterForType(0), manager->dateFormatterForType(0));
    EXPECT_NE(manager->dateFormatterForType(2), manager->dateFormatterForType(2));
    auto here = manager->dateFormatterForType(11);
    EXPECT_EQ(here, manager->dateFormatterForType(11));
    VQDateFormatter::Ptr there;
    std::thread([&] { there = manager->dateFormatterForType(11); }).join();
    EXPECT_NE(here, there);

    auto parsed = manager->dateFromString("2018-03-04 09:05:01", 11);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->timeIntervalSince1970(), 1520154301.0);
    EXPECT_EQ(VQDateFormatter::vqf_localizedHourFormatter()->dateFormat(), VQDateManager::is24HourClock() ? "HH:00" : "h a");
    EXPECT_FALSE(VQDateManager::is24HourClock()); // en_US
}

TEST_F(Dates, ComponentsAndArithmetic) {
    auto manager = VQDateManager::instance();
    Date date = manager->dateFromDateComponents({2018, 3, 4, 9, 5, 1});
    auto c = manager->dateComponentsFromDate(date);
    EXPECT_EQ(c.year, 2018);
    EXPECT_EQ(c.day, 4);
    EXPECT_EQ(c.weekday, 1); // a Sunday
    auto later = manager->dateComponentsFromDate(manager->dateByAddingDateComponents({0, 0, 28}, date));
    EXPECT_EQ(later.month, 4);
    EXPECT_EQ(later.day, 1);
    EXPECT_EQ(later.weekday, 1);
    VQLocalizedDate utc{date, platform::TimeZone("UTC")};
    EXPECT_EQ(manager->formatLocalizedDate(utc, 4), "08:05");
    EXPECT_EQ(manager->formatDate(date, 4), "09:05"); // the zone is set back afterwards
}
