/*
 * Passes API errors to a single replaceable callback, which a mutex guards so that reporting and
 * installing may happen on different threads.
 */
#include "Classes/net/VQDAPIErrorReporter.h"

#include "platform/foundation/ResetRegistry.h"

#include <mutex>

namespace {
std::mutex gMutex;
VQDAPIErrorReporter::Reporter& installed() {
    // Built on first use, so it is ready even for a caller running during static initialisation.
    static VQDAPIErrorReporter::Reporter reporter;
    return reporter;
}
} // namespace

void VQDAPIErrorReporter::report(const platform::Error& error, bool displayedToUser) {
    Reporter target;
    {
        std::lock_guard lock(gMutex);
        target = installed();
    }
    // Called outside the lock: the reporter may log, post or report again.
    if (target) target(error, displayedToUser);
}

void VQDAPIErrorReporter::setReporter(Reporter reporter) {
    std::lock_guard lock(gMutex);
    // A report() that has already copied the previous reporter may still call it after this
    // returns.
    installed() = std::move(reporter);
}

void VQDAPIErrorReporter::resetForTesting() { setReporter(nullptr); }

namespace {
[[maybe_unused]] const bool kVQDAPIErrorReporterResetRegistered =
    platform::ResetRegistry::add(&VQDAPIErrorReporter::resetForTesting);
} // namespace
