#pragma once

#include <compare>

namespace platform {

// A moment in time as seconds since 1 January 2001 00:00:00 UTC.
class Date {
public:
    static constexpr double kIntervalBetween1970And2001 = 978307200.0;

    constexpr Date() = default;
    constexpr explicit Date(double secondsSinceReferenceDate) : seconds_(secondsSinceReferenceDate) {}

    // The current time of the process clock (a manual clock in tests).
    static Date now();
    static constexpr Date fromTimeIntervalSince1970(double seconds) { return Date(seconds - kIntervalBetween1970And2001); }
    static constexpr Date distantFuture() { return Date(63113904000.0); }
    static constexpr Date distantPast() { return Date(-63114076800.0); }

    constexpr double timeIntervalSinceReferenceDate() const { return seconds_; }
    constexpr double timeIntervalSince1970() const { return seconds_ + kIntervalBetween1970And2001; }
    constexpr double timeIntervalSince(Date other) const { return seconds_ - other.seconds_; }
    double timeIntervalSinceNow() const;
    constexpr Date addingTimeInterval(double seconds) const { return Date(seconds_ + seconds); }

    constexpr auto operator<=>(const Date&) const = default;

private:
    double seconds_ = 0;
};

} // namespace platform
