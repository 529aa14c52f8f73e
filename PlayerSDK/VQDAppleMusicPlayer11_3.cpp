/*
 * Gives the 11.3 player the same id lookup as VQDAppleMusicPlayer, so both catalogue players
 * accept the same items.
 */
#include "PlayerSDK/VQDAppleMusicPlayer11_3.h"

#include "PlayerSDK/VQDAppleMusicPlayer.h"

std::shared_ptr<VQDAppleMusicPlayer11_3> VQDAppleMusicPlayer11_3::create() {
    std::shared_ptr<VQDAppleMusicPlayer11_3> player(new VQDAppleMusicPlayer11_3());
    // Runs after the shared pointer owns the player, because the base start() takes
    // weak_from_this().
    player->start();
    return player;
}

std::optional<VQDPlayerItem> VQDAppleMusicPlayer11_3::playableItemForItem(const VQDPlayerItem& item) const {
    auto id = VQDAppleMusicPlayer::appleMusicIDForItem(item);
    return id ? std::optional<VQDPlayerItem>(*id) : std::nullopt;
}

void VQDAppleMusicPlayer11_3::loadItem(const VQDPlayerItem& item, LoadCompletion completion) {
    loadAppleMusicItem(item, std::move(completion));
}
