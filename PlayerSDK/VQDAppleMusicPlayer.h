#pragma once

#include "PlayerSDK/VQDAudioMusicAssetPlayer.h"

// Plays subscription-catalogue songs by store id through the shared system music player.
class VQDAppleMusicPlayer : public VQDAudioMusicAssetPlayer {
public:
    // A catalogue track's "id" for this player, else the item itself when it is a text.
    static std::optional<std::string> appleMusicIDForItem(const std::optional<VQDPlayerItem>& item);

    static std::shared_ptr<VQDAppleMusicPlayer> create();
    std::int64_t type() const override { return VQDPlayerServiceTypeAppleMusic; }
    std::optional<VQDPlayerItem> playableItemForItem(const VQDPlayerItem& item) const override;
    void loadItem(const VQDPlayerItem& item, LoadCompletion completion) override;

protected:
    VQDAppleMusicPlayer() = default;
};
