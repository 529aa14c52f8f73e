#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/media/StreamPlayer.h"
#include "platform/net/URLSession.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;

namespace platform {

// A stream player on a GStreamer playbin. The playbin's bus hands its messages to the main queue
// from a sync handler, so no GLib main loop runs; every change is made on the main thread.
// A web stream is loaded whole through the platform's URL loading first, with its limits on
// time, size and decoding and its refusal of redirects away from the web, and plays from
// memory: a server that stalls, drips, never ends or answers with something else fails the
// item within the load limit instead of leaving it buffering.
// A video's player also decodes its picture into an appsink of xRGB frames, shown in time with
// the sound by the pipeline's clock; the streaming thread leaves the latest frame in a slot and
// asks the main queue once to take it, so a main thread that falls behind skips frames rather
// than queueing them. A picture larger than the limits is refused by the sink and fails the item.
class GStreamerStreamPlayer final : public StreamPlayer {
public:
    enum class Picture { None, Frames };
    // The whole load of a web stream, however steady: a preview is well under a megabyte.
    static constexpr double kLoadTimeLimit = 15;
    static constexpr std::uint64_t kMaximumStreamLength = 8u << 20;
    // From the loaded stream to its first decoded moment: some damaged files leave the demuxer
    // waiting with no error, which would leave the item loading for ever.
    static constexpr double kDecodeTimeLimit = 10;
    static constexpr int kMaximumVideoWidth = 1280;
    static constexpr int kMaximumVideoHeight = 720;

    static std::shared_ptr<GStreamerStreamPlayer> make(const std::string& url, const StreamOutput& output,
                                                       Picture picture = Picture::None);
    ~GStreamerStreamPlayer() override;

    void play() override;
    void pause() override;
    double currentTime() const override;
    void seekToTime(double seconds) override;

private:
    struct BusContext;
    struct FrameSlot;
    GStreamerStreamPlayer(const std::string& url, Picture picture) : StreamPlayer(url), picture_(picture) {}
    // The playbin for the media at uri with its sink for the output, paused; an error when it
    // cannot be made.
    std::optional<Error> build(const std::string& uri, const StreamOutput& output);
    void load(const StreamOutput& output);
    void loaded(const std::optional<Data>& body, const std::optional<URLResponse>& response, const std::optional<Error>& error,
                const StreamOutput& output);
    // Main thread: the bus's messages so far, in order.
    void handlePending();
    // The picture's sink bin, its frames going to frames_; none when it cannot be made.
    GstElement* makeVideoSink();
    // Main thread: the latest frame the sink left.
    void takeFrame();
    void handle(GstMessage* message);
    void prerolled();
    void stopWithError(Error error);
    void startDecodeDeadline();
    void updateTimeControl();

    std::shared_ptr<URLSessionDataTask> loadTask_;
    std::shared_ptr<Timer> decodeDeadline_;
    int memoryFile_ = -1; // the loaded web stream, played through /proc/self/fd
    GstElement* pipeline_ = nullptr;
    std::shared_ptr<BusContext> bus_;
    const Picture picture_;
    std::shared_ptr<FrameSlot> frames_;
    bool wantsToPlay_ = false;
    bool playing_ = false;   // the pipeline reached PLAYING and stays there
    bool prerolled_ = false; // the item reached ready once
    bool ended_ = false;
    bool stopped_ = false; // after an error: the pipeline is down
    std::optional<double> pendingSeek_;
    // File output: the stream writes beside the file and takes its place once played to the end,
    // so a stream that stops early (or a next one that starts) never spoils a finished file.
    std::string partialFile_;
    std::string outputFile_;
};

} // namespace platform
