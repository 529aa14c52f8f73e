/*
 * Keeps one lazily made VQDPlayerUI behind a mutex, and through it one floating player that is
 * wired to the full-screen player's factory. The lock covers only the fetching and resetting of
 * the shared pointer; floatyPlayer() runs outside it.
 */
#include "Classes/playerscreens/mini/VQDPlayerUI.h"

#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"
#include "platform/foundation/ResetRegistry.h"

#include <mutex>

namespace {
std::shared_ptr<VQDPlayerUI>& playerUIInstance() {
    // Allocated and never deleted, so the pointer stays usable while other statics are destroyed
    // at exit.
    static auto* instance = new std::shared_ptr<VQDPlayerUI>;
    return *instance;
}
std::mutex& playerUIInstanceMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
[[maybe_unused]] const bool kPlayerUIReset = platform::ResetRegistry::add(&VQDPlayerUI::resetForTesting);
} // namespace

std::shared_ptr<VQDPlayerUI> VQDPlayerUI::sharedInstance() {
    std::lock_guard lock(playerUIInstanceMutex());
    auto& instance = playerUIInstance();
    if (!instance) instance = std::make_shared<VQDPlayerUI>();
    return instance;
}

void VQDPlayerUI::resetForTesting() {
    std::lock_guard lock(playerUIInstanceMutex());
    playerUIInstance().reset();
}

const std::shared_ptr<VQDPlayerUIFloatyPlayer>& VQDPlayerUI::floatyPlayer() {
    if (!floatyPlayer_) {
        // Only the origin of this frame counts: the floating player's constructor replaces 100 by
        // 100 with its default size.
        floatyPlayer_ = makeFloatyPlayer({0, 0, 100, 100});
        floatyPlayer_->setFullscreenPlayerViewControllerClass(&VQDPlayerUI::makeFullScreenPlayer);
    }
    return floatyPlayer_;
}

platform::ViewControllerPtr VQDPlayerUI::makeFullScreenPlayer() {
    return VQUPlayerFullScreenViewController::initWithNibName(VQUPlayerFullScreenViewController::kInterfaceName);
}
