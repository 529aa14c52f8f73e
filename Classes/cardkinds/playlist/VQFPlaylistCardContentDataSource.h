#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <cstdint>
#include <optional>
#include <string>

// The content of a playlist card: which service holds the playlist and, for the streaming
// service, the playlist's URI. Made only from a card element's attributes.
class VQFPlaylistCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFPlaylistCardContentDataSource";

    // "music_source_id" names the service; "playlist_id" is "<user> <playlist>", two non-empty
    // words joined by one space, anything else gives no URI.
    void initWithXMLAttributes(const platform::Dictionary& attributes) override;
    std::string className() const override { return kClassName; }

    const std::optional<std::int64_t>& playerType() const { return playerType_; }
    const std::optional<std::string>& playlistID() const { return playlistID_; }

    static std::optional<std::string> playlistURIFromPlaylistID(const std::string& playlistID);

private:
    std::optional<std::int64_t> playerType_;
    std::optional<std::string> playlistID_;
};
