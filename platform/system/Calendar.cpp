/*
 * Converts between moments and calendar fields through ICU, building a fresh Gregorian calendar
 * for the stored zone on each call, so that calls share no changing state. The start of a day uses
 * both conversions: split the moment, zero the time fields, build it again.
 */
#include "platform/system/Calendar.h"

#include <unicode/gregocal.h>

#include <memory>

namespace platform {
namespace {

std::unique_ptr<icu::GregorianCalendar> gregorian(const TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    // The calendar adopts the zone object that createTimeZone returns and deletes it, so nothing
    // here frees it.
    auto calendar = std::make_unique<icu::GregorianCalendar>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.identifier())), status);
    // Proleptic Gregorian, as the platform's calendar counts.
    calendar->setGregorianChange(-1e300, status);
    return calendar;
}

} // namespace

Calendar::Components Calendar::components(Date date) const {
    auto calendar = gregorian(zone_);
    UErrorCode status = U_ZERO_ERROR;
    // ICU counts milliseconds since 1970 where Date counts seconds, hence the factor here and the
    // division in date().
    calendar->setTime(date.timeIntervalSince1970() * 1000.0, status);
    Components c;
    // The extended year needs no era beside it: 1 BC is 0 and 2 BC is -1.
    c.year = calendar->get(UCAL_EXTENDED_YEAR, status);
    // ICU numbers months from 0, so January comes back as 0 and is given as 1.
    c.month = calendar->get(UCAL_MONTH, status) + 1;
    c.day = calendar->get(UCAL_DATE, status);
    c.hour = calendar->get(UCAL_HOUR_OF_DAY, status);
    c.minute = calendar->get(UCAL_MINUTE, status);
    c.second = calendar->get(UCAL_SECOND, status);
    return c;
}

Date Calendar::date(const Components& c) const {
    auto calendar = gregorian(zone_);
    // A new calendar holds the current time. Without clearing it, the milliseconds of now would
    // remain in the result, as no field below sets them.
    calendar->clear();
    calendar->set(UCAL_EXTENDED_YEAR, c.year);
    calendar->set(UCAL_MONTH, c.month - 1);
    calendar->set(UCAL_DATE, c.day);
    calendar->set(UCAL_HOUR_OF_DAY, c.hour);
    calendar->set(UCAL_MINUTE, c.minute);
    calendar->set(UCAL_SECOND, c.second);
    UErrorCode status = U_ZERO_ERROR;
    UDate millis = calendar->getTime(status);
    return Date::fromTimeIntervalSince1970(millis / 1000.0);
}

Date Calendar::startOfDay(Date date) const {
    Components c = components(date);
    c.hour = c.minute = c.second = 0;
    return this->date(c);
}

} // namespace platform
