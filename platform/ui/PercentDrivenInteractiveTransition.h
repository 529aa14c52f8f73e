#pragma once

#include <functional>

namespace platform {

// A transition that a gesture drives: the share complete follows update(); finish() or cancel()
// ends it once and tells the handler whether it completed. Main thread only.
class PercentDrivenInteractiveTransition {
public:
    virtual ~PercentDrivenInteractiveTransition() = default;

    double percentComplete() const { return percent_; }
    bool isRunning() const { return running_; }
    // Starts a new interaction; the handler hears the outcome.
    void startInteraction(std::function<void(bool completed)> onEnd) {
        running_ = true;
        percent_ = 0;
        onEnd_ = std::move(onEnd);
    }
    void updateInteractiveTransition(double percent) {
        if (running_) percent_ = percent < 0 ? 0 : (percent > 1 ? 1 : percent);
    }
    void finishInteractiveTransition() { end(true); }
    void cancelInteractiveTransition() { end(false); }

private:
    void end(bool completed) {
        if (!running_) return;
        running_ = false;
        if (auto handler = std::move(onEnd_)) handler(completed);
    }

    double percent_ = 0;
    bool running_ = false;
    std::function<void(bool)> onEnd_;
};

} // namespace platform
