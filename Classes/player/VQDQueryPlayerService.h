/*
 * Describes a player service with fixed type and names, whose menu entry is held by the service
 * itself. It offers no controls view, whatever the item index.
 */
#pragma once

#include "PlayerSDK/VQDPlayerService.h"

// The recorded-search back end: plays what the microphone heard for a stored search.
class VQDQueryPlayerService : public VQDPlayerService {
public:
    VQDQueryPlayerService();

    std::int64_t playerType() const override;
    std::string playerTypeString() const override { return "Query"; }
    std::string displayName() const override { return "Query"; }
    // The reference points into this object, so it must not outlive the service.
    const VQDAudioPlayerPopupMenuItemConfigPtr& menuItemConfig() const override { return menuItemConfig_; }
    std::shared_ptr<VQDAudioPlayer> player() const override;
    std::shared_ptr<VQDPlayerUIControlsView> controlsViewForItemAtIndex(std::int64_t) const override { return nullptr; }

private:
    VQDAudioPlayerPopupMenuItemConfigPtr menuItemConfig_;
};
