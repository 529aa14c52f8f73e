/*
 * Drives live alignment from the track's own aligned lyrics and the active player's clock. The
 * alignment state gates run(), so it must be aligned before run() has an effect.
 */
#include "PlayerSDK/VQDPlayerLyricsAligner.h"

#include "Classes/Model/PeravoTrack.h"
#include "PlayerSDK/VQDAudioPlayer.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"

VQDPlayerLyricsAligner::VQDPlayerLyricsAligner(const std::shared_ptr<VQDMediaContainer>& container)
    : VQDPeravoLyricsAligner(container) {}

void VQDPlayerLyricsAligner::updateAlignmentState() {
    setAlignmentState(track_ && track_->lyricsAligned() ? kAlignmentAligned : kAlignmentNotFound);
}

void VQDPlayerLyricsAligner::run() {
    mainSequence_.checkCalledOnValidSequence();
    // A repeated call stops here, so the live alignment is not started twice; stop() has the
    // matching guard.
    if (isRunning() || alignmentState() != kAlignmentAligned) return;
    setIsRunning(true);
    runLiveAlignment();
}

void VQDPlayerLyricsAligner::stop() {
    mainSequence_.checkCalledOnValidSequence();
    if (!isRunning()) return;
    stopLiveAlignment();
    setIsRunning(false);
}

double VQDPlayerLyricsAligner::alignmentTime() {
    mainSequence_.checkCalledOnValidSequence();
    if (!track_ || !track_->lyricsAligned()) return 0;
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    // Stays empty both when nothing is playing and when the playing item is not a catalogue track.
    std::optional<std::string> playing;
    if (auto nowPlaying = coordinator->nowPlayingItem())
        if (auto track = VQDPlayerItemTrack(nowPlaying->item())) playing = track->trackId();
    if (playing != track_->trackId()) return 0;
    const auto& player = coordinator->activePlayer();
    // With the right track but no active player, the time is 0.
    return player ? player->currentPlaybackTime() : 0;
}
