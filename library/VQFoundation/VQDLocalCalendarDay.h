#pragma once

#include "platform/foundation/Date.h"
#include "platform/system/DateFormatter.h"

#include <cstdint>
#include <memory>
#include <string>

// A day of the local calendar, counted in local days since 1 January 1970 (day 0, a Thursday).
// A moment belongs to the day its local wall-clock time falls on, with the GMT offset in force
// at that moment. One day object is used by one thread at a time.
class VQDLocalCalendarDay {
public:
    VQDLocalCalendarDay(); // today
    static VQDLocalCalendarDay initWithLocalToday() { return {}; }
    static VQDLocalCalendarDay initWithLocalDate(platform::Date date);
    static VQDLocalCalendarDay initWithLocalDayOffset(std::int64_t offset);
    static VQDLocalCalendarDay initWithLocalDaysSince1970(std::int64_t dayNumber);
    static VQDLocalCalendarDay initPrivateWithLocalDate(platform::Date date, std::int64_t offset);

    static VQDLocalCalendarDay dayWithToday() { return {}; }
    static VQDLocalCalendarDay dayWithLocalDate(platform::Date date) { return initWithLocalDate(date); }
    static VQDLocalCalendarDay dayWithLocalDayOffset(std::int64_t offset) { return initWithLocalDayOffset(offset); }
    static VQDLocalCalendarDay dayWithLocalDaysSince1970(std::int64_t n) { return initWithLocalDaysSince1970(n); }

    std::int64_t localDaysSince1970() const { return localDayNumber_; }
    std::int64_t localDayNumber() const { return localDayNumber_; }
    void setLocalDayNumber(std::int64_t dayNumber) { localDayNumber_ = dayNumber; }

    std::int64_t daysSinceLocalToday() const;
    std::int64_t daysSinceLocalDay(const VQDLocalCalendarDay& other) const;
    bool isToday() const { return daysSinceLocalToday() == 0; }
    bool isTomorrow() const { return daysSinceLocalToday() == 1; }
    bool isYesterday() const { return daysSinceLocalToday() == -1; }

    std::string localizedWeekdayString() const;
    std::string localizedShortDateString() const;
    // "Today", "Yesterday", a weekday name, "Earlier"/"Later" beyond mergeDays, else a short date.
    std::string relativeDayStringMergeDaysFrom(std::int64_t mergeDays, bool markPastAndFuture) const;
    // How long ago the day was: "1 week", "3 months"...; empty for today and later.
    std::string relativeDurationUntilNowStringShortForm(bool shortForm) const;

    // Current locale, short date style, GMT: the day is written as the GMT day of its number.
    platform::DateFormatter& dateFormatter() const;

    static std::int64_t localSecondsElapsedToday();
    static std::int64_t dayNumberOfDate(platform::Date date);

private:
    explicit VQDLocalCalendarDay(std::int64_t dayNumber) : localDayNumber_(dayNumber) {}

    std::int64_t localDayNumber_ = 0;
    mutable std::shared_ptr<platform::DateFormatter> dateFormatter_;
};
