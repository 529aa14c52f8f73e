#pragma once

#include "PlayerSDK/VQDAudioPlayerBase.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/media/MediaItem.h"
#include "platform/media/MusicPlayerController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQDMediaCache;

// Plays device-library songs through the shared system music player. The player keeps no copy
// of the system player's state: every read goes there. While it plays the screen stays on;
// when playback pauses for a second, ends or moves to another kind of player, the audio
// session goes back to the recognition pipeline. Main thread.
class VQDAudioMusicAssetPlayer : public VQDAudioPlayerBase, public std::enable_shared_from_this<VQDAudioMusicAssetPlayer> {
public:
    using SystemState = platform::MusicPlayerController::PlaybackState;

    // What the players reach above the player library; the launch installs them.
    struct Hooks {
        std::function<std::shared_ptr<VQDMediaCache>()> mediaCache;
        std::function<bool()> isApplicationActive;
        std::function<void(bool disabled)> setIdleTimerDisabled;
        // Gives the audio session back to the recognition pipeline once it is active again.
        std::function<void()> reestablishAudioPipeline;
    };
    static void setHooks(Hooks hooks);
    static const Hooks& hooks();
    static void resetForTesting();

    // The recognition start waits this long while one of these players is the active one.
    static constexpr double timeDelayBeforeDeactivatingAppleMusicAudioSession = 1.0;
    static constexpr double kFinishReportDelay = 0.5;

    // A library song itself, or a catalogue track's first song in the media cache.
    static std::shared_ptr<const platform::MediaItem> mediaItemForItem(const std::optional<VQDPlayerItem>& item);

    static std::shared_ptr<VQDAudioMusicAssetPlayer> create();
    // Whether the running system reports a stop as a pause (11.3 and later).
    static bool systemVersionAtLeast11_3();
    // The one player of a kind (2 library, 6 catalogue) for the process, made on first use.
    static std::shared_ptr<VQDAudioMusicAssetPlayer> sharedPlayer(std::int64_t type, bool systemVersion11_3);
    ~VQDAudioMusicAssetPlayer() override;

    std::int64_t type() const override { return VQDPlayerServiceTypeLibrary; }
    std::int64_t state() const override;
    double currentPlaybackTime() const override;
    void setCurrentPlaybackTime(double seconds) override;
    double playbackDuration() const override;
    void loadItem(const VQDPlayerItem& item, LoadCompletion completion) override;
    void play(Completion completion) override;
    void pause(Completion completion) override;
    void stop(Completion completion) override;
    std::optional<VQDPlayerItem> playableItemForItem(const VQDPlayerItem& item) const override;

    void reenableMic();
    bool songPlayedAtleastFor1Sec() const { return songPlayedAtleastFor1Sec_; }

protected:
    VQDAudioMusicAssetPlayer() = default;
    // Sets the system player up and observes it and the coordinator.
    void start();
    static platform::MusicPlayerController& systemPlayer();
    SystemState systemState() const { return systemPlayer().playbackState(); }

    virtual void mpMusicPlayerStateChanged();
    void baseStateHandler();
    // Keeps the completion and sends the command.
    void keepAndSend(Completion& slot, Completion completion, void (platform::MusicPlayerController::*command)());
    static void runAndClear(Completion& slot);

    // The catalogue players' load: a store id.
    void loadAppleMusicItem(const VQDPlayerItem& item, LoadCompletion completion);

    Completion stopCompletionBlock_;

private:
    void nowPlayingIndexChanged(const platform::Notification& notification);
    void coordinatorPlayerStateChanged();

    mutable bool songPlayedAtleastFor1Sec_ = false;
    Completion playCompletionBlock_;
    Completion pauseCompletionBlock_;
    std::shared_ptr<platform::Timer> reenableTimer_;
    std::vector<platform::ScopedObserver> observers_;
    platform::SequenceChecker sequence_;
};
