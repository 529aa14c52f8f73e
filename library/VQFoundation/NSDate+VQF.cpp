#include "library/VQFoundation/NSDate+VQF.h"

#include "library/VQFoundation/NSDateFormatter+VQF.h"
#include "library/VQFoundation/VQFLocalizedFormat.h"
#include "platform/system/Calendar.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

using platform::Calendar;
using platform::Date;

namespace {

std::string lowercased(const std::string& s) {
    std::string out;
    icu::UnicodeString::fromUTF8(s).toLower(icu::Locale(platform::Locale::current().identifier().c_str())).toUTF8String(out);
    return out;
}

std::optional<std::string> currentYearMinus(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // A decimal number, or 0 when the text is not one.
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0') number = 0;
    return std::to_string(Calendar().components(Date::now()).year - number);
}

} // namespace

std::int64_t longLongNSNumberMillisecondsSince1970(Date date) {
    return static_cast<std::int64_t>(date.timeIntervalSince1970() * 1000.0);
}

std::string timeElapsedStringForUnit(Date, const std::string& unit, std::int32_t timePassed) {
    return std::to_string(timePassed) + " " + unit + (timePassed >= 2 ? "s" : "") + " ago";
}

std::string vqf_timeElapsedSinceNow(Date date) {
    double e = -date.timeIntervalSinceNow();
    auto count = [](double v) { return static_cast<std::int32_t>(std::trunc(std::min(v, 2147483647.0))); };
    if (e <= 0) return {};
    if (e < 60) return timeElapsedStringForUnit(date, "second", count(e));
    if (e / 60 < 60) return timeElapsedStringForUnit(date, "minute", count(e / 60));
    if (e / 3600 < 24) return timeElapsedStringForUnit(date, "hour", count(e / 3600));
    if (e / 86400 < 31) return timeElapsedStringForUnit(date, "day", count(e / 86400));
    if (e / 2678400 < 12) return timeElapsedStringForUnit(date, "month", count(e / 2678400));
    return timeElapsedStringForUnit(date, "year", count(e / 32140800));
}

std::string vqf_historyCardDateFormat(Date date) {
    std::string prefix;
    if (date > midnightFromDaysAgo(0))
        prefix.clear();
    else if (date > midnightFromDaysAgo(1))
        prefix = VQFLocalizedFormat::text("generalDateYesterdayStringKey");
    else if (date > midnightFromDaysAgo(6))
        prefix = vqf_shortEEEDateFormatterWithLocale()->stringFromDate(date);
    else
        prefix = vqf_shortDateFormatterWithLocale()->stringFromDate(date);
    std::string time = lowercased(vqf_shortTimeFormatterWithLocale()->stringFromDate(date));
    return (prefix.empty() ? "" : prefix + " ") + "@ " + time;
}

Date dateOfNoonToday() {
    Calendar calendar;
    auto c = calendar.components(Date::now());
    c.hour = 12;
    c.minute = c.second = 0;
    return calendar.date(c);
}

Date dateOfMidnightTonight() {
    static std::mutex mutex;
    static std::optional<Date> remembered;
    static Date computedAt;
    static std::string zone;
    std::lock_guard lock(mutex);
    Date now = Date::now();
    std::string currentZone = platform::TimeZone::local().identifier();
    // A clock set back or a new time zone makes the remembered midnight stale too.
    if (remembered && std::fabs(now.timeIntervalSince(computedAt)) <= 10 && zone == currentZone) return *remembered;
    Calendar calendar;
    auto c = calendar.components(now);
    c.hour = 24;
    c.minute = c.second = 0;
    remembered = calendar.date(c);
    computedAt = now;
    zone = currentZone;
    return *remembered;
}

Date midnightFromDaysAgo(std::int32_t days) {
    return Calendar().startOfDay(Date::now()).addingTimeInterval(-double(days) * 86400.0);
}

std::string prettyDate(Date date, bool) {
    auto k = static_cast<std::int64_t>(std::trunc((dateOfMidnightTonight().timeIntervalSince(date) + 1) / 86400.0));
    if (k == 0) return VQFLocalizedFormat::text("generalDateTodayStringKey");
    if (k == 1) return VQFLocalizedFormat::text("generalDateYesterdayStringKey");
    return vqf_longDateFormatterWithLocale()->stringFromDate(date);
}

std::optional<std::string> ageFromBirthYear(const std::string& year) { return currentYearMinus(year); }

std::optional<std::string> birthYearFromAge(const std::string& age) { return currentYearMinus(age); }
