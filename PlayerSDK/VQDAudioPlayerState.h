#pragma once

#include <cstdint>

// What a player reports about its loaded item.
enum VQDAudioPlayerState : std::int64_t {
    VQDAudioPlayerStateIdle = 1,    // nothing loaded
    VQDAudioPlayerStateStopped = 2, // loaded and not playing, or played to its end
    VQDAudioPlayerStateLoading = 3, // asked to play, not yet playing
    VQDAudioPlayerStatePlaying = 4,
    VQDAudioPlayerStatePaused = 5,
};
