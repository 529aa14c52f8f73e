/*
 * Reads the current Clock on every call, so a replaced clock takes effect at once.
 */
#include "platform/foundation/Date.h"

#include "platform/foundation/Clock.h"

namespace platform {

Date Date::now() { return Clock::current()->now(); }

double Date::timeIntervalSinceNow() const { return seconds_ - now().seconds_; }

} // namespace platform
