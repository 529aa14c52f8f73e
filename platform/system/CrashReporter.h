#pragma once

#include <map>
#include <string>

namespace platform {

// The crash-reporting service: custom keys travel with any later crash report.
class CrashReporter {
public:
    static void setCustomValue(const std::string& key, const std::string& value);
    static std::map<std::string, std::string> customValues();
    static void resetForTesting();
};

} // namespace platform
