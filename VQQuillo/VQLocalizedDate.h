#pragma once

#include "platform/foundation/Date.h"
#include "platform/system/TimeZone.h"

// A moment and the time zone it is shown in.
struct VQLocalizedDate {
    platform::Date date;
    platform::TimeZone localTimeZone = platform::TimeZone::local();

    static VQLocalizedDate localizedDateWithDate(platform::Date date) { return {date, platform::TimeZone::local()}; }
};
