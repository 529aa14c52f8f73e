/*
 * Holds back the pause that answers an explicit stop, so stop's completion runs on it instead of
 * the base handler. stop() arms a flag and mpMusicPlayerStateChanged() spends it; other changes
 * reach baseStateHandler().
 */
#include "PlayerSDK/VQDAudioMusicAssetPlayer11_3.h"

std::shared_ptr<VQDAudioMusicAssetPlayer11_3> VQDAudioMusicAssetPlayer11_3::create() {
    std::shared_ptr<VQDAudioMusicAssetPlayer11_3> player(new VQDAudioMusicAssetPlayer11_3());
    player->start();
    return player;
}

void VQDAudioMusicAssetPlayer11_3::stop(Completion completion) {
    stopCalledExplicitely_ = false;
    const auto now = state();
    if (now == VQDAudioPlayerStateLoading || now == VQDAudioPlayerStatePlaying) {
        // Set before the command goes out, since the pause may be reported during the call.
        stopCalledExplicitely_ = true;
        keepAndSend(stopCompletionBlock_, std::move(completion), &platform::MusicPlayerController::stop);
    } else if (completion) {
        completion();
    }
}

// The pause the system reports for a stop ends the stop, and nothing else hears of it.
void VQDAudioMusicAssetPlayer11_3::mpMusicPlayerStateChanged() {
    if (systemState() == SystemState::Paused && stopCalledExplicitely_) {
        // Cleared first, because the completion may call stop() again.
        stopCalledExplicitely_ = false;
        runAndClear(stopCompletionBlock_);
        return;
    }
    baseStateHandler();
}
