#pragma once

#include "PlayerSDK/VQDPlayerServiceType.h"

#include <optional>
#include <string>

// The coordinator of every player. So far it answers the type texts by which services and the
// catalogue's service IDs name a player.
class VQDPlayerCoordinator {
public:
    // "preview", "library", "youTube", "Query", "spotify", "applemusic"; none for any other value.
    static std::optional<std::string> playerTypeStringFromPlayerType(std::int64_t type);
};
