/*
 * Holds two process-wide callbacks behind one mutex: one supplies the current settings, the other
 * asks for a fresh document. Readers copy a callback under the lock and call it after release, so
 * a callback may itself call install without deadlocking on the non-recursive mutex.
 */
#include "Classes/logging/VQDLogSessionSettings.h"

#include "platform/foundation/ResetRegistry.h"

#include <mutex>

namespace {
std::mutex gSettingsMutex;
VQDLogSessionSettings::Source gSource;
VQDLogSessionSettings::Refetch gRefetch;
} // namespace

void VQDLogSessionSettings::install(Source source, Refetch refetch) {
    std::lock_guard lock(gSettingsMutex);
    gSource = std::move(source);
    gRefetch = std::move(refetch);
}

std::optional<VQDLogSessionSettings> VQDLogSessionSettings::current() {
    Source source;
    {
        std::lock_guard lock(gSettingsMutex);
        source = gSource;
    }
    // Before a source is installed there are no settings.
    return source ? source() : std::nullopt;
}

void VQDLogSessionSettings::requestNewSession() {
    Refetch refetch;
    {
        std::lock_guard lock(gSettingsMutex);
        refetch = gRefetch;
    }
    if (refetch) refetch();
}

void VQDLogSessionSettings::resetForTesting() { install(nullptr, nullptr); }

namespace {
[[maybe_unused]] const bool kVQDLogSessionSettingsResetRegistered =
    platform::ResetRegistry::add(&VQDLogSessionSettings::resetForTesting);
} // namespace
