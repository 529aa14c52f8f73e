/*
 * Builds preset date formatters from a name, a locale and a small set-up step, and returns them
 * from one cache. The helpers for patterns, templates and styles all go through cached, which
 * makes the key and sets the locale; dateFormatterWithKey then asks the cache. The weather preset
 * calls dateFormatterWithKey directly, under a key without a locale. A returned formatter is the
 * kept one, so a change made to it stays for later users of that key on the same thread.
 */
#include "VQQuillo/VQDateFormatter.h"

#include "VQQuillo/VQDateManager.h"
#include "platform/system/DateFormatterCache.h"

using platform::DateFormatter;
using platform::Locale;
using Style = DateFormatter::Style;

namespace {

// The locale goes in before setUp, so a set-up that expands a template or reads back a pattern
// already works in that locale. The inner lambda holds locale and setUp by reference, so it must
// have run by the time this returns.
VQDateFormatter::Ptr cached(const std::string& name, const Locale& locale, const std::function<void(DateFormatter&)>& setUp) {
    return VQDateFormatter::dateFormatterWithKey(VQDateFormatter::keyForFormatter(name, locale), [&](DateFormatter& f) {
        f.setLocale(locale);
        setUp(f);
    });
}

// Turning an absent locale into a concrete one here puts its identifier in the key, so a change of
// the current locale leads to another formatter, not to one built for the old locale.
Locale chosen(const VQDateFormatter::OptionalLocale& locale) { return locale.value_or(Locale::current()); }

VQDateFormatter::Ptr withPattern(const std::string& name, const VQDateFormatter::OptionalLocale& locale,
                                 const std::string& pattern) {
    return cached(name, chosen(locale), [&](DateFormatter& f) { f.setDateFormat(pattern); });
}

// The template names only the fields wanted; the locale decides their order and separators. "MMMd"
// for 4 March gives "Mar 4" in en_US and "4 Mar" in en_GB.
VQDateFormatter::Ptr fromTemplate(const std::string& name, const VQDateFormatter::OptionalLocale& locale,
                                  const std::string& dateTemplate) {
    return cached(name, chosen(locale), [&](DateFormatter& f) { f.setLocalizedDateFormatFromTemplate(dateTemplate); });
}

VQDateFormatter::Ptr withStyles(const std::string& name, const VQDateFormatter::OptionalLocale& locale, Style date, Style time,
                                bool lenient = false) {
    return cached(name, chosen(locale), [&](DateFormatter& f) {
        f.setDateStyle(date);
        f.setTimeStyle(time);
        f.setLenient(lenient);
    });
}

} // namespace

// A key must stand for a single configuration, because a formatter is found by its key and not by
// what setUp does.
VQDateFormatter::Ptr VQDateFormatter::dateFormatterWithKey(const std::string& key,
                                                           const std::function<void(DateFormatter&)>& setUp) {
    static const platform::DateFormatterCache cache;
    return cache.formatter(key, setUp);
}

std::string VQDateFormatter::keyForFormatter(const std::string& name, const Locale& locale) {
    return name + "_" + locale.identifier();
}

VQDateFormatter::Ptr VQDateFormatter::vqf_mediumLenientGregorianDateFormatterWithLocale(const OptionalLocale& locale) {
    return withStyles("kVQFDateFormatterGregorianLenientMedium", locale, Style::Medium, Style::None, true);
}
VQDateFormatter::Ptr VQDateFormatter::vqf_longLenientGregorianDateFormatterWithLocale(const OptionalLocale& locale) {
    return withStyles("kVQFDateFormatterGregorianLenientLong", locale, Style::Long, Style::None, true);
}
// English whatever the user's locale, since the text holds English day and month names, as in "Tue
// Mar 4 09:05:00 GMT 2025".
VQDateFormatter::Ptr VQDateFormatter::vqf_quilloStringDateFormatter() {
    return cached("kVQFDateFormatterQuillo", Locale("en"), [](DateFormatter& f) {
        f.setDateFormat("EEE MMM d HH:mm:ss z yyyy");
        f.setLenient(true);
    });
}
VQDateFormatter::Ptr VQDateFormatter::vqf_shortDateFormatterWithLocale(const OptionalLocale& locale) {
    return withStyles("kVQFDateFormatterShortDate", locale, Style::Short, Style::None);
}
VQDateFormatter::Ptr VQDateFormatter::vqf_shortTimeFormatterWithLocale(const OptionalLocale& locale) {
    return withStyles("kVQFDateFormatterShortTime", locale, Style::None, Style::Short);
}
VQDateFormatter::Ptr VQDateFormatter::vqf_short24HourTimeFormatterWithLocale(const OptionalLocale& locale) {
    return withPattern("kVQFDateFormatterShortTime24Hour", locale, "HH:mm");
}
VQDateFormatter::Ptr VQDateFormatter::vqf_ISO8601DateFormatterWithLocale(const OptionalLocale& locale) {
    return withPattern("kVQFDateFormatterISO8601", locale, "yyyy-MM-dd");
}
VQDateFormatter::Ptr VQDateFormatter::vqf_shortMMMdDateFormatterWithLocale(const OptionalLocale& locale) {
    return fromTemplate("kVQFDateFormatterShortMMMd", locale, "MMMd");
}
VQDateFormatter::Ptr VQDateFormatter::vqf_MMMMyyyyDateFormatterWithLocale(const OptionalLocale& locale) {
    return fromTemplate("kVQFDateFormatterMMMMyyyy", locale, "MMMMyyyy");
}
VQDateFormatter::Ptr VQDateFormatter::vqf_shortMMMyyyyDateFormatterWithLocale(const OptionalLocale& locale) {
    return fromTemplate("kVQFDateFormatterMMMyyyy", locale, "MMMyyyy");
}
VQDateFormatter::Ptr VQDateFormatter::vqf_shortEEEDateFormatterWithLocale(const OptionalLocale& locale) {
    return withPattern("kVQFDateFormatterShortEEE", locale, "EEE");
}
VQDateFormatter::Ptr VQDateFormatter::vqf_shortEEEEDateFormatterWithLocale(const OptionalLocale& locale) {
    return withPattern("kVQFDateFormatterShortEEEE", locale, "EEEE");
}
VQDateFormatter::Ptr VQDateFormatter::vqf_longDateFormatterWithLocale(const OptionalLocale& locale) {
    return cached("kVQFDateFormatterLong", chosen(locale), [](DateFormatter& f) {
        f.setDateStyle(Style::Long);
        // The long style is set only to read back its pattern: "MMMM d, y" becomes "EEEE, MMMM d,
        // y", the full weekday in front of the locale's own date order.
        f.setDateFormat("EEEE, " + f.dateFormat());
    });
}
VQDateFormatter::Ptr VQDateFormatter::vqf_playDurationDateFormatterWithLocale(const OptionalLocale& locale) {
    return fromTemplate("kVQFDateFormatterPlayDuration", locale, "mm:ss");
}
VQDateFormatter::Ptr VQDateFormatter::vqf_enUSPOSIXFormatter() {
    return cached("kVQFDateFormatterEnUSPOSIX", Locale("en_US-POSIX"), [](DateFormatter& f) {
        f.setTimeZone(platform::TimeZone::gmt());
        // The quoted Z is plain text, not a zone field, so the printed time is true to it only
        // because the zone was set to GMT.
        f.setDateFormat("yyyy'-'MM'-'dd'T'HH':'mm':'ss'Z'");
    });
}
VQDateFormatter::Ptr VQDateFormatter::vqf_ISOFormatter() {
    return cached("ISO", Locale("en-us"), [](DateFormatter& f) {
        f.setDateFormat("yyyy-MM-dd HH:mm:ss");
        f.setTimeZone(platform::TimeZone("UTC"));
    });
}
VQDateFormatter::Ptr VQDateFormatter::vqf_httpDateFormatter() {
    // The month as two digits, unlike the application's formatter of the same name.
    return cached("kVQFDateFormatterHTTP", Locale("en-us"),
                  [](DateFormatter& f) { f.setDateFormat("EEE, dd MM yyyy HH:mm:ss zzz"); });
}
VQDateFormatter::Ptr VQDateFormatter::vqf_localizedHourFormatter() {
    const bool twentyFour = VQDateManager::is24HourClock();
    // The zeros are literal, so 21:40 shows as "21:00", or as "9 PM" on a 12-hour clock. The clock
    // style is not in the key; it is fixed for the life of the process, so a kept formatter cannot
    // disagree with it.
    return cached("kVQFDateFormatterLocalizedHour", Locale::current(),
                  [&](DateFormatter& f) { f.setDateFormat(twentyFour ? "HH:00" : "h a"); });
}
VQDateFormatter::Ptr VQDateFormatter::vqf_weatherLongDate() {
    const bool twentyFour = VQDateManager::is24HourClock();
    return dateFormatterWithKey("weather long date", [&](DateFormatter& f) {
        f.setDateFormat(twentyFour ? "EEE, MMM d, yyyy H:mm zzz" : "EEE, MMM d, yyyy h:mm a zzz");
    });
}
