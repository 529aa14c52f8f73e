#include "Classes/streaming/VQUAppleMusicStreamingService.h"

#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "platform/foundation/UserDefaults.h"

namespace {
std::shared_ptr<VQUAppleMusicStreamingService>& appleMusicStreamingServiceSlot() {
    static std::shared_ptr<VQUAppleMusicStreamingService> slot;
    return slot;
}
} // namespace

std::shared_ptr<VQUAppleMusicStreamingService> VQUAppleMusicStreamingService::sharedInstance() {
    auto& slot = appleMusicStreamingServiceSlot();
    if (!slot) slot = std::make_shared<VQUAppleMusicStreamingService>();
    return slot;
}

void VQUAppleMusicStreamingService::resetForTesting() { appleMusicStreamingServiceSlot().reset(); }

bool VQUAppleMusicStreamingService::isAvailable() const {
    return platform::UserDefaults::standardUserDefaults().boolForKey(userDefaultAppleMusicEnabledKey);
}

std::string VQUAppleMusicStreamingService::typeString() const {
    return VQDPlayerCoordinator::playerTypeStringFromPlayerType(VQDPlayerServiceTypeAppleMusic).value_or("");
}

void VQUAppleMusicStreamingService::disconnectWithCompletionHandler(Completion completion) {
    if (completion) completion(true);
}
