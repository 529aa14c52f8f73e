#pragma once

#include "platform/foundation/TestEnvironment.h"

#include <functional>

namespace testsupport {

// One turn of a wait on the test clock: up to 0.1 s of real time for the work under way, then,
// if it is not done, 0.1 s of clock. The clock never runs ahead of the real time spent, so a
// limit on it (a player's 30 s to start) fires no sooner than it would for a user, however
// loaded the machine, while timers due on the clock still come without real waits of their
// own. Returns the clock seconds moved.
inline double testClockTurn(platform::TestEnvironment& env, const std::function<bool()>& done) {
    constexpr double kStep = 0.1;
    if (env.runUntil(done, kStep)) return 0;
    env.advance(kStep);
    return kStep;
}

// A command's waiter on the test clock, turn by turn as `testClockTurn` says.
inline std::function<bool(const std::function<bool()>&, double)> testClockWaiter(platform::TestEnvironment& env) {
    return [&env](const std::function<bool()>& done, double timeout) {
        double moved = 0;
        while (moved < timeout && !done()) moved += testClockTurn(env, done);
        return done();
    };
}

} // namespace testsupport
