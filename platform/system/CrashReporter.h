#pragma once

#include "platform/foundation/Error.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace platform {

// The crash-reporting service: custom keys and the latest breadcrumb lines travel with any later
// crash report. Any thread.
class CrashReporter {
public:
    static constexpr std::size_t kMaximumLogLines = 100;

    static void setCustomValue(const std::string& key, const std::string& value);
    static std::map<std::string, std::string> customValues();
    // Keeps the line as a breadcrumb; the oldest goes once kMaximumLogLines are kept.
    static void log(const std::string& line);
    // The kept breadcrumbs, oldest first.
    static std::vector<std::string> logLines();
    // A non-fatal error: one breadcrumb line with its domain, code and the additional texts.
    static void recordError(const Error& error, const std::map<std::string, std::string>& info);
    static void resetForTesting();
};

} // namespace platform
