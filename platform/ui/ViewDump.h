#pragma once

#include "platform/ui/View.h"

#include <string>

namespace platform {

// A view tree as indented text, one view a line: class (and its controller), frame and state,
// for tests, developers and the terminal. Hidden views are marked, not left out.
class ViewDump {
public:
    static std::string dump(View& view);
    // One view's line without indentation or subviews.
    static std::string describe(const View& view);
};

} // namespace platform
