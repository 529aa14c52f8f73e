#pragma once

#include <functional>
#include <ostream>

// Where a command of the varnello program writes and how it waits: results on `out`,
// diagnostics and progress on `err`, and a way to run the main loop until some work is done
// (in the program: in real time; in tests: on the test clock).
struct VQCommandIO {
    // Runs the main loop until `done` holds or `timeoutSeconds` pass; answers `done()`.
    using Waiter = std::function<bool(const std::function<bool()>& done, double timeoutSeconds)>;

    std::ostream& out;
    std::ostream& err;
    Waiter wait;
    bool terminal = false; // `err` is a terminal: progress may be shown

    // The program's waiter: the main run loop in real time.
    static bool runMainLoopUntil(const std::function<bool()>& done, double timeoutSeconds);
};
