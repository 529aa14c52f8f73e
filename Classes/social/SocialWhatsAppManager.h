/*
 * Builds the link that opens WhatsApp with a share's text. The scheme given to the base class and
 * the prefix in shareURL must agree, as for LINE.
 */
#pragma once

#include "Classes/social/VQSocialAppShareTarget.h"

#include <memory>

// WhatsApp (type 7): "whatsapp://send?text=" with the encoded message and link.
class SocialWhatsAppManager : public VQSocialAppShareTarget {
public:
    static std::shared_ptr<SocialWhatsAppManager> sharedInstance();
    static void resetForTesting();

    SocialWhatsAppManager() : VQSocialAppShareTarget(VQSocialNetworkTypeWhatsApp, "whatsapp://") {}
    std::string shareURL(const VQShareObject& shareObject) const override {
        return "whatsapp://send?text=" + encodedMessageAndLink(shareObject, "whatsapp");
    }
};
