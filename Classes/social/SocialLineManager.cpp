/*
 * Hands out the shared LINE target through platform::SharedInstance and resets that holder for
 * tests.
 */
#include "Classes/social/SocialLineManager.h"

#include "platform/foundation/SharedInstance.h"

std::shared_ptr<SocialLineManager> SocialLineManager::sharedInstance() {
    return platform::SharedInstance<SocialLineManager>::get();
}

void SocialLineManager::resetForTesting() { platform::SharedInstance<SocialLineManager>::reset(); }
