#pragma once

#include <cstdint>

// Counts the network activities running in the process; the status-bar activity indicator shows
// while the count is above 0. The count is kept on the main queue, so any thread may call.
class VQFNetworkActivityIndicator {
public:
    static void beginNetworkActivity();
    // The count never goes below 0; an extra end keeps the indicator hidden.
    static void endNetworkActivity();
    // A short flash: begin now, end 0.15 seconds later.
    static void beginAndEndNetworkActivity();

    // Read on the main thread.
    static std::uint64_t activityCount();
    static bool isIndicatorVisible();

    static void resetForTesting();
};
