/*
 * Turns an item into a store id and leaves queueing to the base class, which looks the id up again
 * through appleMusicIDForItem().
 */
#include "PlayerSDK/VQDAppleMusicPlayer.h"

#include "Classes/Model/PeravoTrack.h"

// A track with an empty id falls through to the text check. A text is returned as it stands.
std::optional<std::string> VQDAppleMusicPlayer::appleMusicIDForItem(const std::optional<VQDPlayerItem>& item) {
    if (!item) return std::nullopt;
    if (auto track = VQDPlayerItemTrack(*item)) {
        auto id = track->attributeValueForPlayerType(VQDPlayerServiceTypeAppleMusic, "id");
        if (!id.empty()) return id;
    }
    if (const auto* text = std::get_if<std::string>(&*item)) return *text;
    return std::nullopt;
}

std::shared_ptr<VQDAppleMusicPlayer> VQDAppleMusicPlayer::create() {
    // start() needs an owning shared pointer, since it calls weak_from_this().
    std::shared_ptr<VQDAppleMusicPlayer> player(new VQDAppleMusicPlayer());
    player->start();
    return player;
}

std::optional<VQDPlayerItem> VQDAppleMusicPlayer::playableItemForItem(const VQDPlayerItem& item) const {
    auto id = appleMusicIDForItem(item);
    return id ? std::optional<VQDPlayerItem>(*id) : std::nullopt;
}

void VQDAppleMusicPlayer::loadItem(const VQDPlayerItem& item, LoadCompletion completion) {
    loadAppleMusicItem(item, std::move(completion));
}
