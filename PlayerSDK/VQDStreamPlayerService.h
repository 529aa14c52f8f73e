#pragma once

#include "PlayerSDK/VQDPlayerService.h"

// The preview back end: a track's preview audio streamed from the network.
class VQDStreamPlayerService : public VQDPlayerService {
public:
    VQDStreamPlayerService();

    std::int64_t playerType() const override;
    std::string playerTypeString() const override { return "preview"; }
    std::string displayName() const override { return "Preview"; }
    const VQDAudioPlayerPopupMenuItemConfigPtr& menuItemConfig() const override { return menuItemConfig_; }
    std::shared_ptr<VQDAudioPlayer> player() const override;

private:
    VQDAudioPlayerPopupMenuItemConfigPtr menuItemConfig_;
};
