/*
 * Passes view changes on to View::animateWithDuration; the damping ratio and the initial velocity
 * do not affect the result.
 */
#include "platform/ui/SpringAnimation.h"

#include "platform/ui/View.h"

namespace platform {

void animateWithSpringDuration(double duration, double delay, double, double, unsigned options,
                               const std::function<void()>& animations, const std::function<void(bool)>& completion) {
    View::animateWithDuration(duration, delay, options, animations, completion);
}

} // namespace platform
