#pragma once

#include "Classes/account/VQSocialNetwork.h"
#include "Classes/social/VQSocialComposerPresentation.h"
#include "platform/ui/MessageComposer.h"

#include <memory>

// The SMS target (type 4): presents the SMS composer with the share's message and link in the
// key window.
class VQSocialMessageManager : public VQSocialNetworkWithoutAccount, public platform::MessageComposerDelegate {
public:
    static std::shared_ptr<VQSocialMessageManager> instance();
    static void resetForTesting();

    // The body: the message, one space when there is one, then the link.
    static std::string messageBody(const VQShareObject& shareObject);

    int type() const override { return VQSocialNetworkTypeSMS; }
    bool isSupported() const override;
    bool isAuthorizedForRegistration() const override { return true; }
    bool isAuthorizedForShare() const override { return isSupported(); }
    // Completes once the composer is dismissed: sent, cancelled (1) or failed (4). Without a
    // window to present in it fails (4) at once.
    void postShareObject(const VQShareObject& shareObject, const std::optional<std::string>& userMessage,
                         Completion completion) override;

    void messageComposerDidFinishWithResult(platform::MessageComposer& composer, platform::MessageComposeResult result) override;

private:
    VQSocialComposerPresentation composers_;
};
