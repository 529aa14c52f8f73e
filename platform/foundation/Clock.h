#pragma once

#include "platform/foundation/Date.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace platform {

// The one source of time behind every date and deadline. Tests install a ManualClock and
// advance it, so timers, delays and time-outs run without sleeping.
class Clock {
public:
    virtual ~Clock() = default;

    virtual Date now() const = 0;      // wall-clock time
    virtual double uptime() const = 0; // monotonic seconds, the base of every deadline
    virtual bool isManual() const { return false; }

    // Waits on cv until notified or until the uptime deadline passes on this clock.
    void waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, double deadline) const;

    static std::shared_ptr<Clock> current();
    static void setCurrent(std::shared_ptr<Clock> clock); // nullptr restores the system clock
};

class SystemClock : public Clock {
public:
    Date now() const override;
    double uptime() const override;
};

// A clock that moves only when told to. Waiters re-check it every millisecond of real time.
class ManualClock : public Clock {
public:
    explicit ManualClock(Date start = Date(800000000.0), double uptime = 1000.0);
    Date now() const override;
    double uptime() const override;
    bool isManual() const override { return true; }

    void advance(double seconds);
    void setNow(Date date);

private:
    mutable std::mutex mutex_;
    Date now_;
    double uptime_;
};

} // namespace platform
