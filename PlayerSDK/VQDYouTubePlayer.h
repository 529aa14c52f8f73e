#pragma once

#include "PlayerSDK/VQDAudioPlayerBase.h"
#include "PlayerSDK/VQDVideoPlayerViewProvider.h"
#include "PlayerSDK/VQUYouTubePlayerHoverView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/EmbeddedVideoPlayerView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Plays the video site's videos in the embedded player of the one hover view. While a video
// plays the screen stays on and the assistant's wake phrase follows what the video asks; the
// lock-screen controls go away while the application is not active. A pause asked for while the
// application is in transition, or a lost network, pauses the video when it next reports
// playing. Main thread only: the view's calls, the notifications and the coordinator's calls.
class VQDYouTubePlayer : public VQDAudioPlayerBase,
                         public VQDVideoPlayerViewProvider,
                         public platform::EmbeddedVideoPlayerViewDelegate,
                         public std::enable_shared_from_this<VQDYouTubePlayer> {
public:
    // Where the video action events are logged from: the top screen of the central navigation.
    struct LogScreen {
        std::optional<std::string> pageIdentity;
        std::optional<std::string> layoutID; // a card page's
    };
    // What the player reaches above the player library; the areas that own them fill them in at
    // launch.
    struct Hooks {
        std::function<void(bool enable)> setEnableHotPhrase;
        std::function<std::optional<LogScreen>()> topScreen;
    };
    static Hooks& hooks();
    static void resetForTesting();

    static constexpr const char* kOrigin = "https://www.varnello.net";
    static constexpr std::size_t kMaximumVideoIDLength = 64;

    static std::shared_ptr<VQDYouTubePlayer> sharedInstance();
    static std::shared_ptr<VQDYouTubePlayer> create();
    VQDYouTubePlayer();

    // Letters, digits, "-" and "_", at most kMaximumVideoIDLength of them.
    static bool isWellFormedVideoID(const std::string& videoID);
    // None without an item or while the application is not active: a text is itself the ID, a
    // track gives its video partner "id", a video its video ID; a malformed ID counts as none.
    static std::optional<std::string> videoIDForItem(const std::optional<VQDPlayerItem>& item);
    // The player variables every load uses.
    static platform::Dictionary playerVariables();

    // The host view, made on first use with this player as its embedded view's delegate.
    std::shared_ptr<VQUYouTubePlayerHoverView> playerView();
    // The hover view, lent to the landscape video screen.
    std::shared_ptr<platform::View> videoHostView() override { return playerView(); }
    bool hasPlayerView() const { return playerView_ != nullptr; }
    const std::optional<std::string>& videoId() const { return videoId_; }
    bool isLoadingItem() const { return loadingItem_; }
    bool shouldPlayItemAfterReady() const { return shouldPlayItemAfterReady_; }
    bool shouldPauseAfterForegrounding() const { return shouldPauseAfterForegrounding_; }

    std::int64_t type() const override { return VQDPlayerServiceTypeYouTube; }
    std::int64_t state() const override;
    double currentPlaybackTime() const override;
    void setCurrentPlaybackTime(double seconds) override;
    double playbackDuration() const override;
    void loadItem(const VQDPlayerItem& item, LoadCompletion completion) override;
    void play(Completion completion) override;
    void pause(Completion completion) override;
    void stop(Completion completion) override;
    std::optional<VQDPlayerItem> playableItemForItem(const VQDPlayerItem& item) const override;

    void playerViewDidBecomeReady(platform::EmbeddedVideoPlayerView& view) override;
    void playerViewDidChangeToState(platform::EmbeddedVideoPlayerView& view, platform::EmbeddedVideoPlayerState state) override;
    // The video cannot be played (its card or its sound failed): a play asked for, or one under
    // way, is said to have failed and its completion runs, so the controls waiting on it come
    // back; the queue stays where it is.
    void playerViewReceivedError(platform::EmbeddedVideoPlayerView& view, long code) override;
    // Posts kVQDPlayerPlaybackTimeChangedNotification.
    void playerViewDidPlayTime(platform::EmbeddedVideoPlayerView& view, float seconds) override;
    static platform::ColorPtr playerViewPreferredWebViewBackgroundColor();

    void appWillResignActive();
    void appDidBecomeActive();
    void reachabilityChanged();

private:
    void observeApplication();
    platform::EmbeddedVideoPlayerView& embeddedView() { return *playerView()->ytPlayerView(); }
    platform::EmbeddedVideoPlayerState viewState() const;
    bool isActivePlayer() const;
    void reportStateChanged();
    void setHotPhrase(bool enable);
    void logVideoAction(const std::string& action);

    Completion stopCompletionBlock_;
    Completion pauseCompletionBlock_;
    Completion playCompletionBlock_;
    std::optional<std::string> videoId_;
    std::shared_ptr<VQUYouTubePlayerHoverView> playerView_;
    bool loadingItem_ = false;
    bool shouldPlayItemAfterReady_ = false;
    bool shouldPauseAfterForegrounding_ = false;
    std::vector<platform::ScopedObserver> observers_;
    platform::SequenceChecker sequence_;
};
