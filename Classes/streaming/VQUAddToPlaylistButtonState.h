#pragma once

#include <optional>

// What the add-to-playlist button offers for its item.
enum class VQUAddToPlaylistButtonState : long {
    // No item, or no streaming service can be connected.
    unavailable = 0,
    // Services can be connected, none is: a tap opens the chooser.
    chooseService = 1,
    // The connected service has the track.
    addToPlaylist = 2,
    // The connected service lacks the track (or the item is no catalogue track).
    trackNotAvailable = 3,
};

// None for a raw value outside 0 to 3.
inline std::optional<VQUAddToPlaylistButtonState> VQUAddToPlaylistButtonStateFromRawValue(long raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<VQUAddToPlaylistButtonState>(raw);
}
