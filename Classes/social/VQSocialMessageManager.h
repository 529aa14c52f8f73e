#pragma once

#include "Classes/account/VQSocialNetwork.h"

#include <memory>

// The SMS target (type 4): opens the SMS composer with the share's message and link.
class VQSocialMessageManager : public VQSocialNetworkWithoutAccount {
public:
    static std::shared_ptr<VQSocialMessageManager> instance();
    static void resetForTesting();

    // The body: the message, one space when there is one, then the link.
    static std::string messageBody(const VQShareObject& shareObject);

    int type() const override { return VQSocialNetworkTypeSMS; }
    bool isSupported() const override;
    bool isAuthorizedForRegistration() const override { return true; }
    bool isAuthorizedForShare() const override { return isSupported(); }
    // Completes when the composer is done: sent, cancelled (1) or failed (4).
    void postShareObject(const VQShareObject& shareObject, const std::optional<std::string>& userMessage,
                         Completion completion) override;

private:
    Completion postCompletionHandler_;
};
