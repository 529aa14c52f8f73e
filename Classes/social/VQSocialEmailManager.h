#pragma once

#include "Classes/account/VQSocialNetwork.h"
#include "Classes/social/VQSocialComposerPresentation.h"
#include "platform/ui/MailComposeViewController.h"

#include <memory>

// The e-mail target (type 3): presents the mail composer with the share's subject and HTML body
// in the key window.
class VQSocialEmailManager : public VQSocialNetworkWithoutAccount, public platform::MailComposeViewControllerDelegate {
public:
    static std::shared_ptr<VQSocialEmailManager> instance();
    static void resetForTesting();

    int type() const override { return VQSocialNetworkTypeEmail; }
    bool isSupported() const override;
    bool isAuthorizedForRegistration() const override { return true; }
    bool isAuthorizedForShare() const override { return isSupported(); }
    // Completes once the composer is dismissed: saved or sent, cancelled (1), failed (4) or the
    // composer's error. Without a window to present in it fails (4) at once.
    void postShareObject(const VQShareObject& shareObject, const std::optional<std::string>& userMessage,
                         Completion completion) override;

    void mailComposeControllerDidFinishWithResult(platform::MailComposeViewController& controller,
                                                  platform::MailComposeResult result,
                                                  const std::optional<platform::Error>& error) override;

private:
    VQSocialComposerPresentation composers_;
};
