#pragma once

#include "PlayerSDK/VQDAudioPlayerBase.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class StreamPlayer;
class StreamObservation;
} // namespace platform

// The preview player: a track's preview, or any http(s) audio URL, as a network stream on the
// platform's stream player. One shared instance. Main thread: the stream reports on the main queue.
class VQDAudioStreamPlayer : public VQDAudioPlayerBase, public std::enable_shared_from_this<VQDAudioStreamPlayer> {
public:
    static std::shared_ptr<VQDAudioStreamPlayer> sharedInstance();
    static void resetForTesting();
    // The preview URL text of a track, or a text item that is itself a URL with a scheme.
    static std::optional<std::string> previewURLForItem(const std::optional<VQDPlayerItem>& item);

    VQDAudioStreamPlayer();
    ~VQDAudioStreamPlayer() override;

    std::int64_t type() const override;
    std::int64_t state() const override;
    // Completes once the stream can play (true) or cannot (false); a newer load or a stop
    // completes a waiting one with false.
    void loadItem(const VQDPlayerItem& item, LoadCompletion completion) override;
    void play(Completion completion) override;
    void pause(Completion completion) override;
    void stop(Completion completion) override;
    double currentPlaybackTime() const override;
    // Rounded to the nearest whole second.
    void setCurrentPlaybackTime(double seconds) override;
    double playbackDuration() const override;
    std::optional<VQDPlayerItem> playableItemForItem(const VQDPlayerItem& item) const override;

    const std::shared_ptr<platform::StreamPlayer>& player() const { return player_; }
    // Why the latest failed stream could not play, and how many have failed: for whoever
    // reports it, since the player moves on without a word.
    const std::string& lastFailure() const { return lastFailure_; }
    std::int64_t failureCount() const { return failureCount_; }

private:
    void timeControlStatusChanged();
    void itemStatusChanged();
    void streamEnded(const platform::Notification& notification, bool failed);
    void reportFinished(bool failed);
    void noteFailure(std::string why);
    void dropStream();

    std::shared_ptr<platform::StreamPlayer> player_;
    Completion pauseCompletionBlock_;
    Completion playCompletionBlock_;
    LoadCompletion loadCompletionBlock_;
    std::vector<std::unique_ptr<platform::StreamObservation>> observers_;
    std::vector<platform::ScopedObserver> notifications_;
    std::string lastFailure_;
    std::int64_t failureCount_ = 0;
    platform::SequenceChecker sequence_;
};
