#pragma once

#include <functional>

namespace platform {

// A spring's timing (damping ratio 0...1, initial velocity in bounds per second) for view
// changes: they land as with View::animateWithDuration, the completion after delay + duration
// when animations run on the clock.
void animateWithSpringDuration(double duration, double delay, double damping, double velocity, unsigned options,
                               const std::function<void()>& animations, const std::function<void(bool)>& completion = {});

} // namespace platform
