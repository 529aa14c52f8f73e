#include "platform/system/CrashReporter.h"

#include "platform/foundation/ResetRegistry.h"
#include <mutex>

namespace platform {

namespace {
std::mutex mutex;
std::map<std::string, std::string>& values() {
    static std::map<std::string, std::string> keys;
    return keys;
}
} // namespace

void CrashReporter::setCustomValue(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex);
    values()[key] = value;
}

std::map<std::string, std::string> CrashReporter::customValues() {
    std::lock_guard lock(mutex);
    return values();
}

void CrashReporter::resetForTesting() {
    std::lock_guard lock(mutex);
    values().clear();
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kCrashReporterResetRegistered =
    platform::ResetRegistry::add(&platform::CrashReporter::resetForTesting);
} // namespace
