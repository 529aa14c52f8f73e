#include "Classes/social/VQSocialEmailManager.h"

#include "Classes/account/VQSocialNetworkError.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/ui/MailComposer.h"

std::shared_ptr<VQSocialEmailManager> VQSocialEmailManager::instance() {
    return platform::SharedInstance<VQSocialEmailManager>::get();
}

void VQSocialEmailManager::resetForTesting() { platform::SharedInstance<VQSocialEmailManager>::reset(); }

bool VQSocialEmailManager::isSupported() const { return platform::MailComposer::canSendMail(); }

void VQSocialEmailManager::postShareObject(const VQShareObject& shareObject, const std::optional<std::string>&,
                                           Completion completion) {
    auto composer = std::make_shared<platform::MailComposer>();
    composer->subject = shareObject.ownValueForKey("subject", "email_html");
    composer->htmlBody = shareObject.ownValueForKey("body", "email_html");
    postCompletionHandler_ = std::move(completion);
    composer->present(
        [weak = std::weak_ptr(instance())](platform::MailComposer::Result result, std::optional<platform::Error> error) {
            auto self = weak.lock();
            if (!self) return;
            if (!error && result == platform::MailComposer::Cancelled)
                error = VQSocialNetworkError::errorWithCode(VQSocialNetworkError::Cancelled);
            if (!error && result == platform::MailComposer::Failed)
                error = VQSocialNetworkError::errorWithCode(VQSocialNetworkError::PostFailed);
            if (auto completion = std::exchange(self->postCompletionHandler_, nullptr)) completion(error);
        });
}
