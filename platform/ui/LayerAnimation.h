#pragma once

#include <limits>
#include <string>
#include <vector>

namespace platform {

// An animation attached to a view's layer under a key: what it animates, through which values,
// how long one pass takes and how often it repeats (infinity: forever). Headless, it is kept as
// state that tests and the dump read; nothing is drawn in between.
struct LayerAnimation {
    std::string keyPath;
    std::vector<double> values;
    double duration = 0;
    double repeatCount = 0;
    bool removedOnCompletion = true;
    std::string fillMode = "removed";
    std::string calculationMode = "linear";
    std::string timingFunction = "default";
    std::string rotationMode;

    static constexpr double forever() { return std::numeric_limits<double>::infinity(); }
};

} // namespace platform
