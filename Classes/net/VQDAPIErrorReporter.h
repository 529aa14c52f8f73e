#pragma once

#include "platform/foundation/Error.h"

#include <functional>

// Where the server client reports a failed API exchange. The analytics layer sits above the
// server client, so it installs its logger here (VQDLogHelper does when it gets a sink); until
// then reports go nowhere.
class VQDAPIErrorReporter {
public:
    using Reporter = std::function<void(const platform::Error& error, bool displayedToUser)>;

    static void report(const platform::Error& error, bool displayedToUser);
    static void setReporter(Reporter reporter);
    static void resetForTesting();
};
