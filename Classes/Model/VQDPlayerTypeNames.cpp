/*
 * Maps a player type value to its fixed name through one stateless switch; a value without a case
 * gives an empty optional, not an empty string.
 */
#include "Classes/Model/VQDPlayerTypeNames.h"

#include "Classes/Model/VQDPlayerServiceType.h"

std::optional<std::string> VQDPlayerTypeNames::stringFromType(std::int64_t type) {
    switch (type) {
    case VQDPlayerServiceTypePreview: return "preview";
    case VQDPlayerServiceTypeLibrary: return "library";
    case VQDPlayerServiceTypeYouTube: return "youTube";
    case VQDPlayerServiceTypeQuery: return "Query";
    case VQDPlayerServiceTypeSpotify: return "spotify";
    case VQDPlayerServiceTypeAppleMusic: return "applemusic";
    default: return std::nullopt;
    }
}
