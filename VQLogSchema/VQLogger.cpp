/*
 * Hands each logged event to the installed observer, if there is one. The observer is shared
 * between threads and guarded by gObserverMutex, which is held just long enough to copy or swap
 * it.
 */
#include "VQLogSchema/VQLogger.h"

#include "platform/foundation/ResetRegistry.h"

#include <mutex>
#include <utility>

namespace {
std::mutex gObserverMutex;
// A function-local static is built at first use, so it is ready even for calls made during static
// initialisation.
VQLogger::Observer& installedObserver() {
    static VQLogger::Observer observer;
    return observer;
}
[[maybe_unused]] const bool kObserverResetRegistered = platform::ResetRegistry::add([] { VQLogger::setObserver(nullptr); });
} // namespace

void VQLogger::logNowWithEvent(const std::string& event, const std::string& group, const platform::Dictionary& parameters) {
    logNowWithEvent(event, group, parameters, std::nullopt);
}

void VQLogger::logNowWithEvent(const std::string& event, const std::string& group, const platform::Dictionary& parameters,
                               const std::optional<std::vector<std::string>>& orderedParamKeys) {
    // Calling a copy outside the lock lets an observer log or replace itself without deadlock.
    Observer observer;
    {
        std::lock_guard lock(gObserverMutex);
        observer = installedObserver();
    }
    if (observer) observer(event, group, parameters, orderedParamKeys);
}

void VQLogger::setObserver(Observer observer) {
    {
        std::lock_guard lock(gObserverMutex);
        std::swap(installedObserver(), observer);
    }
    // The previous observer goes here, outside the lock.
}
