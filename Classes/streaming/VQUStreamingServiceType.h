#pragma once

#include <cstdint>

// The music-streaming service connected to the application; one at a time.
enum class VQUStreamingServiceType : std::uint8_t {
    none = 0,
    spotify = 1,
    appleMusic = 2,
};
