#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The players' names for their types, the one table of them: the catalogue items read their
// per-player attributes by it, the player coordinator and its screens log and match by it. A pure
// function: any thread.
class VQDPlayerTypeNames {
public:
    // "preview", "library", "youTube", "Query", "spotify", "applemusic"; none for any other value.
    static std::optional<std::string> stringFromType(std::int64_t type);
};
