#include "Classes/ui/LoggingManager.h"

#include "platform/foundation/FileLocations.h"

#include <fstream>
#include <mutex>

namespace {

struct LogState {
    std::mutex mutex;
    LoggingManager::Observer observer;
};

LogState& logState() {
    static LogState state;
    return state;
}

} // namespace

std::filesystem::path LoggingManager::userLogPath() {
    return platform::FileLocations::temporaryDirectory() / "ios_logs.txt";
}

void LoggingManager::userLog(const std::string& line) {
    LogState& state = logState();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::ofstream(userLogPath(), std::ios::app) << line << '\n';
    if (state.observer) state.observer(line);
}

void LoggingManager::setObserverForTesting(Observer observer) {
    std::lock_guard<std::mutex> lock(logState().mutex);
    logState().observer = std::move(observer);
}

void LoggingManager::resetForTesting() { setObserverForTesting({}); }
