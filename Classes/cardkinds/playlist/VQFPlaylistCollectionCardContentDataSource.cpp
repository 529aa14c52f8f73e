/*
 * Turns the "music_source_id" attribute of a card element into a player type, which stays none
 * when the attribute is missing, is not a string or is a name the coordinator does not recognise.
 */
#include "Classes/cardkinds/playlist/VQFPlaylistCollectionCardContentDataSource.h"

#include "PlayerSDK/VQDPlayerCoordinator.h"

std::optional<std::int64_t>
VQFPlaylistCollectionCardContentDataSource::playerTypeFromAttributes(const platform::Dictionary& attributes) {
    auto found = attributes.find("music_source_id");
    if (found == attributes.end() || !found->second.isString()) return std::nullopt;
    bool exists = false;
    const auto type = VQDPlayerCoordinator::playerTypeFromString(found->second.string(), &exists);
    // The returned type alone cannot show an unknown name, so exists decides.
    return exists ? std::optional<std::int64_t>(type) : std::nullopt;
}

void VQFPlaylistCollectionCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    playerType_ = playerTypeFromAttributes(attributes);
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
}
