#include "PlayerSDK/VQDAudioPlayer.h"

void VQDAudioPlayer::togglePlayPause() {
    // A loading player is paused too, so the toggle never starts a second play.
    const auto current = state();
    if (current == VQDAudioPlayerStatePlaying || current == VQDAudioPlayerStateLoading)
        pause(nullptr);
    else
        play(nullptr);
}
