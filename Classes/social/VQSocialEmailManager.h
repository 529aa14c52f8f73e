#pragma once

#include "Classes/account/VQSocialNetwork.h"

#include <memory>

// The e-mail target (type 3): opens the mail composer with the share's subject and HTML body.
class VQSocialEmailManager : public VQSocialNetworkWithoutAccount {
public:
    static std::shared_ptr<VQSocialEmailManager> instance();
    static void resetForTesting();

    int type() const override { return VQSocialNetworkTypeEmail; }
    bool isSupported() const override;
    bool isAuthorizedForRegistration() const override { return true; }
    bool isAuthorizedForShare() const override { return isSupported(); }
    // Completes when the composer is done: saved or sent, cancelled (1), failed (4) or its error.
    void postShareObject(const VQShareObject& shareObject, const std::optional<std::string>& userMessage,
                         Completion completion) override;

private:
    Completion postCompletionHandler_;
};
