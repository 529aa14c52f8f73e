#include "library/VQFoundation/NSDate+VQD_Duration.h"

#include "library/VQFoundation/VQDLocalCalendarDay.h"
#include "library/VQFoundation/VQFLocalizedFormat.h"

#include <cmath>

std::string relativeDurationUntilNowStringShortForm(platform::Date date, bool shortForm) {
    double elapsed = -date.timeIntervalSinceNow();
    auto key = [&](const char* unit) {
        return std::string("relativeDuration") + unit + (shortForm ? "ShortStringKey" : "LongStringKey");
    };
    if (elapsed < 0) return {};
    if (elapsed > 36000) {
        auto day = VQDLocalCalendarDay::initWithLocalDate(date);
        if (day.daysSinceLocalToday() < 0) return day.relativeDurationUntilNowStringShortForm(shortForm);
    }
    if (elapsed == 0) return VQFLocalizedFormat::text(key("Zero"));
    auto s = static_cast<long long>(std::floor(elapsed));
    if (s < 2) return VQFLocalizedFormat::text(key("SecondsSingular"));
    if (s < 60) return VQFLocalizedFormat::withCount(key("SecondsPlural"), s);
    if (s < 120) return VQFLocalizedFormat::text(key("MinutesSingular"));
    if (s < 3600) return VQFLocalizedFormat::withCount(key("MinutesPlural"), s / 60);
    if (s < 7200) return VQFLocalizedFormat::text(key("HoursSingular"));
    return VQFLocalizedFormat::withCount(key("HoursPlural"), s / 3600);
}
