#include "Classes/app/VQSession.h"

#include "Classes/account/VQSpotifyAccountManager.h"

#include "Classes/Model/VQDLinkOpenability.h"
#include "Classes/Model/VQDMediaCache.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/net/VQDImageCache.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/SharedInstance.h"

std::shared_ptr<VQSession> VQSession::sharedInstance() { return platform::SharedInstance<VQSession>::get(); }

void VQSession::resetForTesting() { platform::SharedInstance<VQSession>::reset(); }

VQSession::VQSession() : queue_(platform::DispatchQueue::create("com.varnello.VQSession")) {
    // Items ask the router, whose answers are cached, whether their links open.
    VQDLinkOpenability::install(+[](const std::optional<std::string>& urlString) {
        return VQSession::sharedInstance()->linkRequestManager()->canUIAppOpenURLString(urlString);
    });
}

// Takes the member, making it from its own shared instance on first read. Once made it is never
// replaced, so a read that finds it needs no trip to the queue (each was a wait for its thread).
template <typename Member>
std::shared_ptr<Member> VQSession::member(platform::AtomicSharedPtr<Member>& slot, std::shared_ptr<Member> (*make)()) {
    if (auto kept = slot.load()) return kept;
    std::shared_ptr<Member> value;
    queue_->sync([&] {
        value = slot.load();
        if (value) return;
        value = make();
        slot.store(value);
    });
    return value;
}

std::shared_ptr<VarnelloController> VQSession::vqController() {
    return member(vqController_, &VarnelloController::sharedInstance);
}

std::shared_ptr<VQDAudioManager> VQSession::audioManager() { return member(audioManager_, &VQDAudioManager::sharedInstance); }

std::shared_ptr<VQDMediaCache> VQSession::mediaCache() { return member(mediaCache_, &VQDMediaCache::sharedInstance); }

std::shared_ptr<VQDImageCache> VQSession::imageCache() {
    return member(
        imageCache_, +[] { return std::make_shared<VQDImageCache>(); });
}

std::shared_ptr<VQSpotifyAccountManager> VQSession::spotifyAccountManager() {
    return member(spotifyAccountManager_, &VQSpotifyAccountManager::create);
}

std::shared_ptr<VQDExternalLinkRequestManager> VQSession::linkRequestManager() {
    return member(linkRequestManager_, &VQDExternalLinkRequestManager::sharedInstance);
}
