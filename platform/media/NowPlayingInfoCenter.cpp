#include "platform/media/NowPlayingInfoCenter.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstance.h"

namespace platform {

std::shared_ptr<NowPlayingInfoCenter> NowPlayingInfoCenter::defaultCenter() {
    return SharedInstance<NowPlayingInfoCenter>::get();
}

void NowPlayingInfoCenter::resetForTesting() { SharedInstance<NowPlayingInfoCenter>::reset(); }

std::optional<NowPlayingInfoCenter::Info> NowPlayingInfoCenter::nowPlayingInfo() const {
    std::lock_guard lock(mutex_);
    return info_;
}

void NowPlayingInfoCenter::setNowPlayingInfo(std::optional<Info> info) {
    {
        std::lock_guard lock(mutex_);
        info_ = std::move(info);
    }
    NotificationCenter::defaultCenter().post(kNowPlayingInfoCenterDidChangeNotification, this);
}

} // namespace platform
