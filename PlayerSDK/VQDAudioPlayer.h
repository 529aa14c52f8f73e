#pragma once

#include "Classes/Model/VQDPlayerServiceType.h"
#include "PlayerSDK/VQDAudioPlayerState.h"
#include "PlayerSDK/VQDPlayerItem.h"

#include <functional>
#include <memory>
#include <optional>

// Posted by a player, itself the sender (as a VQDAudioPlayer), whose position moves on screen
// between the once-a-second reads of its time (a video, at each picture), so that a clock of
// the player's beside it reads the same time at the same moment.
inline constexpr const char* kVQDPlayerPlaybackTimeChangedNotification = "playerPlaybackTimeChangedNotification";

// How a player reports to its owner, the coordinator.
class VQDAudioPlayerDelegate {
public:
    virtual ~VQDAudioPlayerDelegate() = default;
    // The loaded item stopped for good: played through (failed false) or could not be played to
    // its end (failed true).
    virtual void audioPlayerDidFinishPlaying(const std::optional<VQDPlayerItem>& item, std::int64_t playerType, bool failed) = 0;
    // The state may have changed; read it again.
    virtual void audioPlayerStateChanged(std::int64_t playerType) = 0;
};

// The interface of every player. A present completion is called once, at once or when the asked-for
// state is reached; a newer request of the same kind replaces a kept completion, which then never runs.
// Main thread.
class VQDAudioPlayer {
public:
    using Completion = std::function<void()>;
    using LoadCompletion = std::function<void(bool loaded)>;

    virtual ~VQDAudioPlayer() = default;

    virtual double playbackDuration() const = 0;
    virtual std::int64_t type() const = 0;
    virtual std::int64_t state() const = 0;
    virtual double currentPlaybackTime() const = 0;
    virtual void setCurrentPlaybackTime(double seconds) = 0;
    virtual void loadItem(const VQDPlayerItem& item, LoadCompletion completion) = 0;
    virtual void play(Completion completion) = 0;
    virtual void pause(Completion completion) = 0;
    virtual void stop(Completion completion) = 0;

    // What the back end would play for the item; none when this player cannot play it.
    virtual std::optional<VQDPlayerItem> playableItemForItem(const VQDPlayerItem& item) const = 0;
    bool canPlayItem(const VQDPlayerItem& item) const { return playableItemForItem(item).has_value(); }

    virtual std::shared_ptr<VQDAudioPlayerDelegate> delegate() const = 0;
    virtual void setDelegate(std::weak_ptr<VQDAudioPlayerDelegate> delegate) = 0;

    // Pauses a playing or loading player, plays any other.
    void togglePlayPause();
};
