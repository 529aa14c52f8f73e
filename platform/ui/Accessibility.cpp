#include "platform/ui/Accessibility.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"

#include <mutex>

namespace platform {

namespace {

struct State {
    std::mutex mutex;
    bool running = false;
    std::vector<std::string> posted;
};

std::shared_ptr<State> state() { return SharedInstance<State>::get(); }

[[maybe_unused]] const bool registered = ResetRegistry::add(&Accessibility::resetForTesting);

} // namespace

bool Accessibility::isVoiceOverRunning() {
    auto s = state();
    std::lock_guard lock(s->mutex);
    return s->running;
}

void Accessibility::setVoiceOverRunning(bool running) {
    auto s = state();
    std::lock_guard lock(s->mutex);
    s->running = running;
}

void Accessibility::postNotification(const std::string& notification) {
    auto s = state();
    std::lock_guard lock(s->mutex);
    s->posted.push_back(notification);
}

std::vector<std::string> Accessibility::postedNotifications() {
    auto s = state();
    std::lock_guard lock(s->mutex);
    return s->posted;
}

void Accessibility::resetForTesting() { SharedInstance<State>::reset(); }

} // namespace platform
