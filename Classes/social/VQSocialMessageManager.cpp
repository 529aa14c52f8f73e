/*
 * Builds one text from the share's "sms" section, shows it in a message composer and leaves the
 * completion with composers_. When the composer reports its result, the delegate method maps it to
 * an optional error, and composers_ dismisses the composer before answering.
 */
#include "Classes/social/VQSocialMessageManager.h"

#include "Classes/account/VQSocialNetworkError.h"
#include "Classes/social/VQMessageComposeViewController.h"
#include "platform/foundation/SharedInstance.h"

std::shared_ptr<VQSocialMessageManager> VQSocialMessageManager::instance() {
    return platform::SharedInstance<VQSocialMessageManager>::get();
}

void VQSocialMessageManager::resetForTesting() { platform::SharedInstance<VQSocialMessageManager>::reset(); }

bool VQSocialMessageManager::isSupported() const { return platform::MessageComposer::canSendText(); }

std::string VQSocialMessageManager::messageBody(const VQShareObject& shareObject) {
    std::string body = shareObject.valueForKey("message", "sms").value_or("");
    // The space depends on the message alone: "Hi" and "x.y" give "Hi x.y", while a share without
    // a message gives just "x.y", with no leading space.
    if (!body.empty()) body += " ";
    body += shareObject.valueForKey("url", "sms").value_or("");
    return body;
}

void VQSocialMessageManager::postShareObject(const VQShareObject& shareObject, const std::optional<std::string>&,
                                             Completion completion) {
    auto composer = std::make_shared<VQMessageComposeViewController>();
    // The result goes to the shared instance, whose composers_ must hold this composer's
    // completion, so post through instance().
    composer->setMessageComposeDelegate(instance());
    composer->setBody(messageBody(shareObject));
    composers_.present(composer, std::move(completion));
}

void VQSocialMessageManager::messageComposerDidFinishWithResult(platform::MessageComposer& composer,
                                                                platform::MessageComposeResult result) {
    // An empty answer means success, so only Cancelled and Failed set one.
    std::optional<platform::Error> answer;
    if (result == platform::MessageComposeResult::Cancelled)
        answer = VQSocialNetworkError::errorWithCode(VQSocialNetworkError::Cancelled);
    if (result == platform::MessageComposeResult::Failed)
        answer = VQSocialNetworkError::errorWithCode(VQSocialNetworkError::PostFailed);
    composers_.finish(composer, std::move(answer));
}
