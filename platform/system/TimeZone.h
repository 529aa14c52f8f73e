#pragma once

#include "platform/foundation/Date.h"

#include <string>

namespace platform {

// Posted (no object) when the local time zone changes.
inline constexpr const char* NSSystemTimeZoneDidChangeNotification = "NSSystemTimeZoneDidChangeNotification";

// A time zone by its identifier ("Europe/Paris", "GMT"), with the offset in force at any moment.
// The local zone is the system's unless a test sets one.
class TimeZone {
public:
    explicit TimeZone(std::string identifier);

    const std::string& identifier() const { return identifier_; }
    // Seconds east of GMT at that moment, daylight saving included.
    int secondsFromGMT(Date at) const;

    static TimeZone gmt() { return TimeZone("GMT"); }
    static TimeZone local();
    static void setLocal(const std::string& identifier);
    static void resetForTesting(); // back to the system's zone (TZ, else the host's)

    bool operator==(const TimeZone& other) const = default;

private:
    std::string identifier_;
};

} // namespace platform
