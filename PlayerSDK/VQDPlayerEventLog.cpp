/*
 * Passes player analytics to the sink last set, and drops an event whose callback is empty. Each
 * log call copies the whole sink under the mutex, then calls the copy with the mutex released. A
 * callback may therefore set a new sink without deadlocking, and one already copied can still run
 * after a replacement.
 */
#include "PlayerSDK/VQDPlayerEventLog.h"

#include "platform/foundation/ResetRegistry.h"

#include <mutex>

namespace {

struct Slot {
    std::mutex mutex;
    VQDPlayerEventLog::Sink sink;
};

Slot& slot() {
    // Never deleted, so an event logged during static destruction still finds a live mutex.
    static auto* s = new Slot;
    [[maybe_unused]] static const bool registered = platform::ResetRegistry::add(&VQDPlayerEventLog::resetForTesting);
    return *s;
}

VQDPlayerEventLog::Sink current() {
    std::lock_guard lock(slot().mutex);
    return slot().sink;
}

} // namespace

void VQDPlayerEventLog::setSink(Sink sink) {
    std::lock_guard lock(slot().mutex);
    slot().sink = std::move(sink);
}

void VQDPlayerEventLog::resetForTesting() { setSink({}); }

void VQDPlayerEventLog::logTrackPlayed(const TrackEvent& event) {
    if (auto f = current().trackPlayed) f(event);
}

void VQDPlayerEventLog::logTrackEnded(const TrackEvent& event) {
    if (auto f = current().trackEnded) f(event);
}

void VQDPlayerEventLog::logPlayerUIEvent(const PlayerUIEvent& event) {
    if (auto f = current().playerUIEvent) f(event);
}

void VQDPlayerEventLog::incrementValueBy(std::int64_t amount, const std::string& attribute) {
    if (auto f = current().incrementProfileAttribute) f(amount, attribute);
}

void VQDPlayerEventLog::setValue(platform::Date value, const std::string& attribute) {
    if (auto f = current().setProfileAttribute) f(value, attribute);
}
