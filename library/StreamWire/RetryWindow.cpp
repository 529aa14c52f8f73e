#include "library/StreamWire/RetryWindow.h"

#include "platform/foundation/Clock.h"

#include <algorithm>

namespace streamwire {

void RetryWindow::open(double duration) { closesAt_ = platform::Clock::current()->uptime() + duration; }

bool RetryWindow::isOpen() const { return platform::Clock::current()->uptime() < closesAt_; }

double RetryWindow::secondsLeft() const { return std::max(0.0, closesAt_ - platform::Clock::current()->uptime()); }

void RetryWindow::scheduleRetry(std::function<void()> task) {
    auto timer = platform::RunLoop::main().schedule(kInterval, std::move(task));
    std::lock_guard lock(mutex_);
    if (pending_) pending_->cancel();
    pending_ = std::move(timer);
}

void RetryWindow::cancelPending() {
    std::lock_guard lock(mutex_);
    if (pending_) pending_->cancel();
    pending_.reset();
}

} // namespace streamwire
