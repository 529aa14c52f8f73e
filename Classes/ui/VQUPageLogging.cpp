/*
 * Keeps one process-wide set of page logging hooks behind a mutex. Installing replaces the whole
 * set, and a reader gets a copy, so hooks run after the lock is released.
 */
#include "Classes/ui/VQUPageLogging.h"

#include "platform/foundation/ResetRegistry.h"

#include <mutex>

namespace {
std::mutex gPageLoggingMutex;
VQUPageLogging& installedPageLogging() {
    // Built on first use, so it is ready even if another static initialiser installs hooks.
    static VQUPageLogging hooks;
    return hooks;
}
} // namespace

void VQUPageLogging::install(VQUPageLogging hooks) {
    std::lock_guard lock(gPageLoggingMutex);
    installedPageLogging() = std::move(hooks);
}

VQUPageLogging VQUPageLogging::current() {
    std::lock_guard lock(gPageLoggingMutex);
    return installedPageLogging();
}

void VQUPageLogging::resetForTesting() { install({}); }

namespace {
[[maybe_unused]] const bool kVQUPageLoggingResetRegistered = platform::ResetRegistry::add(&VQUPageLogging::resetForTesting);
} // namespace
