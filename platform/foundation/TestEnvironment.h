#pragma once

#include "platform/foundation/Clock.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace platform {

// For tests: a manual clock, a fresh data root, a fresh notification centre and every
// registered singleton reset (platform/foundation/ResetRegistry.h) when it starts and ends,
// and ways to run the main loop and the queues until idle or to move time forward without sleeping.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    // How long a wait for a condition may take in real time before it counts as hung: a loaded
    // two-core machine running a sanitized build takes many times the usual.
    static constexpr double kHangGuard = 30;

    ManualClock& clock() { return *clock_; }
    const std::filesystem::path& dataRoot() const { return root_; }

    // Runs the main loop and waits for every other run loop until nothing is due anywhere.
    // False when some loop stayed busy for realTimeout seconds (a task blocked on real I/O).
    bool drain(double realTimeout = 10);
    // Moves the clock forward, stopping at each deadline on the way so timers fire in order.
    void advance(double seconds);
    // Pumps the main loop in real time until the condition holds; false on time-out.
    bool runUntil(const std::function<bool()>& condition, double realTimeout = kHangGuard);

    // A test program's last step: waits for the work still under way on every loop (a save a
    // test's end set off) and for the process's threads to stop changing, so nothing runs or
    // ends while the exit checks look. False, naming what stayed busy, after realTimeout seconds.
    [[nodiscard]] static bool settleBeforeExit(double realTimeout);

private:
    std::shared_ptr<ManualClock> clock_;
    std::filesystem::path root_;
};

} // namespace platform
