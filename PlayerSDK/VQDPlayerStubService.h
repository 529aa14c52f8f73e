#pragma once

#include "PlayerSDK/VQDAudioPlayerBase.h"
#include "PlayerSDK/VQDPlayerService.h"

// The service of a back end not installed in this build: named as the real one, enabled, and
// with a player of its type that can play nothing.
class VQDPlayerStubService : public VQDPlayerService {
public:
    explicit VQDPlayerStubService(std::int64_t type);

    std::int64_t playerType() const override { return type_; }
    std::string playerTypeString() const override;
    std::string displayName() const override;
    // The name a back end of the type goes by; empty for the device library.
    static std::string displayNameForType(std::int64_t type);
    const VQDAudioPlayerPopupMenuItemConfigPtr& menuItemConfig() const override { return menuItemConfig_; }
    std::shared_ptr<VQDAudioPlayer> player() const override { return player_; }
    // None where the real one gives none: the preview's and the video's.
    std::shared_ptr<VQDPeravoLyricsAligner>
    lyricsAlignerForMediaContainer(const std::shared_ptr<VQDMediaContainer>& container) const override;

private:
    class StubPlayer : public VQDAudioPlayerBase {
    public:
        explicit StubPlayer(std::int64_t type) : type_(type) {}
        std::int64_t type() const override { return type_; }

    private:
        std::int64_t type_;
    };

    std::int64_t type_;
    VQDAudioPlayerPopupMenuItemConfigPtr menuItemConfig_;
    std::shared_ptr<VQDAudioPlayer> player_;
};
