#include "library/VQFoundation/VQDLocalCalendarDay.h"

#include "library/VQFoundation/VQFLocalizedFormat.h"
#include "platform/system/TimeZone.h"

#include <cmath>

using platform::Date;

std::int64_t VQDLocalCalendarDay::dayNumberOfDate(Date date) {
    // The offset of that moment, not of today: across a daylight-saving change the two differ.
    double local = date.timeIntervalSince1970() + platform::TimeZone::local().secondsFromGMT(date);
    return static_cast<std::int64_t>(std::floor(local / 86400.0));
}

VQDLocalCalendarDay::VQDLocalCalendarDay() : localDayNumber_(dayNumberOfDate(Date::now())) {}

VQDLocalCalendarDay VQDLocalCalendarDay::initWithLocalDate(Date date) { return initPrivateWithLocalDate(date, 0); }

VQDLocalCalendarDay VQDLocalCalendarDay::initWithLocalDayOffset(std::int64_t offset) {
    return initPrivateWithLocalDate(Date::now(), offset);
}

VQDLocalCalendarDay VQDLocalCalendarDay::initWithLocalDaysSince1970(std::int64_t dayNumber) {
    return VQDLocalCalendarDay(dayNumber);
}

VQDLocalCalendarDay VQDLocalCalendarDay::initPrivateWithLocalDate(Date date, std::int64_t offset) {
    return VQDLocalCalendarDay(offset + dayNumberOfDate(date));
}

std::int64_t VQDLocalCalendarDay::daysSinceLocalToday() const { return localDayNumber_ - dayNumberOfDate(Date::now()); }

std::int64_t VQDLocalCalendarDay::daysSinceLocalDay(const VQDLocalCalendarDay& other) const {
    return localDayNumber_ - other.localDayNumber_;
}

std::string VQDLocalCalendarDay::localizedWeekdayString() const {
    auto names = dateFormatter().standaloneWeekdaySymbols();
    std::int64_t index = ((localDayNumber_ + 4) % 7 + 7) % 7; // day 0 was a Thursday
    return index < std::int64_t(names.size()) ? names[index] : std::string();
}

std::string VQDLocalCalendarDay::localizedShortDateString() const {
    return dateFormatter().stringFromDate(Date::fromTimeIntervalSince1970(double(localDayNumber_) * 86400.0));
}

platform::DateFormatter& VQDLocalCalendarDay::dateFormatter() const {
    if (!dateFormatter_) {
        dateFormatter_ = std::make_shared<platform::DateFormatter>();
        dateFormatter_->setDateStyle(platform::DateFormatter::Style::Short);
        dateFormatter_->setTimeZone(platform::TimeZone::gmt());
    }
    return *dateFormatter_;
}

std::string VQDLocalCalendarDay::relativeDayStringMergeDaysFrom(std::int64_t mergeDays, bool markPastAndFuture) const {
    std::int64_t d = daysSinceLocalToday();
    if (d == 0) return VQFLocalizedFormat::text("relativeDayTodayStringKey");
    if (mergeDays != 0 && d <= -mergeDays) return VQFLocalizedFormat::text("relativeDayEarlierStringKey");
    if (mergeDays != 0 && d >= mergeDays) return VQFLocalizedFormat::text("relativeDayLaterStringKey");
    if (d == 1) return VQFLocalizedFormat::text("relativeDayTomorrowStringKey");
    if (d == -1) return VQFLocalizedFormat::text("relativeDayYesterdayStringKey");
    if ((d >= -6 && d <= -2) || (d >= 2 && d <= 6)) {
        std::string weekday = localizedWeekdayString();
        if (!markPastAndFuture) return weekday;
        return VQFLocalizedFormat::withText(d < 0 ? "relativeDayPastStringKey" : "relativeDayFutureStringKey", weekday);
    }
    return localizedShortDateString();
}

std::string VQDLocalCalendarDay::relativeDurationUntilNowStringShortForm(bool shortForm) const {
    std::int64_t n = -daysSinceLocalToday();
    auto key = [&](const char* unit) {
        return std::string("relativeDuration") + unit + (shortForm ? "ShortStringKey" : "LongStringKey");
    };
    if (n <= 0) return {};
    if (n == 1) return VQFLocalizedFormat::text(key("DaysSingular"));
    if (n == 7) return VQFLocalizedFormat::text(key("WeeksSingular"));
    if (n <= 27) return VQFLocalizedFormat::withCount(key("DaysPlural"), n);
    if (n <= 31) return VQFLocalizedFormat::text(key("MonthsSingular"));
    if (n <= 97) return VQFLocalizedFormat::withCount(key("WeeksPlural"), n / 7);
    if (n <= 365) return VQFLocalizedFormat::withCount(key("MonthsPlural"), n / 31);
    if (n <= 730) return VQFLocalizedFormat::text(key("YearsSingular"));
    return VQFLocalizedFormat::withCount(key("YearsPlural"), n / 365);
}

std::int64_t VQDLocalCalendarDay::localSecondsElapsedToday() {
    Date now = Date::now();
    auto seconds = static_cast<std::int64_t>(now.timeIntervalSince1970()) + platform::TimeZone::local().secondsFromGMT(now);
    return ((seconds % 86400) + 86400) % 86400;
}
