/*
 * Keeps custom values and breadcrumb lines in memory, both behind one mutex, and gives readers
 * copies. A recorded error is turned into a text line and goes through the same log as other
 * breadcrumbs, so it counts towards the same limit.
 */
#include "platform/system/CrashReporter.h"

#include "platform/foundation/ResetRegistry.h"
#include <deque>
#include <mutex>

namespace platform {

namespace {
std::mutex mutex;
std::map<std::string, std::string>& values() {
    static std::map<std::string, std::string> keys;
    return keys;
}
std::deque<std::string>& lines() {
    static std::deque<std::string> kept;
    return kept;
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

void CrashReporter::log(const std::string& line) {
    std::lock_guard lock(mutex);
    lines().push_back(line);
    // Each call adds one line, so removing one is enough: the 101st line pushes out the first.
    if (lines().size() > kMaximumLogLines) lines().pop_front();
}

std::vector<std::string> CrashReporter::logLines() {
    std::lock_guard lock(mutex);
    return {lines().begin(), lines().end()};
}

void CrashReporter::resetForTesting() {
    std::lock_guard lock(mutex);
    values().clear();
    lines().clear();
}

// Takes no lock itself, because log() locks the non-recursive mutex. Domain "Net", code 5 and info
// a=1, b=2 give "non-fatal Net 5 a=1 b=2", with the texts in key order as the map sorts them.
void CrashReporter::recordError(const Error& error, const std::map<std::string, std::string>& info) {
    std::string line = "non-fatal " + error.domain + " " + std::to_string(error.code);
    for (const auto& [key, value] : info) line += " " + key + "=" + value;
    log(line);
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kCrashReporterResetRegistered =
    platform::ResetRegistry::add(&platform::CrashReporter::resetForTesting);
} // namespace
