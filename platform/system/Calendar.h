#pragma once

#include "platform/foundation/Date.h"
#include "platform/system/TimeZone.h"

namespace platform {

// The Gregorian calendar of a time zone (the local one unless given): splits a moment into its
// fields and builds a moment from fields. Out-of-range fields roll over (hour 24 is the next
// day's midnight, day 0 the last day of the previous month).
class Calendar {
public:
    struct Components {
        int year = 1;
        int month = 1; // 1 to 12
        int day = 1;
        int hour = 0;
        int minute = 0;
        int second = 0;
    };

    explicit Calendar(TimeZone zone = TimeZone::local()) : zone_(std::move(zone)) {}

    Components components(Date date) const;
    Date date(const Components& components) const;
    Date startOfDay(Date date) const;

    const TimeZone& timeZone() const { return zone_; }

private:
    TimeZone zone_;
};

} // namespace platform
