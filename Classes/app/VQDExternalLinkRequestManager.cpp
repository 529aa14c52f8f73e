#include "Classes/app/VQDExternalLinkRequestManager.h"

#include "platform/foundation/SharedInstance.h"
#include "platform/system/URLHandlers.h"

std::shared_ptr<VQDExternalLinkRequestManager> VQDExternalLinkRequestManager::sharedInstance() {
    return platform::SharedInstance<VQDExternalLinkRequestManager>::get();
}

void VQDExternalLinkRequestManager::resetForTesting() { platform::SharedInstance<VQDExternalLinkRequestManager>::reset(); }

bool VQDExternalLinkRequestManager::canUIAppOpenURLString(const std::optional<std::string>& urlString) {
    if (!urlString) return false;
    std::lock_guard lock(mutex_);
    auto it = canOpenAnswers_.find(*urlString);
    if (it != canOpenAnswers_.end()) return it->second;
    bool answer = platform::URLHandlers::canOpenURL(*urlString);
    canOpenAnswers_.emplace(*urlString, answer);
    return answer;
}
