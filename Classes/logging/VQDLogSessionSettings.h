#pragma once

#include "platform/foundation/Date.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

// The logging settings of the server's session document, as the log centre and the reporter
// read them when the document is refreshed. The shell installs the source at launch.
struct VQDLogSessionSettings {
    std::optional<std::string> logServerURLString;
    std::optional<std::string> logToken;
    double logMaxBufferTime = 0;
    std::int64_t logMaxBufferCount = 0;
    double logMaxUpdateCheckInterval = 0;
    double sessionDuration = 0;
    std::map<std::string, std::set<std::string>> logGroups;
    std::set<std::string> defaultLogLevels;
    std::optional<platform::Date> lastRefreshDate;

    using Source = std::function<std::optional<VQDLogSessionSettings>()>;
    // Fetches the document anew.
    using Refetch = std::function<void()>;
    static void install(Source source, Refetch refetch);
    static std::optional<VQDLogSessionSettings> current();
    static void requestNewSession();
    static void resetForTesting();
};
