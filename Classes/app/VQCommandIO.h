#pragma once

#include "platform/foundation/Value.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>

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

    // A command's JSON answer, as one line on `out`.
    void printJSON(platform::Value value);
    // An absent text as JSON null.
    static platform::Value jsonText(const std::optional<std::string>& text);
};
