#pragma once

#include "platform/foundation/Date.h"
#include "platform/system/Locale.h"
#include "platform/system/TimeZone.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A date formatter on ICU, Gregorian calendar. The pattern comes from the date and time styles
// of the locale, from an explicit pattern, or from a template ("MMMd") the locale turns into a
// pattern. Without a time zone of its own it follows TimeZone::local() at each call. Not
// thread-safe: one formatter belongs to one thread.
class DateFormatter {
public:
    enum class Style { None, Short, Medium, Long, Full };

    DateFormatter();
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    const Locale& locale() const { return locale_; }
    void setLocale(Locale locale);
    void setDateStyle(Style style);
    void setTimeStyle(Style style);
    // The pattern in use; setting one replaces the styles.
    std::string dateFormat() const;
    void setDateFormat(std::string pattern);
    void setLocalizedDateFormatFromTemplate(const std::string& dateTemplate);
    void setTimeZone(std::optional<TimeZone> zone);
    void setLenient(bool lenient);

    std::string stringFromDate(Date date) const;
    std::optional<Date> dateFromString(const std::string& text) const;

    // Stand-alone weekday names of the locale, Sunday first.
    std::vector<std::string> standaloneWeekdaySymbols() const;

    static std::string dateFormatFromTemplate(const std::string& dateTemplate, const Locale& locale);

private:
    struct Icu;
    Icu& icu() const; // the ICU formatter, rebuilt on demand after a change

    Locale locale_ = Locale::current();
    Style dateStyle_ = Style::None;
    Style timeStyle_ = Style::None;
    std::optional<std::string> pattern_;
    std::optional<TimeZone> timeZone_;
    bool lenient_ = false;
    mutable std::unique_ptr<Icu> icu_;
};

} // namespace platform
