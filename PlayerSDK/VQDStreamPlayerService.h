#pragma once

#include "PlayerSDK/VQDPlayerService.h"

// The preview back end: a track's preview audio streamed from the network. A preview is an
// excerpt, so its position is not the song's: it times no lyrics.
class VQDStreamPlayerService : public VQDPlayerService {
public:
    VQDStreamPlayerService();

    std::int64_t playerType() const override;
    std::string playerTypeString() const override { return "preview"; }
    std::string displayName() const override { return "Preview"; }
    const VQDAudioPlayerPopupMenuItemConfigPtr& menuItemConfig() const override { return menuItemConfig_; }
    std::shared_ptr<VQDAudioPlayer> player() const override;
    std::shared_ptr<VQDPeravoLyricsAligner>
    lyricsAlignerForMediaContainer(const std::shared_ptr<VQDMediaContainer>&) const override {
        return nullptr;
    }

private:
    VQDAudioPlayerPopupMenuItemConfigPtr menuItemConfig_;
};
