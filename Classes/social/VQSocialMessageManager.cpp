#include "Classes/social/VQSocialMessageManager.h"

#include "Classes/account/VQSocialNetworkError.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/ui/MessageComposer.h"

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
    auto composer = std::make_shared<platform::MessageComposer>();
    composer->body = messageBody(shareObject);
    postCompletionHandler_ = std::move(completion);
    composer->present([weak = std::weak_ptr(instance())](platform::MessageComposer::Result result) {
        auto self = weak.lock();
        if (!self) return;
        std::optional<platform::Error> error;
        if (result == platform::MessageComposer::Cancelled)
            error = VQSocialNetworkError::errorWithCode(VQSocialNetworkError::Cancelled);
        if (result == platform::MessageComposer::Failed)
            error = VQSocialNetworkError::errorWithCode(VQSocialNetworkError::PostFailed);
        if (auto completion = std::exchange(self->postCompletionHandler_, nullptr)) completion(error);
    });
}
