#pragma once

#include "platform/foundation/TestEnvironment.h"

#include <chrono>
#include <functional>

namespace testsupport {

// As TestEnvironment::runUntil, moving the clock on by `step` on each turn but never ahead of the
// real time spent waiting: a report due shortly after an answer comes, while a time-out on the
// clock (a request's 30 s) cannot fire before the real answer of a slow, loaded machine.
inline bool runUntilAdvancing(platform::TestEnvironment& env, const std::function<bool()>& condition, double step,
                              double realTimeout = platform::TestEnvironment::kHangGuard) {
    const auto start = std::chrono::steady_clock::now();
    double advanced = 0;
    return env.runUntil(
        [&] {
            if (condition()) return true;
            const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (advanced <= waited) {
                env.advance(step);
                advanced += step;
            }
            return condition();
        },
        realTimeout);
}

} // namespace testsupport
