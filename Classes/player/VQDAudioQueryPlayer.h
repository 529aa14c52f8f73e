#pragma once

#include "PlayerSDK/VQDAudioPlayerBase.h"
#include "platform/foundation/SequenceChecker.h"

#include <memory>

// Plays back what the microphone recorded for a stored search, without its pre-listening audio,
// through the audio manager's input/output unit. It cannot seek or resume; it reads as playing
// while the unit plays. One shared instance. Main thread.
class VQDAudioQueryPlayer : public VQDAudioPlayerBase, public std::enable_shared_from_this<VQDAudioQueryPlayer> {
public:
    // Seconds, whatever the recording's length.
    static constexpr double kPlaybackDuration = 30;
    // When the unit reports playing after a start.
    static constexpr double kStartedReportDelay = 0.3;

    static std::shared_ptr<VQDAudioQueryPlayer> sharedInstance();
    static void resetForTesting();

    std::int64_t type() const override;
    std::int64_t state() const override;
    double playbackDuration() const override { return kPlaybackDuration; }
    void loadItem(const VQDPlayerItem& item, LoadCompletion completion) override;
    void play(Completion completion) override;
    // Pause and stop both end the playback; there is no resuming.
    void pause(Completion completion) override;
    void stop(Completion completion) override;
    // A stored search whose recording can be read and decoded.
    std::optional<VQDPlayerItem> playableItemForItem(const VQDPlayerItem& item) const override;

private:
    void reportStateChanged();

    platform::SequenceChecker sequence_;
};
