#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/media/MediaItem.h"
#include "platform/media/StreamPlayer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Posted (object: the controller) with every state change, which shows on a later turn of the
// main loop than the command that caused it, once notifications were asked for.
inline constexpr const char* MusicPlayerControllerPlaybackStateDidChangeNotification =
    "MPMusicPlayerControllerPlaybackStateDidChangeNotification";

// The system music player shared by the application: a queue of library songs or catalogue
// songs (by store id), played one at a time on a stream player. Audio-session interruptions
// pause it. Main thread.
class MusicPlayerController : public std::enable_shared_from_this<MusicPlayerController> {
public:
    enum class PlaybackState : int {
        Stopped = 0,
        Playing = 1,
        Paused = 2,
        Interrupted = 3,
        SeekingForward = 4,
        SeekingBackward = 5
    };
    enum class RepeatMode : int { Default = 0, None = 1, One = 2, All = 3 };
    struct QueueEntry {
        std::shared_ptr<const MediaItem> item; // a library song
        std::optional<std::string> storeID;    // or a catalogue song
    };
    // The address of a catalogue song's audio; none when the catalogue has none.
    using StoreResolver = std::function<std::optional<std::string>(const std::string& storeID)>;

    static std::shared_ptr<MusicPlayerController> applicationMusicPlayer();
    static void resetForTesting();
    static void setStoreResolver(StoreResolver resolver);

    MusicPlayerController();
    ~MusicPlayerController();

    void setQueueWithItems(std::vector<std::shared_ptr<const MediaItem>> items);
    void setQueueWithStoreIDs(std::vector<std::string> storeIDs);
    void play();
    void pause();
    // Back to the start of the song. Newer systems report it as a pause.
    void stop();

    PlaybackState playbackState() const { return state_; }
    double currentPlaybackTime() const;
    void setCurrentPlaybackTime(double seconds);
    std::optional<QueueEntry> nowPlayingItem() const;
    // Seconds; 0 when nothing is queued or the length is not known.
    double nowPlayingDuration() const;
    RepeatMode repeatMode() const { return repeatMode_; }
    void setRepeatMode(RepeatMode mode) { repeatMode_ = mode; }
    void beginGeneratingPlaybackNotifications() { generating_ = true; }
    void endGeneratingPlaybackNotifications() { generating_ = false; }
    // The last song that ended by itself had played (the engine's position moved, or it reached
    // its end), whether or not anyone read the time meanwhile.
    bool lastSongEndedAfterPlaying() const { return lastEndedAfterPlaying_; }
    bool stopReportedAsPause() const { return stopReportedAsPause_; }
    void setStopReportedAsPause(bool asPause) { stopReportedAsPause_ = asPause; }

    // Test control: the commands sent ("play", "pause", "stop"), and a state reported as the
    // system would (seeking, a stop reported as a pause) without touching the stream.
    const std::vector<std::string>& commandsForTesting() const { return commands_; }
    void reportPlaybackStateForTesting(PlaybackState state) { setState(state, true); }

private:
    void setState(PlaybackState state, bool always = false);
    bool startStream();
    void dropStream();
    void streamEnded(bool failed);
    void interruption(const Notification& notification);

    SequenceChecker sequence_;
    std::vector<QueueEntry> queue_;
    std::size_t index_ = 0;
    PlaybackState state_ = PlaybackState::Stopped;
    RepeatMode repeatMode_ = RepeatMode::Default;
    bool generating_ = false;
    bool stopReportedAsPause_ = false;
    double pendingTime_ = 0;
    bool lastEndedAfterPlaying_ = false;
    std::uint64_t generation_ = 0;
    std::shared_ptr<StreamPlayer> stream_;
    std::unique_ptr<StreamObservation> timeObservation_;
    std::vector<ScopedObserver> streamObservers_;
    ScopedObserver interruptionObserver_;
    std::vector<std::string> commands_;
};

} // namespace platform
