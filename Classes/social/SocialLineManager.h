/*
 * Builds the link that opens LINE with a share's text. The scheme given to the base class and the
 * prefix in shareURL must name the same app.
 */
#pragma once

#include "Classes/social/VQSocialAppShareTarget.h"

#include <memory>

// LINE (type 8): "line://msg/text/?" with the encoded message and link.
class SocialLineManager : public VQSocialAppShareTarget {
public:
    static std::shared_ptr<SocialLineManager> sharedInstance();
    static void resetForTesting();

    SocialLineManager() : VQSocialAppShareTarget(VQSocialNetworkTypeLine, "line://") {}
    std::string shareURL(const VQShareObject& shareObject) const override {
        return "line://msg/text/?" + encodedMessageAndLink(shareObject, "line");
    }
};
