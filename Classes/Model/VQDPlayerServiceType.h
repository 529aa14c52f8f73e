#pragma once

#include <cstdint>

// The playback back ends; one value serves as player type, service type and playlist item type.
enum VQDPlayerServiceType : std::int64_t {
    VQDPlayerServiceTypePreview = 1,
    VQDPlayerServiceTypeLibrary = 2,
    VQDPlayerServiceTypeYouTube = 3,
    VQDPlayerServiceTypeQuery = 4,
    VQDPlayerServiceTypeSpotify = 5,
    VQDPlayerServiceTypeAppleMusic = 6,
};
