#pragma once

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
class GStreamerStreamPlayer final : public StreamPlayer {
public:
    // The whole load of a web stream, however steady: a preview is well under a megabyte.
    static constexpr double kLoadTimeLimit = 15;
    static constexpr std::uint64_t kMaximumStreamLength = 8u << 20;

    static std::shared_ptr<GStreamerStreamPlayer> make(const std::string& url, const StreamOutput& output);
    ~GStreamerStreamPlayer() override;

    void play() override;
    void pause() override;
    double currentTime() const override;
    void seekToTime(double seconds) override;

private:
    struct BusContext;
    explicit GStreamerStreamPlayer(const std::string& url) : StreamPlayer(url) {}
    // The playbin for the media at uri with its sink for the output, paused; an error when it
    // cannot be made.
    std::optional<Error> build(const std::string& uri, const StreamOutput& output);
    void load(const StreamOutput& output);
    void loaded(const std::optional<Data>& body, const std::optional<URLResponse>& response, const std::optional<Error>& error,
                const StreamOutput& output);
    // Main thread: the bus's messages so far, in order.
    void handlePending();
    void handle(GstMessage* message);
    void prerolled();
    void stopWithError(Error error);
    void updateTimeControl();

    std::shared_ptr<URLSessionDataTask> loadTask_;
    int memoryFile_ = -1; // the loaded web stream, played through /proc/self/fd
    GstElement* pipeline_ = nullptr;
    std::shared_ptr<BusContext> bus_;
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
