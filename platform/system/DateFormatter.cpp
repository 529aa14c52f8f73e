/*
 * Turns dates into text and back through an ICU SimpleDateFormat that is built late and kept. The
 * setters only record settings and drop or mark the ICU object; the next format or parse calls
 * icu(), which rebuilds it from the pattern, locale and leniency and then brings the time zone up
 * to date. An explicit pattern wins over the two styles until a style is set again. The static
 * template lookup and the weekday names work from a locale alone and never touch the kept object.
 */
#include "platform/system/DateFormatter.h"

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>

namespace platform {
namespace {

// The keyword overrides a locale's own calendar: "th_TH" becomes "th_TH@calendar=gregorian", so
// years don't come out in the Buddhist era.
icu::Locale icuLocale(const Locale& locale) { return icu::Locale((locale.identifier() + "@calendar=gregorian").c_str()); }

std::string utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

icu::DateFormat::EStyle icuStyle(DateFormatter::Style style) {
    switch (style) {
    case DateFormatter::Style::Short: return icu::DateFormat::kShort;
    case DateFormatter::Style::Medium: return icu::DateFormat::kMedium;
    case DateFormatter::Style::Long: return icu::DateFormat::kLong;
    case DateFormatter::Style::Full: return icu::DateFormat::kFull;
    case DateFormatter::Style::None: break;
    }
    // kNone leaves that half, date or time, out of the pattern.
    return icu::DateFormat::kNone;
}

std::string stylePattern(DateFormatter::Style date, DateFormatter::Style time, const Locale& locale) {
    if (date == DateFormatter::Style::None && time == DateFormatter::Style::None) return {};
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icuStyle(date), icuStyle(time), icuLocale(locale)));
    // The factory returns the base class, and only SimpleDateFormat can give its pattern. The cast
    // also yields null when the factory made nothing, so both cases end in an empty pattern.
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (!simple) return {};
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return utf8(pattern);
}

} // namespace

struct DateFormatter::Icu {
    std::unique_ptr<icu::SimpleDateFormat> format;
    // Identifier of the zone last adopted; empty until icu() has set one.
    std::string zone;
};

DateFormatter::DateFormatter() = default;
DateFormatter::~DateFormatter() = default;

void DateFormatter::setLocale(Locale locale) {
    locale_ = std::move(locale);
    // pattern_ stays, so an explicit or template-made pattern is kept as it is, while a style
    // pattern is worked out again for the new locale.
    icu_.reset();
}

void DateFormatter::setDateStyle(Style style) {
    dateStyle_ = style;
    // Without this an earlier explicit pattern would go on hiding the styles.
    pattern_.reset();
    icu_.reset();
}

void DateFormatter::setTimeStyle(Style style) {
    timeStyle_ = style;
    pattern_.reset();
    icu_.reset();
}

std::string DateFormatter::dateFormat() const { return pattern_ ? *pattern_ : stylePattern(dateStyle_, timeStyle_, locale_); }

void DateFormatter::setDateFormat(std::string pattern) {
    pattern_ = std::move(pattern);
    icu_.reset();
}

void DateFormatter::setLocalizedDateFormatFromTemplate(const std::string& dateTemplate) {
    // The template is resolved now, in the current locale, so the locale has to be set first.
    setDateFormat(dateFormatFromTemplate(dateTemplate, locale_));
}

void DateFormatter::setTimeZone(std::optional<TimeZone> zone) {
    timeZone_ = std::move(zone);
    // The zone is not part of the build: an empty name is enough to make icu() adopt the zone
    // again.
    if (icu_) icu_->zone.clear();
}

void DateFormatter::setLenient(bool lenient) {
    lenient_ = lenient;
    icu_.reset();
}

DateFormatter::Icu& DateFormatter::icu() const {
    if (!icu_) {
        icu_ = std::make_unique<Icu>();
        UErrorCode status = U_ZERO_ERROR;
        auto locale = icuLocale(locale_);
        icu_->format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(dateFormat()), locale, status);
        if (U_FAILURE(status)) { // a malformed pattern formats nothing
            status = U_ZERO_ERROR;
            icu_->format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(), locale, status);
        }
        // The format takes ownership of the calendar. Leniency is held by the calendar, so it is
        // set after this, and the zone check below then replaces the calendar's default zone.
        icu_->format->adoptCalendar(new icu::GregorianCalendar(locale, status));
        icu_->format->setLenient(lenient_);
    }
    // Compared at each use, so a change of the local zone is picked up without a rebuild.
    std::string zone = timeZone_ ? timeZone_->identifier() : TimeZone::local().identifier();
    if (zone != icu_->zone) {
        icu_->format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
        icu_->zone = zone;
    }
    return *icu_;
}

std::string DateFormatter::stringFromDate(Date date) const {
    icu::UnicodeString out;
    // ICU counts in milliseconds: 1.5 seconds goes in as 1500.
    icu().format->format(date.timeIntervalSince1970() * 1000.0, out);
    return utf8(out);
}

std::optional<Date> DateFormatter::dateFromString(const std::string& text) const {
    icu::ParsePosition position(0);
    auto input = icu::UnicodeString::fromUTF8(text);
    // The position ends at the first unread UTF-16 unit, hence the comparison with input and not
    // with text. With "yyyy", "2024x" stops at 4 of 5 and is refused.
    UDate parsed = icu().format->parse(input, position);
    // The whole text must be read, as the platform's formatter demands.
    if (position.getErrorIndex() >= 0 || position.getIndex() == 0 || position.getIndex() < input.length()) return std::nullopt;
    return Date::fromTimeIntervalSince1970(parsed / 1000.0);
}

std::vector<std::string> DateFormatter::standaloneWeekdaySymbols() const {
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(icuLocale(locale_), status);
    int32_t count = 0;
    const icu::UnicodeString* names =
        symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
    std::vector<std::string> out;
    for (int32_t i = 1; i < count; ++i) // ICU leaves index 0 empty; 1 is Sunday
        out.push_back(utf8(names[i]));
    return out;
}

std::string DateFormatter::dateFormatFromTemplate(const std::string& dateTemplate, const Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale(locale), status));
    // On failure the template itself serves as the pattern. On success "MMMd" gives "MMM d" for US
    // English and "d MMM" for British.
    if (U_FAILURE(status)) return dateTemplate;
    auto pattern = generator->getBestPattern(icu::UnicodeString::fromUTF8(dateTemplate), status);
    return U_FAILURE(status) ? dateTemplate : utf8(pattern);
}

} // namespace platform
