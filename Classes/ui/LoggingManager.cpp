/*
 * Appends user log lines to a text file and passes each one to an optional observer. The path and
 * the observer live in one process-wide state behind a mutex, so every entry point locks before
 * touching either.
 */
#include "Classes/ui/LoggingManager.h"

#include "platform/foundation/FileLocations.h"

#include "platform/foundation/ResetRegistry.h"
#include <fstream>
#include <mutex>

namespace {

struct LogState {
    std::mutex mutex;
    LoggingManager::Observer observer;
    std::filesystem::path path; // empty: the default
};

// Built on the first call, so it also works when used during static initialisation.
LogState& logState() {
    static LogState state;
    return state;
}

// The caller must hold the mutex, which is not recursive.
std::filesystem::path pathLocked(const LogState& state) {
    return state.path.empty() ? platform::FileLocations::temporaryDirectory() / "ios_logs.txt" : state.path;
}

} // namespace

void LoggingManager::initializeWithLogFilePath(const std::filesystem::path& path) {
    LogState& state = logState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.path = path;
    std::ofstream(path, std::ios::app);
}

std::filesystem::path LoggingManager::userLogPath() {
    std::lock_guard<std::mutex> lock(logState().mutex);
    return pathLocked(logState());
}

void LoggingManager::userLog(const std::string& line) {
    LogState& state = logState();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::ofstream(pathLocked(state), std::ios::app) << line << '\n';
    // Runs with the mutex held: an observer that calls back into LoggingManager would deadlock.
    if (state.observer) state.observer(line);
}

void LoggingManager::setObserverForTesting(Observer observer) {
    std::lock_guard<std::mutex> lock(logState().mutex);
    logState().observer = std::move(observer);
}

void LoggingManager::resetForTesting() {
    std::lock_guard<std::mutex> lock(logState().mutex);
    logState().observer = {};
    logState().path.clear();
}

namespace {
[[maybe_unused]] const bool kLoggingManagerResetRegistered = platform::ResetRegistry::add(&LoggingManager::resetForTesting);
} // namespace
