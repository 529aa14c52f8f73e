#pragma once

#include "Classes/Model/VQDNowPlayingInfo.h"
#include "Classes/Model/VQDPlayerServiceType.h"
#include "PlayerSDK/VQDAudioPlayer.h"
#include "PlayerSDK/VQDPlayerCoordinatorDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/media/RemoteCommandCenter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoTrack;
class VQDMediaContainer;
class VQDPeravoLyricsAligner;
class VQDPlayerService;
class VQDPlayerUIControlsView;
class VQDPlaylist;
class VQDPlaylistItem;

inline constexpr const char* kVQDNowPlayingIndexChangedNotification = "nowPlayingIndexChangedNotification";
inline constexpr const char* kVQDActivePlayerTypeChangedNotification = "activePlayerTypeChangedNotification";
inline constexpr const char* kVQDPlayerStateChangedNotification = "playerStateChangedNotification";
inline constexpr const char* kVQDPlayerPlaylistLoadedNotification = "playerPlaylistLoadedNotification";
inline constexpr const char* kVQDDefaultPlayerTypeChangedNotification = "defaultPlayerTypeChangedNotification";
inline constexpr const char* kVQDLoopModeChangedNotification = "loopModeChangedNotification";
inline constexpr const char* kVQDActivePlayerWillChangeUserInfo = "activePlayerWillChangeUserInfo";
inline constexpr const char* kVQDPreviousActivePlayerUserInfo = "previousActivePlayerUserInfo";

// The one playback hub. Every play goes through playItemAtIndex; it keeps the queue, the index now
// playing, the loop mode and the active player, picks the service of each item, answers the lock
// screen and tells the screens through its notifications. Main thread only.
class VQDPlayerCoordinator : public VQDAudioPlayerDelegate,
                             public VQDPlayerCoordinatorDelegate,
                             public std::enable_shared_from_this<VQDPlayerCoordinator> {
public:
    using Items = std::vector<std::shared_ptr<VQDPlaylistItem>>;
    using Completion = std::function<void()>;
    using PlayCompletion = std::function<void(bool played)>;

    enum LoopMode : std::int64_t { LoopModeOff = 0, LoopModeSingleSong = 1, LoopModeAll = 2 };
    // The assistant's values: "single_song", "all", anything else off.
    static LoopMode loopModeFromString(const std::string& text);
    static std::optional<LoopMode> loopModeFromRawValue(std::int64_t raw);

    static constexpr std::int64_t nowPlayingIndexUndefined = -1;

    // What the layers above the player library supply. Each has a default that keeps the
    // coordinator working alone: no mixing to undo, the media container's lookup, a chooser that closes at
    // once, signed out, no premium account, no screen name and no toast.
    struct Hooks {
        // The audio manager's switch away from mixing with other audio; true when it switched.
        std::function<void(std::function<void(bool switched)>)> changeAudioSessionMixWithOthersOverrideIfNeeded;
        // Looks a catalogue track's details up (by default the media container's run), then calls back on the main queue.
        std::function<void(const std::shared_ptr<PeravoTrack>&, Completion)> runTrackLookup;
        // Submits an application link and calls back once its request finished.
        std::function<void(const std::string& link, Completion didFinish)> submitLinkRequest;
        std::function<bool()> isLoggedIn;
        std::function<bool()> isPremiumUser;
        std::function<std::optional<std::string>()> screenNameForLogging;
        // Shows a toast with the given text: where the no-connection or the unable-to-play toast belongs.
        std::function<void(const std::string& text)> showNoConnectionToast;
        std::function<void(const std::string& text)> showUnableToPlaySongToast;
        // Draws uniformly from 0 to upperBound - 1 (0 for a bound below 2).
        std::function<std::uint32_t(std::uint32_t upperBound)> randomUniform;
    };

    using ServiceMaker = std::function<std::shared_ptr<VQDPlayerService>()>;
    // A back end installs its service before the type is first asked for; an uninstalled type
    // gets a stub service whose player plays nothing.
    static void setPlayerServiceMaker(std::int64_t type, ServiceMaker maker);

    static std::shared_ptr<VQDPlayerCoordinator> sharedInstance();
    static void resetForTesting();

    // The players' name of the type (VQDPlayerTypeNames); none for an unknown value.
    static std::optional<std::string> playerTypeStringFromPlayerType(std::int64_t type);
    // Case-insensitive; 1 and *exists false when no service has the text.
    static std::int64_t playerTypeFromString(const std::string& text, bool* exists);
    // The maker's API method address: the "api_base_url" setting (else the local service or the
    // maker's host), "/v2/?method=" and the method.
    static std::string apiMethodURLString(const std::string& methodAndQuery);
    static constexpr const char* kFullSongChooserLink = "varnello://open?page=listen_to_full_song_page";

    VQDPlayerCoordinator();
    ~VQDPlayerCoordinator() override;
    VQDPlayerCoordinator(const VQDPlayerCoordinator&) = delete;
    VQDPlayerCoordinator& operator=(const VQDPlayerCoordinator&) = delete;

    const Hooks& hooks() const { return hooks_; }
    void setHooks(Hooks hooks);

    // Queue and transport.
    void loadPlaylist(std::shared_ptr<VQDPlaylist> playlist, bool shuffle, bool startPlayingImmediately, Completion completion);
    void playItemAtIndex(std::int64_t index, PlayCompletion completion);
    void playPreviousItemWithCompletionBlock(PlayCompletion completion);
    void playNextItem(PlayCompletion completion);
    void playPreviousItem(PlayCompletion completion);
    void playCurrentItem(PlayCompletion completion);
    void skipToItemWithOffsetRelativeToCurrentWithOffset(std::int64_t offset, PlayCompletion completion);
    void quilloCommandSkipToItemWithOffset(std::int64_t offset, std::int64_t index, PlayCompletion completion);
    void skipToItemWithOffsetRelativeToLast(std::int64_t offset, PlayCompletion completion);
    std::optional<std::int64_t> adjacentItemIndex(bool next) const;
    void changePlaylistItemTypeAndPlay(std::int64_t index, std::int64_t newItemType, Completion completion);
    void shuffleCurrentQueue();
    void stopWithCompletionBlock(Completion completion);
    void pauseWithCompletionBlock(Completion completion);
    void resume(Completion completion);

    std::int64_t playerState() const;
    double playbackDuration() const;
    double currentPlaybackTime() const;
    void setCurrentPlaybackTime(double seconds);

    const std::optional<Items>& queue() const { return queue_; }
    void setQueue(std::optional<Items> queue) { queue_ = std::move(queue); }
    const std::shared_ptr<VQDAudioPlayer>& activePlayer() const { return activePlayer_; }
    void setActivePlayer(std::shared_ptr<VQDAudioPlayer> player) { activePlayer_ = std::move(player); }
    std::int64_t nowPlayingIndex() const { return nowPlayingIndex_; }
    void setNowPlayingIndex(std::int64_t index) { nowPlayingIndex_ = index; }
    std::shared_ptr<VQDPlaylistItem> nowPlayingItem() const;
    bool hasPlaylistItems() const { return queue_ && !queue_->empty(); }
    const std::shared_ptr<VQDPlaylist>& originalPlaylist() const { return originalPlaylist_; }

    // The loop mode lives in the user default "player_loop_mode"; a stored value outside 0 to 2 reads off.
    LoopMode loopMode() const;
    void setLoopMode(LoopMode mode);

    // Shuffles from the start index with randomUniform: the prefix stays, the rest is drawn.
    Items shuffledItems(Items items, std::size_t start) const;

    // Player choice.
    std::shared_ptr<VQDPlayerService> playerServiceOfType(std::int64_t type);
    bool canPlayPlaylistItem(const VQDPlaylistItem& item);
    std::optional<std::int64_t> playerTypeForPlaylistItem(const VQDPlaylistItem& item);
    std::optional<std::int64_t> playerTypeForItemFromPriorities(const VQDPlayerItem& item);
    bool serviceEnabledForType(std::int64_t type);
    std::int64_t defaultPlayer() const { return defaultPlayer_; }
    void setDefaultPlayer(std::int64_t type) { setDefaultPlayer(type, true, nullptr); }
    void setDefaultPlayer(std::int64_t type, bool reportToServer, PlayCompletion completion);
    const std::vector<std::int64_t>& playerPrioritiesForPeravoTrack() const { return playerPrioritiesForPeravoTrack_; }
    std::shared_ptr<VQDPeravoLyricsAligner> lyricsAlignerForMediaContainer(const std::shared_ptr<VQDMediaContainer>& container);
    bool hasPendingFullSongChoice() const { return static_cast<bool>(selectDefaultPlayerCompletionBlock_); }

    // Lock screen.
    bool takeoverLockScreen() const { return takeoverLockScreen_; }
    void setTakeoverLockScreen(bool takeover);
    void updateNowPlayingInfo(const std::optional<VQDNowPlayingDictionary>& info);
    std::shared_ptr<VQDPlayerUIControlsView> controlsViewForItemAtIndex(std::int64_t index, bool* outsideQueue);

    std::shared_ptr<VQDPlayerCoordinatorDelegate> delegate() const;
    void setDelegate(std::weak_ptr<VQDPlayerCoordinatorDelegate> delegate) { delegate_ = std::move(delegate); }

    // VQDPlayerCoordinatorDelegate: the coordinator's own answers.
    std::optional<std::string> screenNameForLogging() override;
    void showNoConnectionToast() override;
    void showUnableToPlaySongToast() override;

    // VQDAudioPlayerDelegate: only the active player's reports count.
    void audioPlayerDidFinishPlaying(const std::optional<VQDPlayerItem>& item, std::int64_t playerType, bool failed) override;
    void audioPlayerStateChanged(std::int64_t playerType) override;

    void reachabilityChanged();
    void linkRequestDidFinish();

private:
    struct PlayRun;

    void setUp();
    void registerRemoteCommands();
    void unregisterRemoteCommands();
    bool networkUnreachable() const;

    void startPlay(std::shared_ptr<PlayRun> run, bool checkNetwork);
    void playAttemptLoop(std::shared_ptr<PlayRun> run);
    void playOnce(const std::shared_ptr<PlayRun>& run);
    void startOfPlayback(const std::shared_ptr<PlayRun>& run);
    void resolveItem(const std::shared_ptr<PlayRun>& run, std::shared_ptr<VQDPlaylistItem> item);
    void choosePlayer(const std::shared_ptr<PlayRun>& run, std::shared_ptr<VQDPlaylistItem> item);
    void prepareAudioSession(const std::shared_ptr<PlayRun>& run, std::shared_ptr<VQDPlaylistItem> item,
                             std::shared_ptr<VQDAudioPlayer> player);
    void activateAndLoad(const std::shared_ptr<PlayRun>& run, std::shared_ptr<VQDPlaylistItem> item,
                         std::shared_ptr<VQDAudioPlayer> player);
    void attemptFinished(const std::shared_ptr<PlayRun>& run, bool played);
    void finishRun(const std::shared_ptr<PlayRun>& run, bool played);
    bool superseded(const PlayRun& run) const;

    void fetchNowPlayingInfo(const std::shared_ptr<VQDPlaylistItem>& item);
    void storeDefaultPlayer(std::int64_t type, bool announce = true);
    void storeLastPlayedTrack(const std::shared_ptr<PeravoTrack>& track);
    void postIndexChanged(const void* object, platform::Dictionary userInfo = {});
    void playlistItemNowPlayingInfoChanged(const platform::Notification& notification);
    void playAdjacentFromRemoteCommand(bool next);
    void logPlayerUIEvent(const std::string& element);
    struct TrackLogValues;
    std::optional<TrackLogValues> trackLogValues();
    void logPlay();
    void logTrackEnded();

    std::weak_ptr<VQDPlayerCoordinatorDelegate> delegate_;
    std::function<void()> selectDefaultPlayerCompletionBlock_;
    std::shared_ptr<VQDPlaylist> originalPlaylist_;
    std::optional<Items> queue_;
    std::shared_ptr<VQDAudioPlayer> activePlayer_;
    std::int64_t nowPlayingIndex_ = nowPlayingIndexUndefined;
    bool takeoverLockScreen_ = true;
    std::vector<std::int64_t> playerPrioritiesForPeravoTrack_{2, 1, 3};
    std::int64_t defaultPlayer_ = 1;

    Hooks hooks_;
    bool setUpDone_ = false;
    std::map<std::int64_t, std::shared_ptr<VQDPlayerService>> services_;
    // Each play started from outside counts up; a play that waits while a newer one started gives way.
    std::uint64_t playGeneration_ = 0;
    std::vector<platform::ScopedObserver> observers_;
    std::weak_ptr<platform::RemoteCommandCenter> commandCenter_;
    std::vector<std::pair<platform::RemoteCommand*, platform::RemoteCommand::Target>> commandTargets_;
    platform::SequenceChecker mainSequence_;
};
