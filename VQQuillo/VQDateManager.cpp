/*
 * Turns dates into text and back by a numeric type, formats date ranges, normalises birth dates
 * and does calendar arithmetic. Calls that take a type borrow a formatter through
 * dateFormatterForType and take no lock; the range code uses the manager's own four formatters and
 * holds mutex_ while it does. Both routes use formatIn when a date brings its own time zone. The
 * birth-date code chains two types, parsing with 10 and printing with 13.
 */
#include "VQQuillo/VQDateManager.h"

#include "platform/foundation/SharedInstance.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>

using platform::Date;
using platform::DateFormatter;

namespace {

VQDateFormatter::Ptr withFormat(const char* pattern) {
    auto f = std::make_shared<DateFormatter>();
    f->setDateFormat(pattern);
    return f;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
} // namespace

std::shared_ptr<VQDateManager> VQDateManager::instance() { return platform::SharedInstance<VQDateManager>::get(); }

// The clock memo in is24HourClock is not part of the instance and survives this.
void VQDateManager::resetForTesting() { platform::SharedInstance<VQDateManager>::reset(); }

bool VQDateManager::is24HourClock() {
    // Concurrent first calls would otherwise race on the memo.
    static std::once_flag once;
    static bool twentyFour = true;
    std::call_once(once, [] {
        DateFormatter f;
        f.setTimeStyle(DateFormatter::Style::Short);
        const std::string text = lowered(f.stringFromDate(Date::now()));
        // "9:41 PM" is lowered to "9:41 pm" and counts as 12-hour; "21:41" has neither marker and
        // counts as 24-hour.
        twentyFour = text.find("am") == std::string::npos && text.find("pm") == std::string::npos;
    });
    return twentyFour;
}

VQDateManager::VQDateManager()
    : yearDateFormatter_(std::make_shared<DateFormatter>()), noYearDateFormatter_(withFormat("MMMM d")),
      longYearDateFormatter_(withFormat("EEE, MMM d, yyyy")), longNoYearDateFormatter_(withFormat("EEE, MMM d")) {
    // The manager's own copy of the long lenient style: it is shared across threads, so it
    // cannot be the creating thread's cached formatter.
    yearDateFormatter_->setDateStyle(DateFormatter::Style::Long);
    yearDateFormatter_->setLenient(true);
}

VQDateFormatter::Ptr VQDateManager::dateFormatterForType(unsigned long type) const {
    switch (type) {
    case 1: return VQDateFormatter::vqf_longDateFormatterWithLocale();
    case 3: return VQDateFormatter::vqf_shortTimeFormatterWithLocale();
    case 4: return VQDateFormatter::vqf_short24HourTimeFormatterWithLocale();
    case 5: return VQDateFormatter::vqf_shortDateFormatterWithLocale();
    case 6: return VQDateFormatter::vqf_shortEEEDateFormatterWithLocale();
    case 7: return VQDateFormatter::vqf_localizedHourFormatter();
    case 8: return VQDateFormatter::vqf_weatherLongDate();
    case 9: return VQDateFormatter::vqf_httpDateFormatter();
    case 10: return VQDateFormatter::vqf_ISO8601DateFormatterWithLocale();
    case 11: return VQDateFormatter::vqf_ISOFormatter();
    case 12: return VQDateFormatter::vqf_longLenientGregorianDateFormatterWithLocale();
    case 13: return VQDateFormatter::vqf_mediumLenientGregorianDateFormatterWithLocale();
    default: return std::make_shared<DateFormatter>();
    }
}

std::string VQDateManager::formatDate(Date date, unsigned long type) const {
    return dateFormatterForType(type)->stringFromDate(date);
}

// Setting the zone, formatting and clearing the zone are three steps on one object, so a caller
// that passes one of the manager's own formatters must hold mutex_.
std::string VQDateManager::formatIn(DateFormatter& formatter, const VQLocalizedDate& date) const {
    formatter.setTimeZone(date.localTimeZone);
    std::string text = formatter.stringFromDate(date.date);
    formatter.setTimeZone(std::nullopt);
    return text;
}

std::string VQDateManager::formatLocalizedDate(const VQLocalizedDate& date, unsigned long type) const {
    return formatIn(*dateFormatterForType(type), date);
}

std::optional<Date> VQDateManager::dateFromString(const std::string& text, unsigned long type) const {
    return dateFormatterForType(type)->dateFromString(text);
}

std::string VQDateManager::formatRangeFromLocalizedDate(const VQLocalizedDate& from, const VQLocalizedDate& to,
                                                        unsigned long rangeType) const {
    if (rangeType > 1) {
        return "";
    }
    // Each end is broken down in its own zone, so the comparisons below use the days and years the
    // reader will see.
    const auto start = platform::Calendar(from.localTimeZone).components(from.date);
    const auto end = platform::Calendar(to.localTimeZone).components(to.date);
    const int currentYear = platform::Calendar(from.localTimeZone).components(Date::now()).year;

    std::lock_guard lock(mutex_);
    if (rangeType == 1) {
        // The end carries its year in either case, as in "Tue, Mar 4 - Sun, Mar 9, 2025"; the
        // start gets one too only when the years differ.
        auto& startFormatter = start.year == end.year ? *longNoYearDateFormatter_ : *longYearDateFormatter_;
        return formatIn(startFormatter, from) + " - " + formatIn(*longYearDateFormatter_, to);
    }
    // Looks at the start alone; past the next test the two years are equal, so it then holds for
    // both ends.
    const bool thisYear = start.year == currentYear;
    if (start.year != end.year) {
        return formatIn(*yearDateFormatter_, from) + " - " + formatIn(*yearDateFormatter_, to);
    }
    if (start.month != end.month) {
        return formatIn(*noYearDateFormatter_, from) + " - " +
               formatIn(thisYear ? *noYearDateFormatter_ : *yearDateFormatter_, to);
    }
    if (start.day == end.day) {
        return formatIn(thisYear ? *noYearDateFormatter_ : *yearDateFormatter_, from);
    }
    // Year and month are equal by now, so the end needs only its day number: "March 4-9", or
    // "March 4-9, 2019" outside the current year.
    std::string text = formatIn(*noYearDateFormatter_, from) + "-" + std::to_string(end.day);
    if (!thisYear) {
        text += ", " + std::to_string(end.year);
    }
    return text;
}

// The failures differ: text with a hyphen that does not parse gives nullopt, whereas spaced digits
// that do not parse come back unchanged, as does empty text.
std::optional<std::string> VQDateManager::formatServerBirthDateString(const std::string& text) const {
    if (!text.empty() && std::tolower(static_cast<unsigned char>(text.back())) == 'z') {
        return std::nullopt;
    }
    if (text.size() == 4 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return text;
    }
    // In en_US "1984-03-04" becomes "Mar 4, 1984".
    auto reformatted = [&](const std::string& hyphenated) -> std::optional<std::string> {
        auto date = dateFromString(hyphenated, 10);
        if (!date) {
            return std::nullopt;
        }
        return formatDate(*date, 13);
    };
    if (text.find('-') != std::string::npos) {
        return reformatted(text);
    }
    static const std::regex spaced(R"(\d{4} \d{2} \d{2})", std::regex::icase);
    if (std::regex_search(text, spaced)) {
        std::string hyphenated = text;
        std::replace(hyphenated.begin(), hyphenated.end(), ' ', '-');
        if (auto result = reformatted(hyphenated)) {
            return result;
        }
    }
    return text;
}

VQDateManager::DateComponents VQDateManager::dateComponentsFromDate(Date date) const {
    const auto c = calendar_.components(date);
    // 1 January 2001, the reference date, was a Monday.
    const double local = date.timeIntervalSinceReferenceDate() + calendar_.timeZone().secondsFromGMT(date);
    // Floor rather than truncation, so that times before 2001 land in the day they belong to: one
    // second before the reference midnight is day -1, not day 0.
    const long days = static_cast<long>(std::floor(local / 86400.0));
    // Day 0 gives 2, Monday, and day -1 gives 1, Sunday. The added 7 is needed because % keeps the
    // sign: day -2 leaves -1, which becomes 6 and then 7, Saturday.
    const int weekday = static_cast<int>(((days + 1) % 7 + 7) % 7) + 1;
    return {c.year, c.month, c.day, c.hour, c.minute, c.second, weekday};
}

Date VQDateManager::dateFromDateComponents(const DateComponents& components) const {
    return calendar_.date(
        {components.year, components.month, components.day, components.hour, components.minute, components.second});
}

// Fields are summed one by one with no carrying here: 31 January plus one month hands calendar_
// month 2, day 31, and the resulting date is up to it. Negative fields subtract; the weekday is
// ignored.
Date VQDateManager::dateByAddingDateComponents(const DateComponents& components, Date date) const {
    auto c = calendar_.components(date);
    return calendar_.date({c.year + components.year, c.month + components.month, c.day + components.day, c.hour + components.hour,
                           c.minute + components.minute, c.second + components.second});
}
