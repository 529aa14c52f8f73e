/*
 * Holds one process-wide logger callback behind a mutex. Callers take a copy under the lock and
 * invoke it after the lock is released.
 */
#include "Classes/analytics/VQDLoggerEntry.h"

#include "platform/foundation/ResetRegistry.h"

#include <mutex>

namespace {
std::mutex gEntryMutex;
VQDLoggerEntry::Invocation& installedEntry() {
    static VQDLoggerEntry::Invocation entry;
    return entry;
}
} // namespace

VQDLoggerEntry::Invocation VQDLoggerEntry::current() {
    std::lock_guard lock(gEntryMutex);
    return installedEntry();
}

void VQDLoggerEntry::install(Invocation entry) {
    // Declared outside the locked block so the old callback is destroyed after unlocking; its
    // captures may then call back into this class without deadlock.
    Invocation previous;
    {
        std::lock_guard lock(gEntryMutex);
        previous = std::exchange(installedEntry(), std::move(entry));
    }
}

void VQDLoggerEntry::resetForTesting() { install(nullptr); }

namespace {
[[maybe_unused]] const bool kVQDLoggerEntryResetRegistered = platform::ResetRegistry::add(&VQDLoggerEntry::resetForTesting);
} // namespace
