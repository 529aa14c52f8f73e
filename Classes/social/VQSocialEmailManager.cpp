/*
 * Fills a mail composer from the share's "email_html" section and hands it to composers_, which
 * keeps the completion while the composer is up. The composer reports back through the delegate
 * method, which turns its result into an optional error and lets composers_ dismiss it and answer.
 */
#include "Classes/social/VQSocialEmailManager.h"

#include "Classes/account/VQSocialNetworkError.h"
#include "Classes/social/VQMailComposeViewController.h"
#include "platform/foundation/SharedInstance.h"

std::shared_ptr<VQSocialEmailManager> VQSocialEmailManager::instance() {
    return platform::SharedInstance<VQSocialEmailManager>::get();
}

void VQSocialEmailManager::resetForTesting() { platform::SharedInstance<VQSocialEmailManager>::reset(); }

bool VQSocialEmailManager::isSupported() const { return platform::MailComposeViewController::canSendMail(); }

void VQSocialEmailManager::postShareObject(const VQShareObject& shareObject, const std::optional<std::string>&,
                                           Completion completion) {
    auto composer = std::make_shared<VQMailComposeViewController>();
    // The delegate is the shared instance, not this object. The answer is looked up in that
    // instance's composers_, so the share has to be posted on the same instance.
    composer->setMailComposeDelegate(instance());
    // Subject and body are independent: a missing one leaves that field as the composer had it.
    if (auto subject = shareObject.ownValueForKey("subject", "email_html")) composer->setSubject(*subject);
    if (auto body = shareObject.ownValueForKey("body", "email_html")) composer->setMessageBody(*body, true);
    composers_.present(composer, std::move(completion));
}

void VQSocialEmailManager::mailComposeControllerDidFinishWithResult(platform::MailComposeViewController& controller,
                                                                    platform::MailComposeResult result,
                                                                    const std::optional<platform::Error>& error) {
    // An error from the composer takes precedence over the result. Without one, Cancelled and
    // Failed are given codes, and other results leave the answer empty, which means success.
    std::optional<platform::Error> answer = error;
    if (!answer && result == platform::MailComposeResult::Cancelled)
        answer = VQSocialNetworkError::errorWithCode(VQSocialNetworkError::Cancelled);
    if (!answer && result == platform::MailComposeResult::Failed)
        answer = VQSocialNetworkError::errorWithCode(VQSocialNetworkError::PostFailed);
    composers_.finish(controller, std::move(answer));
}
