#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

enum class RemoteCommandHandlerStatus {
    Success = 0,
    NoSuchContent = 100,
    NoActionableNowPlayingItem = 110,
    DeviceNotFound = 120,
    CommandFailed = 200,
};

class RemoteCommand;

// What the system hands a handler: the command, and for a position change the target time.
struct RemoteCommandEvent {
    const RemoteCommand* command = nullptr;
    std::optional<double> positionTime; // seconds; only for changePlaybackPositionCommand
};

// One transport command of the lock screen and headset. Handlers run in the order they were
// added; the system (in tests: fire) hears each one's status.
class RemoteCommand {
public:
    using Handler = std::function<RemoteCommandHandlerStatus(const RemoteCommandEvent&)>;
    using Target = std::uint64_t;

    bool isEnabled() const;
    void setEnabled(bool enabled);
    Target addTargetWithHandler(Handler handler);
    void removeTarget(Target target);
    std::size_t targetCount() const;

    // Stands for the system sending the command; the statuses of every handler, in order.
    std::vector<RemoteCommandHandlerStatus> fire(std::optional<double> positionTime = std::nullopt) const;

private:
    mutable std::mutex mutex_;
    bool enabled_ = true;
    Target nextTarget_ = 1;
    std::vector<std::pair<Target, Handler>> handlers_;
};

// The process's remote transport commands.
class RemoteCommandCenter {
public:
    static std::shared_ptr<RemoteCommandCenter> sharedCommandCenter();
    static void resetForTesting();

    RemoteCommand& playCommand() { return play_; }
    RemoteCommand& pauseCommand() { return pause_; }
    RemoteCommand& previousTrackCommand() { return previousTrack_; }
    RemoteCommand& nextTrackCommand() { return nextTrack_; }
    RemoteCommand& togglePlayPauseCommand() { return togglePlayPause_; }
    RemoteCommand& changePlaybackPositionCommand() { return changePlaybackPosition_; }

private:
    RemoteCommand play_, pause_, previousTrack_, nextTrack_, togglePlayPause_, changePlaybackPosition_;
};

} // namespace platform
