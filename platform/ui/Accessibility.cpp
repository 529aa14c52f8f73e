#include "platform/ui/Accessibility.h"

#include "platform/foundation/ResetRegistry.h"

#include <mutex>

namespace platform {

namespace {

struct State {
    std::mutex mutex;
    bool running = false;
    std::vector<std::string> posted;
};

State& state() {
    static auto* s = new State;
    return *s;
}

[[maybe_unused]] const bool registered = ResetRegistry::add(&Accessibility::resetForTesting);

} // namespace

bool Accessibility::isVoiceOverRunning() {
    std::lock_guard lock(state().mutex);
    return state().running;
}

void Accessibility::setVoiceOverRunning(bool running) {
    std::lock_guard lock(state().mutex);
    state().running = running;
}

void Accessibility::postNotification(const std::string& notification) {
    std::lock_guard lock(state().mutex);
    state().posted.push_back(notification);
}

std::vector<std::string> Accessibility::postedNotifications() {
    std::lock_guard lock(state().mutex);
    return state().posted;
}

void Accessibility::resetForTesting() {
    std::lock_guard lock(state().mutex);
    state().running = false;
    state().posted.clear();
}

} // namespace platform
