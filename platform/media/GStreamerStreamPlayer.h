#pragma once

#include "platform/media/StreamPlayer.h"

#include <memory>
#include <optional>
#include <string>

typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;

namespace platform {

// A stream player on a GStreamer playbin. The playbin's bus hands its messages to the main queue
// from a sync handler, so no GLib main loop runs; every change is made on the main thread.
class GStreamerStreamPlayer final : public StreamPlayer {
public:
    static std::shared_ptr<GStreamerStreamPlayer> make(const std::string& url, const StreamOutput& output);
    ~GStreamerStreamPlayer() override;

    void play() override;
    void pause() override;
    double currentTime() const override;
    void seekToTime(double seconds) override;

private:
    struct BusContext;
    explicit GStreamerStreamPlayer(const std::string& url) : StreamPlayer(url) {}
    // The playbin with its sink for the output, paused; an error when it cannot be made.
    std::optional<Error> build(const StreamOutput& output);
    // Main thread: the bus's messages so far, in order.
    void handlePending();
    void handle(GstMessage* message);
    void prerolled();
    void stopWithError(Error error);
    void updateTimeControl();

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
