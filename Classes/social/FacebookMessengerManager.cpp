/*
 * Builds the URL that opens Messenger with a link to share. Percent-encoding keeps characters such
 * as & inside the link value: a&b becomes a%26b. Without a link the URL ends right after "link=".
 */
#include "Classes/social/FacebookMessengerManager.h"

#include "Classes/account/VQOAuth1Signer.h"
#include "platform/foundation/SharedInstance.h"

std::shared_ptr<FacebookMessengerManager> FacebookMessengerManager::sharedInstance() {
    return platform::SharedInstance<FacebookMessengerManager>::get();
}

void FacebookMessengerManager::resetForTesting() { platform::SharedInstance<FacebookMessengerManager>::reset(); }

std::string FacebookMessengerManager::shareURL(const VQShareObject& shareObject) const {
    return "fb-messenger://share?link=" +
           VQOAuth1Signer::percentEncode(shareObject.valueForKey("url", "fb_messenger").value_or(""));
}
