#pragma once

#include "platform/foundation/TestEnvironment.h"

#include <functional>

namespace testsupport {

// A command's waiter on the test clock: each 0.1 s of clock gets up to 50 ms of real time for
// the work under way, so servers on loopback answer before a clock time-out can fire.
inline std::function<bool(const std::function<bool()>&, double)> testClockWaiter(platform::TestEnvironment& env) {
    return [&env](const std::function<bool()>& done, double timeout) {
        for (double t = 0; t < timeout && !env.runUntil(done, 0.05); t += 0.1) env.advance(0.1);
        return done();
    };
}

} // namespace testsupport
