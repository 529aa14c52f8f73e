/*
 * Hands out the shared WhatsApp target through platform::SharedInstance and resets that holder for
 * tests.
 */
#include "Classes/social/SocialWhatsAppManager.h"

#include "platform/foundation/SharedInstance.h"

std::shared_ptr<SocialWhatsAppManager> SocialWhatsAppManager::sharedInstance() {
    return platform::SharedInstance<SocialWhatsAppManager>::get();
}

void SocialWhatsAppManager::resetForTesting() { platform::SharedInstance<SocialWhatsAppManager>::reset(); }
