#pragma once

#include "platform/foundation/TestEnvironment.h"

#include <functional>

namespace testsupport {

// As TestEnvironment::runUntil, moving the clock on by `step` on each turn but never more than
// `limit` in all: a report due shortly after an answer comes, while a time-out on the clock (a
// request's 30 s) cannot fire because a loaded machine answered late.
inline bool runUntilAdvancing(platform::TestEnvironment& env, const std::function<bool()>& condition, double step,
                              double limit = 1, double realTimeout = 10) {
    double advanced = 0;
    return env.runUntil(
        [&] {
            if (condition()) return true;
            if (advanced + step <= limit) {
                env.advance(step);
                advanced += step;
            }
            return condition();
        },
        realTimeout);
}

} // namespace testsupport
