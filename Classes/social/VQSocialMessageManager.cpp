#include "Classes/social/VQSocialMessageManager.h"

#include "Classes/account/VQSocialNetworkError.h"
#include "Classes/social/VQMessageComposeViewController.h"
#include "Classes/social/VQSocialComposerPresentation.h"
#include "platform/foundation/SharedInstance.h"

std::shared_ptr<VQSocialMessageManager> VQSocialMessageManager::instance() {
    return platform::SharedInstance<VQSocialMessageManager>::get();
}

void VQSocialMessageManager::resetForTesting() { platform::SharedInstance<VQSocialMessageManager>::reset(); }

bool VQSocialMessageManager::isSupported() const { return platform::MessageComposer::canSendText(); }

std::string VQSocialMessageManager::messageBody(const VQShareObject& shareObject) {
    std::string body = shareObject.valueForKey("message", "sms").value_or("");
    if (!body.empty()) body += " ";
    body += shareObject.valueForKey("url", "sms").value_or("");
    return body;
}

void VQSocialMessageManager::postShareObject(const VQShareObject& shareObject, const std::optional<std::string>&,
                                             Completion completion) {
    auto composer = std::make_shared<VQMessageComposeViewController>();
    composer->setMessageComposeDelegate(instance());
    composer->setBody(messageBody(shareObject));
    postCompletionHandler_ = std::move(completion);
    if (!VQSocialComposerPresentation::present(composer))
        complete(VQSocialNetworkError::errorWithCode(VQSocialNetworkError::PostFailed));
}

void VQSocialMessageManager::messageComposerDidFinishWithResult(platform::MessageComposer& composer,
                                                                platform::MessageComposeResult result) {
    std::optional<platform::Error> answer;
    if (result == platform::MessageComposeResult::Cancelled)
        answer = VQSocialNetworkError::errorWithCode(VQSocialNetworkError::Cancelled);
    if (result == platform::MessageComposeResult::Failed)
        answer = VQSocialNetworkError::errorWithCode(VQSocialNetworkError::PostFailed);
    VQSocialComposerPresentation::dismiss(composer, [weak = std::weak_ptr(instance()), answer] {
        if (auto self = weak.lock()) self->complete(answer);
    });
}

void VQSocialMessageManager::complete(std::optional<platform::Error> error) {
    if (auto completion = std::exchange(postCompletionHandler_, nullptr)) completion(std::move(error));
}
