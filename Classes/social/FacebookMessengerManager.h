#pragma once

#include "Classes/social/VQSocialAppShareTarget.h"

#include <memory>

// Messenger (type 9): "fb-messenger://share?link=" with the share's link, encoded so that any
// link forms a URL.
class FacebookMessengerManager : public VQSocialAppShareTarget {
public:
    static std::shared_ptr<FacebookMessengerManager> sharedInstance();
    static void resetForTesting();

    FacebookMessengerManager() : VQSocialAppShareTarget(VQSocialNetworkTypeMessenger, "fb-messenger-api://") {}
    std::string shareURL(const VQShareObject& shareObject) const override;
};
