#pragma once

#include "Classes/Model/VQDPlayerServiceType.h"
#include "Classes/playerscreens/buttons/VQDPlayerSwitcherButton.h"
#include "Classes/playerscreens/buttons/VQDPlayerSwitcherButtonDelegate.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUAudioPlaybackProgressView.h"
#include "PlayerSDK/VQDPlayerItem.h"
#include "PlayerSDK/VQDPlayerPlayPauseButtonInterface.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQDPlayerPlayPauseButton;
class VQDPlaylistItem;

enum class VQDLoggingPreviewAction { Stop, Start, Pause, AutoStart };
enum class VQDLoggingPreviewType { FullAudio, Preview };
// "stop", "start", "pause", "autostart".
const char* VQDLoggingPreviewActionString(VQDLoggingPreviewAction action);
// "fullAudio", "preview".
const char* VQDLoggingPreviewTypeString(VQDLoggingPreviewType type);

// The play/pause control beside an item: decides from the item alone whether an enabled service
// can play it, queues its list with the coordinator and plays the tapped entry, pauses and resumes,
// and mirrors the coordinator's state for its own item with its image, progress ring, buffering
// spinner and backdrop. Owns the switcher its owner places beside it. The virtual members are the
// steps a subclass may replace. Follows the coordinator's notifications, posted on the main
// thread. Main thread only.
class VQDPlayerPlayPauseButton : public platform::View,
                                 public VQDPlayerPlayPauseButtonInterface,
                                 public VQUAudioPlaybackProgressViewDataSource,
                                 public VQDPlayerSwitcherButtonDelegate {
public:
    using PlayerItems = std::vector<VQDPlayerItem>;

    // Styles 0 to 5; any other value is a programming error.
    static std::shared_ptr<VQDPlayerPlayPauseButton> initWithStyle(long style);
    template <class Button>
    static std::shared_ptr<Button> createWithStyle(long style) {
        auto button = std::make_shared<Button>(style);
        button->setUp();
        return button;
    }
    // Makes rows' buttons: the video styles get the video button.
    static void installMaker();

    explicit VQDPlayerPlayPauseButton(long style);
    ~VQDPlayerPlayPauseButton() override;
    std::string className() const override { return "VQDPlayerPlayPauseButton"; }

    // VQDPlayerPlayPauseButtonInterface.
    std::shared_ptr<platform::View> view() override { return shared_from_this(); }
    long style() const override { return style_; }
    void setItem(const std::shared_ptr<PeravoItem>& item, const std::optional<Items>& playlist,
                 const std::optional<std::string>& playlistName) override;
    void setCardName(const std::optional<std::string>& name) override { cardName_ = name; }
    std::int64_t state() const override { return state_; }
    std::shared_ptr<platform::View> playerSwitcherButton() override { return switcherButton(); }
    void setShowBackgroundWhilePlaying(bool show) override { showBackgroundWhilePlaying_ = show; }
    void setDelegate(std::weak_ptr<VQDPlayerPlayPauseButtonDelegate> delegate) override { delegate_ = std::move(delegate); }
    void simulatePlayButtonTap() override { simulateTap(); }

    // Any player item (a recorded query too); clears itemType.
    void setPlayerItem(const std::optional<VQDPlayerItem>& item, std::optional<PlayerItems> playlist,
                       std::optional<std::string> playlistName);
    void setPlaylistItem(const std::shared_ptr<VQDPlaylistItem>& playlistItem, std::optional<PlayerItems> playlist,
                         std::optional<std::string> playlistName) override;

    const std::optional<VQDPlayerItem>& item() const { return item_; }
    const std::optional<PlayerItems>& playlist() const { return playlist_; }
    const std::optional<std::string>& playlistName() const { return playlistName_; }
    std::optional<std::int64_t> itemType() const { return itemType_; }
    std::shared_ptr<VQDPlayerPlayPauseButtonPlaylistDataSource> playlistDataSource() const { return playlistDataSource_.lock(); }
    void setPlaylistDataSource(std::weak_ptr<VQDPlayerPlayPauseButtonPlaylistDataSource> source) override {
        playlistDataSource_ = std::move(source);
    }
    std::shared_ptr<VQDPlayerPlayPauseButtonDelegate> delegate() const { return delegate_.lock(); }
    const std::optional<std::string>& cardName() const { return cardName_; }
    bool showBackgroundWhilePlaying() const { return showBackgroundWhilePlaying_; }
    bool autoPlay() const { return autoPlay_; }
    void setAutoPlay(bool autoPlay) override { autoPlay_ = autoPlay; }
    bool fakeDisabled() const { return fakeDisabled_; }
    bool animateDurationRing() const { return animateDurationRing_; }
    const std::shared_ptr<platform::Button>& playPauseButton() const { return playPauseButton_; }
    const std::shared_ptr<platform::View>& backgroundBlackView() const { return backgroundBlackView_; }
    const std::shared_ptr<VQUActivityIndicatorView>& existingBufferingActivityIndicator() const {
        return bufferingActivityIndicator_;
    }
    const std::shared_ptr<VQUAudioPlaybackProgressView>& existingPlaybackDurationView() const { return playbackDurationView_; }
    const std::shared_ptr<VQDPlayerSwitcherButton>& switcherButton();

    virtual bool showsPlaybackProgressRing() const { return showsPlaybackProgressRing_; }
    virtual void setShowsPlaybackProgressRing(bool shows);
    bool showsBufferingActivityIndicator() const { return showsBufferingActivityIndicator_; }
    virtual void setShowsBufferingActivityIndicator(bool shows);
    virtual void setState(std::int64_t state);

    // The replaceable steps.
    virtual std::vector<std::int64_t> playerPriorities() const;
    virtual VQDLoggingPreviewType loggingPreviewType() const { return VQDLoggingPreviewType::Preview; }
    // The ring, made on first read while rings are shown.
    virtual std::shared_ptr<VQUAudioPlaybackProgressView> playbackDurationView();
    virtual void updateForState(std::int64_t state);
    virtual void applyImageForState(std::int64_t state);
    virtual void applyImageInsetsForState(std::int64_t state);
    virtual void refreshStateFromCoordinator();
    virtual void activePlayerTypeChanged();
    virtual std::shared_ptr<const platform::Image> playImageForStyle(long style) const;
    virtual std::shared_ptr<const platform::Image> pauseImageForStyle(long style) const;
    virtual void playButtonTapped();
    virtual void handleTap();
    virtual void logPreviewAction(VQDLoggingPreviewAction action);
    virtual void logPlayerMenuEvent(const std::string& impression, const std::string& serviceName);
    void playerMenuItemDisplayed(std::int64_t playerType) override;
    void playerMenuItemSelected(std::int64_t playerType) override;

    void nowPlayingIndexChanged() { refreshStateFromCoordinator(); }
    void playerStateChanged() { refreshStateFromCoordinator(); }
    // Runs playButtonTapped as the user's tap would.
    void simulateTap() { playButtonTapped(); }

    // VQUAudioPlaybackProgressViewDataSource: the active player's numbers, 0 without one.
    double audioPlaybackProgressViewPlaybackDuration() override;
    double audioPlaybackProgressViewCurrentPlaybackTime() override;

    static std::shared_ptr<const platform::Image> emptyImage();
    static std::shared_ptr<const platform::Image> cannotPlayImageForStyle(long style);
    // Whether some enabled service can play the item: itemType's alone when set, else the first
    // of the priorities that can.
    bool isPlayable(const std::optional<VQDPlayerItem>& item) const;

protected:
    virtual void setUp();
    void applyItem(const std::optional<VQDPlayerItem>& item);
    void tearDownPlaybackDurationView();
    std::shared_ptr<VQUActivityIndicatorView> bufferingActivityIndicator();
    std::shared_ptr<platform::View> backdrop();
    void loadAndPlay(const PlayerItems& list);
    // The track's id when the item is a catalogue track.
    std::optional<std::string> trackIdForLogging() const;
    platform::SequenceChecker& mainSequence() { return mainSequence_; }
    std::int64_t storedState() const { return state_; }

private:
    std::optional<PlayerItems> playlist_;
    std::optional<std::string> playlistName_;
    std::optional<std::int64_t> itemType_;
    std::weak_ptr<VQDPlayerPlayPauseButtonPlaylistDataSource> playlistDataSource_;
    bool autoPlayLoggedOnce_ = false;
    bool animateDurationRing_ = false;
    std::weak_ptr<VQDPlayerPlayPauseButtonDelegate> delegate_;
    std::optional<std::string> cardName_;
    bool showBackgroundWhilePlaying_ = false;
    bool autoPlay_ = false;
    std::shared_ptr<platform::Button> playPauseButton_;
    std::shared_ptr<VQDPlayerSwitcherButton> playerSwitcherButton_;
    bool fakeDisabled_ = false;
    bool showsPlaybackProgressRing_ = true;
    bool showsBufferingActivityIndicator_ = true;
    std::int64_t state_ = 1;
    std::optional<VQDPlayerItem> item_;
    std::shared_ptr<platform::View> backgroundBlackView_;
    std::shared_ptr<VQUAudioPlaybackProgressView> playbackDurationView_;
    std::shared_ptr<VQUActivityIndicatorView> bufferingActivityIndicator_;
    long style_;
    std::vector<platform::ScopedObserver> observers_;
    platform::SequenceChecker mainSequence_;
};
