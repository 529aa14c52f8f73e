#pragma once

#include "PlayerSDK/VQDPlaylist.h"

// A playlist of a service that has playlists of its own; its items come through that service.
class VQDPlayerPlaylist : public VQDPlaylist {
public:
    VQDPlayerPlaylist(std::shared_ptr<const void> identifier, std::int64_t playerType)
        : VQDPlaylist(std::move(identifier)), playerType_(playerType) {}

    std::int64_t playerType() const { return playerType_; }
    virtual std::optional<std::string> ownerID() const { return std::nullopt; }

    // Asks the coordinator's service of the playlist's type.
    void loadItems(LoadCompletion completion) const override;

private:
    const std::int64_t playerType_;
};
