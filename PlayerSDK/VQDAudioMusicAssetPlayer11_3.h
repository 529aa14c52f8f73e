#pragma once

#include "PlayerSDK/VQDAudioMusicAssetPlayer.h"

// From system 11.3 on the system reports a stop as a pause: a stop sent while loading or
// playing completes on that pause, and nothing else hears of it.
class VQDAudioMusicAssetPlayer11_3 : public VQDAudioMusicAssetPlayer {
public:
    static std::shared_ptr<VQDAudioMusicAssetPlayer11_3> create();
    void stop(Completion completion) override;
    bool stopCalledExplicitely() const { return stopCalledExplicitely_; }

protected:
    VQDAudioMusicAssetPlayer11_3() = default;
    void mpMusicPlayerStateChanged() override;

private:
    bool stopCalledExplicitely_ = false;
};
