#pragma once

#include "Classes/playerscreens/buttons/VQDPlayerSwitcherButton.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayerUIConfiguration.h"
#include "Classes/playerscreens/mini/VQUFloatyPlayerTutorialConfiguration.h"

#include <memory>

// The player interface's entry point: owns the application's one floating player and makes
// the objects the host asks for. Main thread only.
class VQDPlayerUI {
public:
    static std::shared_ptr<VQDPlayerUI> sharedInstance();
    static void resetForTesting();

    // Made on first read at (0, 0) with the default size.
    const std::shared_ptr<VQDPlayerUIFloatyPlayer>& floatyPlayer();
    void setFloatyPlayer(std::shared_ptr<VQDPlayerUIFloatyPlayer> player) { floatyPlayer_ = std::move(player); }

    // The class hooks, as factories.
    static std::shared_ptr<VQDPlayerUIFloatyPlayer> makeFloatyPlayer(platform::Rect frame) {
        return VQDPlayerUIFloatyPlayer::initWithFrame(frame);
    }
    static VQDPlayerUIFloatyPlayerUIConfigurationPtr makeFloatyPlayerUIConfiguration() {
        return std::make_shared<VQDPlayerUIFloatyPlayerUIConfiguration>();
    }
    static VQUFloatyPlayerTutorialConfigurationPtr makeFloatyPlayerTutorialConfiguration() {
        return std::make_shared<VQUFloatyPlayerTutorialConfiguration>();
    }
    // The service switcher beside each play button, in the queue rows and on the full-screen player.
    static std::shared_ptr<VQDPlayerSwitcherButton> makeSwitcherButton(platform::Rect frame) {
        return VQDPlayerSwitcherButton::initWithFrame(frame);
    }
    // The full-screen player the floating player presents.
    static platform::ViewControllerPtr makeFullScreenPlayer();

private:
    std::shared_ptr<VQDPlayerUIFloatyPlayer> floatyPlayer_;
};
