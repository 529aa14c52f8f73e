/*
 * Reads a playlist card's player type and playlist from its XML attributes, turning the two-part
 * ID into a URI.
 */
#include "Classes/cardkinds/playlist/VQFPlaylistCardContentDataSource.h"

#include "Classes/cardkinds/playlist/VQFPlaylistCollectionCardContentDataSource.h"

std::optional<std::string> VQFPlaylistCardContentDataSource::playlistURIFromPlaylistID(const std::string& playlistID) {
    const auto space = playlistID.find(' ');
    if (space == std::string::npos) return std::nullopt;
    const std::string user = playlistID.substr(0, space);
    const std::string playlist = playlistID.substr(space + 1);
    // Exactly one space must separate two non-empty parts: "u1 42" gives
    // "spotify:user:u1:playlist:42", while "u1", " 42" and "a b c" give none.
    if (user.empty() || playlist.empty() || playlist.find(' ') != std::string::npos) return std::nullopt;
    return "spotify:user:" + user + ":playlist:" + playlist;
}

void VQFPlaylistCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    // Cleared first, so a second call without these attributes doesn't keep the old playlist.
    playerType_.reset();
    playlistID_.reset();
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    playerType_ = VQFPlaylistCollectionCardContentDataSource::playerTypeFromAttributes(attributes);
    if (auto found = attributes.find("playlist_id"); found != attributes.end() && found->second.isString())
        playlistID_ = playlistURIFromPlaylistID(found->second.string());
}
