#pragma once

#include "platform/foundation/AtomicSharedPtr.h"

#include <memory>

namespace platform {
class DispatchQueue;
}
class VarnelloController;
class VQDAudioManager;
class VQDImageCache;
class VQDMediaCache;
class VQDExternalLinkRequestManager;
class VQSpotifyAccountManager;

// The service locator: hands out the application's shared services, each made on its first
// read under the locator's own serial queue and kept; a later read takes the kept one without a
// trip to the queue. Any thread.
class VQSession {
public:
    static std::shared_ptr<VQSession> sharedInstance();
    static void resetForTesting();

    VQSession();

    // The central controller, taken from its own shared instance on first read.
    std::shared_ptr<VarnelloController> vqController();
    // The shared audio manager.
    std::shared_ptr<VQDAudioManager> audioManager();
    // The application's image cache, made on first read.
    std::shared_ptr<VQDImageCache> imageCache();

    // The device-library matching cache.
    std::shared_ptr<VQDMediaCache> mediaCache();

    // The shared link-request manager.
    std::shared_ptr<VQDExternalLinkRequestManager> linkRequestManager();

    // The streaming-service link, loaded from what is stored on first read. Main thread.
    std::shared_ptr<VQSpotifyAccountManager> spotifyAccountManager();

private:
    template <typename Member>
    std::shared_ptr<Member> member(platform::AtomicSharedPtr<Member>& slot, std::shared_ptr<Member> (*make)());

    std::shared_ptr<platform::DispatchQueue> queue_;
    platform::AtomicSharedPtr<VarnelloController> vqController_;
    platform::AtomicSharedPtr<VQDAudioManager> audioManager_;
    platform::AtomicSharedPtr<VQDImageCache> imageCache_;
    platform::AtomicSharedPtr<VQDMediaCache> mediaCache_;
    platform::AtomicSharedPtr<VQDExternalLinkRequestManager> linkRequestManager_;
    platform::AtomicSharedPtr<VQSpotifyAccountManager> spotifyAccountManager_;
};
