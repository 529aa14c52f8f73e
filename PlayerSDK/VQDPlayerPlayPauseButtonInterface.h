#pragma once

#include "PlayerSDK/VQDAudioPlayerState.h"
#include "PlayerSDK/VQDPlayerItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoItem;
class VQDPlayerPlayPauseButtonInterface;
class VQDPlaylistItem;
namespace platform {
class View;
}

enum VQDPlayerPlayPauseButtonStyle : long {
    VQDPlayerPlayPauseButtonStylePreview = 0,
    VQDPlayerPlayPauseButtonStyleAudioMedium = 1,
    VQDPlayerPlayPauseButtonStyleAudioSmall = 2,
    VQDPlayerPlayPauseButtonStyleVideoLarge = 3,
    VQDPlayerPlayPauseButtonStyleVideoMedium = 4,
    VQDPlayerPlayPauseButtonStyleHeaderToolbar = 5,
};

// Asked for the list to play when the button has none; calls the block once.
class VQDPlayerPlayPauseButtonPlaylistDataSource {
public:
    virtual ~VQDPlayerPlayPauseButtonPlaylistDataSource() = default;
    virtual void playlist(VQDPlayerPlayPauseButtonInterface& button,
                          std::function<void(std::optional<std::vector<VQDPlayerItem>>)> completionBlock) = 0;
};

// Told of each actual change of a play/pause button's state, after it happened, and of the
// user's choice of a service in its switcher's menu.
class VQDPlayerPlayPauseButtonDelegate {
public:
    virtual ~VQDPlayerPlayPauseButtonDelegate() = default;
    // Before the change: the button still shows the old state.
    virtual void willChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface&) {}
    virtual void didChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button, std::int64_t oldState) = 0;
    virtual void playerSwitched() {}
    // The user tapped the button (or a tap was simulated), before it acts on the tap.
    virtual void didTapPlayButton(VQDPlayerPlayPauseButtonInterface&) {}
};

// What rows ask of the play/pause button of one item: what a tap plays, the state shown for the
// item, its player switcher and its look. The player controls make the buttons and install the
// maker; until then rows get none and show no button. Main thread only.
class VQDPlayerPlayPauseButtonInterface {
public:
    using Items = std::vector<std::shared_ptr<PeravoItem>>;
    using Maker = std::function<std::shared_ptr<VQDPlayerPlayPauseButtonInterface>(long style)>;

    static void installMaker(Maker maker);
    // None while no maker is installed.
    static std::shared_ptr<VQDPlayerPlayPauseButtonInterface> makeWithStyle(long style);
    static void resetForTesting();

    virtual ~VQDPlayerPlayPauseButtonInterface() = default;
    // The button as a view, to add to a row.
    virtual std::shared_ptr<platform::View> view() = 0;
    virtual long style() const = 0;
    virtual void setItem(const std::shared_ptr<PeravoItem>& item, const std::optional<Items>& playlist,
                         const std::optional<std::string>& playlistName) = 0;
    virtual void setCardName(const std::optional<std::string>& name) = 0;
    virtual std::int64_t state() const = 0;
    // Made on first use.
    virtual std::shared_ptr<platform::View> playerSwitcherButton() = 0;
    virtual void setShowBackgroundWhilePlaying(bool show) = 0;
    virtual void setDelegate(std::weak_ptr<VQDPlayerPlayPauseButtonDelegate> delegate) = 0;
    // The play image's size relative to the style's own; a button without one ignores it.
    virtual void setPlayButtonImageScale(double) {}
    // A queue entry to play, and the list it plays in; a button without entries ignores it.
    virtual void setPlaylistItem(const std::shared_ptr<VQDPlaylistItem>&, std::optional<std::vector<VQDPlayerItem>>,
                                 std::optional<std::string>) {}
    // Asked for the list when a tap finds the button without one.
    virtual void setPlaylistDataSource(std::weak_ptr<VQDPlayerPlayPauseButtonPlaylistDataSource>) {}
    // Plays as soon as it is shown.
    virtual void setAutoPlay(bool) {}
    // Acts as the user's tap on the button.
    virtual void simulatePlayButtonTap() {}
};
