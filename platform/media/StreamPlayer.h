#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/foundation/VideoFrame.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Posted on the main queue with the stream's item as object.
inline constexpr const char* StreamPlayerItemDidPlayToEndTimeNotification = "StreamPlayerItemDidPlayToEndTimeNotification";
inline constexpr const char* StreamPlayerItemFailedToPlayToEndTimeNotification =
    "StreamPlayerItemFailedToPlayToEndTimeNotification";

enum class StreamTimeControlStatus { Paused, WaitingToPlayAtSpecifiedRate, Playing };
enum class StreamItemStatus { Unknown, ReadyToPlay, Failed };

// Where every stream made afterwards plays: the system's default sound output, a named ALSA
// device (or "pulse:NAME" for a PulseAudio sink), a WAV file, or nowhere at full speed (tests).
struct StreamOutput {
    enum class Kind { Default, Device, File, Null };
    Kind kind = Kind::Default;
    std::string target; // the device name or the file path
    // How a stream's failure to write its file begins: the file is made under another name and
    // takes the target's name at the end, so a target that is a folder or a device is refused.
    static constexpr const char* kFileFailure = "The output file could not be written";

    static StreamOutput current();
    static void setCurrent(StreamOutput output);
};

// The media of one stream: its address, whether it can play, and its length once known.
class StreamPlayerItem {
public:
    explicit StreamPlayerItem(std::string url) : url_(std::move(url)) {}
    const std::string& url() const { return url_; }
    StreamItemStatus status() const { return status_; }
    // Seconds; not finite until known.
    double duration() const { return duration_; }
    const std::optional<Error>& error() const { return error_; }

private:
    friend class StreamPlayer;
    std::string url_;
    StreamItemStatus status_ = StreamItemStatus::Unknown;
    double duration_ = std::numeric_limits<double>::quiet_NaN();
    std::optional<Error> error_;
};

// One registration for a change; the handler never runs after invalidate() or after the
// observation goes away.
class StreamObservation {
public:
    ~StreamObservation() { invalidate(); }
    void invalidate() { *live_ = false; }

private:
    friend class StreamPlayer;
    explicit StreamObservation(std::shared_ptr<bool> live) : live_(std::move(live)) {}
    std::shared_ptr<bool> live_;
};

// Plays one network or file stream. Everything it reports (observations, notifications) comes on
// the main queue; main thread. A stream starts paused and loads its item at once; play() asks for
// playback, which waits while the stream buffers. The engine is GStreamer unless a test installs
// its own maker.
class StreamPlayer : public std::enable_shared_from_this<StreamPlayer> {
public:
    static constexpr const char* kErrorDomain = "StreamPlayerErrorDomain";
    // The stream could not be reached or read (no such resource, a broken connection).
    static constexpr long kErrorUnavailable = 5;
    // The stream arrived but nothing can decode it.
    static constexpr long kErrorUndecodable = 6;
    using Maker = std::function<std::shared_ptr<StreamPlayer>(const std::string& url)>;

    static std::shared_ptr<StreamPlayer> playerWithURL(const std::string& url);
    // A video's player: its sound as any stream's, and its picture frame by frame (a test's
    // maker makes these too).
    static std::shared_ptr<StreamPlayer> videoPlayerWithURL(const std::string& url);
    // A test's engine; an empty maker restores GStreamer.
    static void setMakerForTesting(Maker maker);
    // The GStreamer engine lives in a library of its own, which installs its maker as it loads;
    // the first stream opens it, so a program that plays no stream does not map GStreamer.
    using EngineMaker =
        std::function<std::shared_ptr<StreamPlayer>(const std::string& url, const StreamOutput& output, bool video)>;
    static void installEngine(EngineMaker maker);
    static constexpr const char* kEngineLibrary = "libplatform_media_gstreamer.so";

    virtual ~StreamPlayer() = default;
    StreamPlayer(const StreamPlayer&) = delete;
    StreamPlayer& operator=(const StreamPlayer&) = delete;

    const std::shared_ptr<StreamPlayerItem>& currentItem() const { return item_; }
    StreamTimeControlStatus timeControlStatus() const { return timeControlStatus_; }
    virtual void play() = 0;
    virtual void pause() = 0;
    // Seconds into the stream.
    virtual double currentTime() const = 0;
    virtual void seekToTime(double seconds) = 0;

    [[nodiscard]] std::unique_ptr<StreamObservation> observeTimeControlStatus(std::function<void()> handler);
    [[nodiscard]] std::unique_ptr<StreamObservation> observeItemStatus(std::function<void()> handler);
    // The picture shown now, for a video: the latest frame in time with the sound (while paused,
    // the one it holds); none before the first, for a sound alone, and after a failure.
    const std::shared_ptr<const VideoFrame>& videoFrame() const { return videoFrame_; }
    [[nodiscard]] std::unique_ptr<StreamObservation> observeVideoFrame(std::function<void()> handler);

protected:
    explicit StreamPlayer(const std::string& url);

    // For engines: each change reaches the observers once, on the calling (main) thread.
    void setTimeControlStatus(StreamTimeControlStatus status);
    void setItemStatus(StreamItemStatus status, std::optional<Error> error = std::nullopt);
    void setItemDuration(double seconds) { item_->duration_ = seconds; }
    void postDidPlayToEnd();
    void postFailedToPlayToEnd(Error error);
    void setVideoFrame(std::shared_ptr<const VideoFrame> frame);

    SequenceChecker sequence_;

private:
    struct Observer {
        std::shared_ptr<bool> live;
        std::function<void()> handler;
    };
    static std::unique_ptr<StreamObservation> add(std::vector<Observer>& list, std::function<void()> handler);
    static void notify(std::vector<Observer>& list);

    std::shared_ptr<StreamPlayerItem> item_;
    StreamTimeControlStatus timeControlStatus_ = StreamTimeControlStatus::Paused;
    std::vector<Observer> timeControlObservers_;
    std::vector<Observer> statusObservers_;
    std::shared_ptr<const VideoFrame> videoFrame_;
    std::vector<Observer> frameObservers_;
};

} // namespace platform
