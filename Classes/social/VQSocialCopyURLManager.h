#pragma once

#include "Classes/account/VQSocialNetwork.h"

#include <memory>

// The copy-link target (type 5): puts the share's link on the general pasteboard.
class VQSocialCopyURLManager : public VQSocialNetworkWithoutAccount {
public:
    static std::shared_ptr<VQSocialCopyURLManager> instance();
    static void resetForTesting();

    int type() const override { return VQSocialNetworkTypeCopyURL; }
    bool isSupported() const override { return true; }
    bool isAuthorizedForRegistration() const override { return true; }
    bool isAuthorizedForShare() const override { return true; }
    // No link to copy: error 2.
    void postShareObject(const VQShareObject& shareObject, const std::optional<std::string>& userMessage,
                         Completion completion) override;
};
