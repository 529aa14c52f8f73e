#include "platform/media/RemoteCommandCenter.h"

#include "platform/foundation/SharedInstance.h"

#include <algorithm>

namespace platform {

bool RemoteCommand::isEnabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void RemoteCommand::setEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

RemoteCommand::Target RemoteCommand::addTargetWithHandler(Handler handler) {
    std::lock_guard lock(mutex_);
    const Target target = nextTarget_++;
    handlers_.emplace_back(target, std::move(handler));
    return target;
}

void RemoteCommand::removeTarget(Target target) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [target](const auto& entry) { return entry.first == target; });
}

std::size_t RemoteCommand::targetCount() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
}

std::vector<RemoteCommandHandlerStatus> RemoteCommand::fire(std::optional<double> positionTime) const {
    std::vector<Handler> handlers;
    {
        std::lock_guard lock(mutex_);
        // A disabled command is greyed out on the lock screen: the system never sends it.
        if (!enabled_) return {};
        for (const auto& entry : handlers_) handlers.push_back(entry.second);
    }
    std::vector<RemoteCommandHandlerStatus> statuses;
    const RemoteCommandEvent event{this, positionTime};
    for (const auto& handler : handlers) statuses.push_back(handler(event));
    return statuses;
}

std::shared_ptr<RemoteCommandCenter> RemoteCommandCenter::sharedCommandCenter() {
    return SharedInstance<RemoteCommandCenter>::get();
}

void RemoteCommandCenter::resetForTesting() { SharedInstance<RemoteCommandCenter>::reset(); }

} // namespace platform
