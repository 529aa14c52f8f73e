#pragma once

#include "PlayerSDK/VQDPlayerService.h"

// The subscription catalogue through the system music player (player type 6): usable exactly
// while it is the connected streaming service; one shared player, the 11.3 one on newer systems.
class VQDAppleMusicPlayerService : public VQDPlayerService {
public:
    // The user default naming the connected streaming service, and its value for this one.
    static constexpr const char* kStreamingServiceDefaultsKey = "streamingServicesUserDefaultsKey";
    static constexpr std::int64_t kStreamingServiceType = 2;

    VQDAppleMusicPlayerService();

    std::int64_t playerType() const override;
    std::string playerTypeString() const override { return "applemusic"; }
    std::string displayName() const override { return "Apple Music"; }
    // What is written is kept but not consulted: the connection decides.
    bool serviceEnabled() const override;
    const VQDAudioPlayerPopupMenuItemConfigPtr& menuItemConfig() const override { return menuItemConfig_; }
    std::shared_ptr<VQDAudioPlayer> player() const override;

private:
    VQDAudioPlayerPopupMenuItemConfigPtr menuItemConfig_;
};
