/*
 * Copies the link synchronously: the pasteboard is written and the completion called before
 * postShareObject returns.
 */
#include "Classes/social/VQSocialCopyURLManager.h"

#include "Classes/account/VQSocialNetworkError.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/ui/Pasteboard.h"

std::shared_ptr<VQSocialCopyURLManager> VQSocialCopyURLManager::instance() {
    return platform::SharedInstance<VQSocialCopyURLManager>::get();
}

void VQSocialCopyURLManager::resetForTesting() { platform::SharedInstance<VQSocialCopyURLManager>::reset(); }

void VQSocialCopyURLManager::postShareObject(const VQShareObject& shareObject, const std::optional<std::string>&,
                                             Completion completion) {
    // Only an absent value counts as nothing to share; a link that is present but empty would
    // still be copied.
    auto link = shareObject.valueForKey("url", "copy_link");
    if (!link) {
        if (completion) completion(VQSocialNetworkError::errorWithCode(VQSocialNetworkError::NothingToShare));
        return;
    }
    // The pasteboard is set before the completion runs, so the callback can already read the link
    // there.
    platform::Pasteboard::generalPasteboard().setString(*link);
    if (completion) completion(std::nullopt);
}
