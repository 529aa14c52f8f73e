#pragma once

#include "VQQuillo/VQDateFormatter.h"
#include "VQQuillo/VQLocalizedDate.h"
#include "platform/system/Calendar.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

// Formatting and parsing of dates by a numeric type, date ranges for display and the birth-date
// normaliser, over one Gregorian calendar. The shared instance may be used from any thread: its
// own formatters, reconfigured per call, are used under a lock.
class VQ_EXPORT VQDateManager {
public:
    struct DateComponents {
        int year = 0;
        int month = 0;
        int day = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
        int weekday = 0; // 1 Sunday to 7 Saturday; ignored when building a date
    };

    static std::shared_ptr<VQDateManager> instance();
    static void resetForTesting();
    // Whether the user's locale shows a 24-hour clock; worked out once per process.
    static bool is24HourClock();

    VQDateManager();

    // Types 1, 3 to 13 are the formatters of VQDateFormatter (cached per thread); 0, 2 and any
    // other a new, unconfigured formatter each time.
    VQDateFormatter::Ptr dateFormatterForType(unsigned long type) const;
    std::string formatDate(platform::Date date, unsigned long type) const;
    std::string formatLocalizedDate(const VQLocalizedDate& date, unsigned long type) const;
    std::optional<platform::Date> dateFromString(const std::string& text, unsigned long type) const;
    // Range type 0 short ("March 4-9"), 1 long (with weekdays); any other gives "".
    std::string formatRangeFromLocalizedDate(const VQLocalizedDate& from, const VQLocalizedDate& to,
                                             unsigned long rangeType) const;
    // A year alone stays; a year-month-day date (hyphens or spaces) becomes its medium-style text;
    // a time stamp ending in Z is refused; anything else stays as it is.
    std::optional<std::string> formatServerBirthDateString(const std::string& text) const;

    DateComponents dateComponentsFromDate(platform::Date date) const;
    platform::Date dateFromDateComponents(const DateComponents& components) const;
    platform::Date dateByAddingDateComponents(const DateComponents& components, platform::Date date) const;

private:
    std::string formatIn(platform::DateFormatter& formatter, const VQLocalizedDate& date) const;

    platform::Calendar calendar_;
    mutable std::mutex mutex_; // guards the four formatters below
    VQDateFormatter::Ptr yearDateFormatter_;
    VQDateFormatter::Ptr noYearDateFormatter_;
    VQDateFormatter::Ptr longYearDateFormatter_;
    VQDateFormatter::Ptr longNoYearDateFormatter_;
};
