#pragma once

#include "platform/foundation/RunLoop.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace streamwire {

// The retry rule of the streamed uploads: a failed attempt is tried again kInterval later on
// the main run loop while the window opened at start is still open. Any thread may open the
// window or cancel the pending retry; scheduling belongs to the main thread.
class RetryWindow {
public:
    static constexpr double kInterval = 0.5;

    void open(double duration);
    bool isOpen() const;
    // Seconds until the window closes; 0 once it has.
    double secondsLeft() const;
    // Schedules the next attempt; replaces a pending one.
    void scheduleRetry(std::function<void()> task);
    void cancelPending();

private:
    std::atomic<double> closesAt_{0};
    std::mutex mutex_;
    std::shared_ptr<platform::Timer> pending_;
};

} // namespace streamwire
