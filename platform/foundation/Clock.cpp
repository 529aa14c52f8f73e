#include "platform/foundation/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace platform {

namespace {

// Never destroyed: queue threads may still read the clock while the process exits.
std::mutex& clockMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

// Likewise never destroyed, for the same threads; the test environment installs and removes its clock.
std::shared_ptr<Clock>& installedClock() {
    static auto* clock = new std::shared_ptr<Clock>;
    return *clock;
}

std::shared_ptr<Clock> systemClock() {
    static auto* clock = new std::shared_ptr<Clock>(std::make_shared<SystemClock>());
    return *clock;
}

} // namespace

std::shared_ptr<Clock> Clock::current() {
    std::lock_guard lock(clockMutex());
    return installedClock() ? installedClock() : systemClock();
}

void Clock::setCurrent(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(clockMutex());
    installedClock() = std::move(clock);
}

void Clock::waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, double deadline) const {
    if (isManual()) {
        // A manual clock moves without notifying anyone: poll it in small real-time steps.
        if (deadline > uptime()) cv.wait_for(lock, std::chrono::milliseconds(1));
        return;
    }
    if (!std::isfinite(deadline)) {
        cv.wait(lock);
        return;
    }
    double remaining = deadline - uptime();
    if (remaining <= 0) return;
    cv.wait_for(lock, std::chrono::duration<double>(std::min(remaining, 3600.0)));
}

Date SystemClock::now() const {
    using namespace std::chrono;
    double unix = duration<double>(system_clock::now().time_since_epoch()).count();
    return Date::fromTimeIntervalSince1970(unix);
}

double SystemClock::uptime() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

ManualClock::ManualClock(Date start, double uptime) : now_(start), uptime_(uptime) {}

Date ManualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

double ManualClock::uptime() const {
    std::lock_guard lock(mutex_);
    return uptime_;
}

void ManualClock::advance(double seconds) {
    if (seconds <= 0) return;
    std::lock_guard lock(mutex_);
    now_ = now_.addingTimeInterval(seconds);
    uptime_ += seconds;
}

void ManualClock::setNow(Date date) {
    std::lock_guard lock(mutex_);
    now_ = date;
}

} // namespace platform
