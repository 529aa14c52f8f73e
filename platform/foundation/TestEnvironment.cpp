#include "platform/foundation/TestEnvironment.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <random>
#include <thread>

namespace platform {

namespace fs = std::filesystem;

namespace {

using RealClock = std::chrono::steady_clock;

bool othersIdle() {
    for (auto& loop : RunLoop::allLoops())
        if (loop.get() != &RunLoop::main() && !loop->isIdle()) return false;
    return true;
}

// Waits a moment for the others, waking at once when work reaches the main loop after `seen`.
void pause(std::uint64_t seen) { RunLoop::main().waitForChange(seen, 200e-6); }

// Drops what is left on every loop: timers set for later (on a clock that is about to go) and
// work posted for another test or before any test. What the dropped tasks held goes with them,
// which may post again, so this repeats until every loop is empty.
void discardLeftovers() {
    for (int round = 0; round < 100; ++round) {
        std::size_t dropped = 0;
        for (auto& loop : RunLoop::allLoops()) dropped += loop->cancelAll();
        if (dropped == 0) return;
    }
}

} // namespace

TestEnvironment::TestEnvironment() : clock_(std::make_shared<ManualClock>()) {
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("varnello-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(root_);
    FileLocations::setDataRootForTesting(root_);
    NotificationCenter::resetForTesting();
    Clock::setCurrent(clock_);
    ResetRegistry::resetAll();
    // Nothing from before this test (an earlier test without an environment, static set-up)
    // may fire or run inside it.
    drain(2);
    discardLeftovers();
}

TestEnvironment::~TestEnvironment() {
    drain(2);
    // Work left on the main loop belongs to this test only.
    while (RunLoop::main().runPending() > 0) {}
    // Every singleton and test override goes back to its first state; what their going away
    // leaves on the loops runs now, still on this test's clock.
    ResetRegistry::resetAll();
    drain(2);
    while (RunLoop::main().runPending() > 0) {}
    // Timers still set belong to this test's clock and objects: none fires in the next test.
    discardLeftovers();
    Clock::setCurrent(nullptr);
    NotificationCenter::resetForTesting();
    FileLocations::setDataRootForTesting({});
    std::error_code ec;
    fs::remove_all(root_, ec);
}

bool TestEnvironment::drain(double realTimeout) {
    auto deadline = RealClock::now() + std::chrono::duration<double>(realTimeout);
    while (true) {
        const std::uint64_t seen = RunLoop::main().changeCount();
        std::size_t ran = RunLoop::main().runPending();
        bool idle = othersIdle();
        if (ran == 0 && idle && RunLoop::main().isIdle()) {
            // Another loop may have posted to main while we looked: check once more.
            if (RunLoop::main().runPending() == 0 && othersIdle()) return true;
            continue;
        }
        if (RealClock::now() > deadline) {
            // Name what stayed busy: a test that waits in vain should say on what.
            for (auto& loop : RunLoop::allLoops())
                if (!loop->isIdle()) std::fprintf(stderr, "drain: %s\n", loop->describe().c_str());
            return false;
        }
        if (!idle) pause(seen);
    }
}

void TestEnvironment::advance(double seconds) {
    double target = clock_->uptime() + seconds;
    drain();
    while (true) {
        std::optional<double> earliest;
        for (auto& loop : RunLoop::allLoops()) {
            auto d = loop->nextDeadline();
            if (d && (!earliest || *d < *earliest)) earliest = d;
        }
        if (!earliest || *earliest > target) break;
        double now = clock_->uptime();
        if (*earliest > now) {
            clock_->advance(*earliest - now);
        } else if (!drain()) {
            break; // something due could not run: stop rather than spin
        }
        drain();
    }
    clock_->advance(target - clock_->uptime());
    drain();
}

bool TestEnvironment::runUntil(const std::function<bool()>& condition, double realTimeout) {
    auto deadline = RealClock::now() + std::chrono::duration<double>(realTimeout);
    auto lastLook = RealClock::now();
    RealClock::duration longestGap{};
    while (!condition()) {
        const auto now = RealClock::now();
        longestGap = std::max(longestGap, now - lastLook);
        lastLook = now;
        if (now > deadline) {
            // Say what stayed busy, and how long this thread went between two looks: a gap near
            // the whole wait is a process the machine did not run, not work that never came.
            std::fprintf(stderr, "runUntil: gave up after %.1f s, the longest time between two looks %.1f s\n", realTimeout,
                         std::chrono::duration<double>(longestGap).count());
            for (auto& loop : RunLoop::allLoops())
                if (!loop->isIdle()) std::fprintf(stderr, "runUntil: %s\n", loop->describe().c_str());
            return false;
        }
        const std::uint64_t seen = RunLoop::main().changeCount();
        if (RunLoop::main().runPending() == 0) pause(seen);
    }
    return true;
}

bool TestEnvironment::settleBeforeExit(double realTimeout) {
    const auto deadline = RealClock::now() + std::chrono::duration<double>(realTimeout);
    while (RunLoop::main().runPending() > 0 || !othersIdle()) {
        if (RealClock::now() > deadline) {
            for (auto& loop : RunLoop::allLoops())
                if (!loop->isIdle()) std::fprintf(stderr, "still busy at exit: %s\n", loop->describe().c_str());
            return false;
        }
        pause(RunLoop::main().changeCount());
    }
    // A thread let go on itself ends on its own: wait until the process's threads stop
    // changing, so none is half gone when the exit checks look at every thread.
    const auto threadCount = [] {
        std::error_code ec;
        auto count = std::distance(fs::directory_iterator("/proc/self/task", ec), fs::directory_iterator());
        return ec ? -1 : count;
    };
    constexpr int kStableLooks = 5;
    auto last = threadCount();
    for (int stable = 0; stable < kStableLooks;) {
        if (RealClock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto now = threadCount();
        stable = now == last ? stable + 1 : 0;
        last = now;
    }
    return true;
}

} // namespace platform
