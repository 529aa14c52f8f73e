#include "library/VQFoundation/NSDateFormatter+VQF.h"

#include "platform/system/DateFormatterCache.h"

using platform::DateFormatter;
using platform::Locale;

namespace {

using Style = DateFormatter::Style;

// Formatters are costly to make and not thread-safe, so every thread keeps its own.
VQFDateFormatterPtr cached(const std::string& kindKey, const VQFOptionalLocale& locale,
                           const std::function<void(DateFormatter&)>& setUp) {
    Locale chosen = locale.value_or(Locale::current());
    return dateFormatterWithKey(keyForFormatter(kindKey, chosen), [&](DateFormatter& f) {
        f.setLocale(chosen);
        setUp(f);
    });
}

VQFDateFormatterPtr fromTemplate(const std::string& kindKey, const VQFOptionalLocale& locale, const char* dateTemplate) {
    return cached(kindKey, locale, [&](DateFormatter& f) { f.setLocalizedDateFormatFromTemplate(dateTemplate); });
}

VQFDateFormatterPtr withPattern(const std::string& kindKey, const VQFOptionalLocale& locale, const char* pattern) {
    return cached(kindKey, locale, [&](DateFormatter& f) { f.setDateFormat(pattern); });
}

} // namespace

VQFDateFormatterPtr dateFormatterWithKey(const std::string& cacheKey, const std::function<void(DateFormatter&)>& setUp) {
    // The application's own key space: the SDK keeps formatters under some of the same names.
    static const platform::DateFormatterCache cache;
    return cache.formatter(cacheKey, setUp);
}

std::string keyForFormatter(const std::string& kindKey, const VQFOptionalLocale& locale) {
    return kindKey + "_" + locale.value_or(Locale::current()).identifier();
}

VQFDateFormatterPtr vqf_mediumLenientGregorianDateFormatterWithLocale(const VQFOptionalLocale& locale) {
    return cached("kVQFDateFormatterGregorianLenientMedium", locale, [](DateFormatter& f) {
        f.setDateStyle(Style::Medium);
        f.setLenient(true);
    });
}

VQFDateFormatterPtr vqf_longLenientGregorianDateFormatterWithLocale(const VQFOptionalLocale& locale) {
    return cached("kVQFDateFormatterGregorianLenientLong", locale, [](DateFormatter& f) {
        f.setDateStyle(Style::Long);
        f.setLenient(true);
    });
}

VQFDateFormatterPtr vqf_shortDateFormatterWithLocale(const VQFOptionalLocale& locale) {
    return cached("kVQFDateFormatterShortDate", locale, [](DateFormatter& f) { f.setDateStyle(Style::Short); });
}

VQFDateFormatterPtr vqf_shortTimeFormatterWithLocale(const VQFOptionalLocale& locale) {
    return cached("kVQFDateFormatterShortTime", locale, [](DateFormatter& f) { f.setTimeStyle(Style::Short); });
}

VQFDateFormatterPtr vqf_ISO8601DateFormatterWithLocale(const VQFOptionalLocale& locale) {
    return withPattern("kVQFDateFormatterISO8601", locale, "yyyy-MM-dd");
}

VQFDateFormatterPtr vqf_shortMMMdDateFormatterWithLocale(const VQFOptionalLocale& locale) {
    return fromTemplate("kVQFDateFormatterShortMMMd", locale, "MMMd");
}

VQFDateFormatterPtr vqf_MMMMyyyyDateFormatterWithLocale(const VQFOptionalLocale& locale) {
    return fromTemplate("kVQFDateFormatterMMMMyyyy", locale, "MMMMyyyy");
}

VQFDateFormatterPtr vqf_shortMMMyyyyDateFormatterWithLocale(const VQFOptionalLocale& locale) {
    return fromTemplate("kVQFDateFormatterMMMyyyy", locale, "MMMyyyy");
}

VQFDateFormatterPtr vqf_shortEEEDateFormatterWithLocale(const VQFOptionalLocale& locale) {
    return withPattern("kVQFDateFormatterShortEEE", locale, "EEE");
}

VQFDateFormatterPtr vqf_shortEEEEDateFormatterWithLocale(const VQFOptionalLocale& locale) {
    return withPattern("kVQFDateFormatterShortEEEE", locale, "EEEE");
}

VQFDateFormatterPtr vqf_longDateFormatterWithLocale(const VQFOptionalLocale& locale) {
    return cached("kVQFDateFormatterLong", locale, [](DateFormatter& f) {
        f.setDateStyle(Style::Long);
        f.setDateFormat("EEEE - " + f.dateFormat());
    });
}

VQFDateFormatterPtr vqf_longMMMMdDateFormatterWithLocale(const VQFOptionalLocale& locale) {
    return fromTemplate("kVQFDateFormatterLongMMMMd", locale, "MMMMd");
}

VQFDateFormatterPtr vqf_playDurationDateFormatterWithLocale(const VQFOptionalLocale& locale) {
    return fromTemplate("kVQFDateFormatterPlayDuration", locale, "mm:ss");
}

VQFDateFormatterPtr vqf_enUSPOSIXFormatter() {
    return cached("kVQFDateFormatterEnUSPOSIX", Locale("en_US_POSIX"), [](DateFormatter& f) {
        f.setTimeZone(platform::TimeZone::gmt());
        f.setDateFormat("yyyy'-'MM'-'dd'T'HH':'mm':'ss'Z'");
    });
}

VQFDateFormatterPtr vqf_httpDateFormatter() {
    return cached("kVQFDateFormatterHTTP", Locale("en-us"), [](DateFormatter& f) {
        // HTTP dates are written in GMT; parsing reads the zone from the text either way.
        f.setTimeZone(platform::TimeZone::gmt());
        f.setDateFormat("EEE, dd MMM yyyy HH:mm:ss zzz");
    });
}
