#pragma once

#include "PlayerSDK/VQDAudioMusicAssetPlayer11_3.h"

// The catalogue player with the stop rule of system 11.3 and later.
class VQDAppleMusicPlayer11_3 : public VQDAudioMusicAssetPlayer11_3 {
public:
    static std::shared_ptr<VQDAppleMusicPlayer11_3> create();
    std::int64_t type() const override { return VQDPlayerServiceTypeAppleMusic; }
    std::optional<VQDPlayerItem> playableItemForItem(const VQDPlayerItem& item) const override;
    void loadItem(const VQDPlayerItem& item, LoadCompletion completion) override;

protected:
    VQDAppleMusicPlayer11_3() = default;
};
