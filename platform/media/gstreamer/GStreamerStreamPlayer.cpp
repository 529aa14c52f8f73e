#include "platform/media/gstreamer/GStreamerStreamPlayer.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <sndfile.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <set>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr int kPlaybinAudioOnly = 0x2; // GST_PLAY_FLAG_AUDIO
// GST_PLAY_FLAG_VIDEO | GST_PLAY_FLAG_AUDIO | GST_PLAY_FLAG_NATIVE_VIDEO: the picture reaches the
// sink at its own size (no scaler), so the sink's size limits refuse an oversized one.
constexpr int kPlaybinVideo = 0x1 | 0x2 | 0x40;

bool isWebStream(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

std::optional<Error> initialiseGStreamer() {
    static std::once_flag once;
    static std::optional<Error> failure;
    std::call_once(once, [] {
        GError* error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error)) {
            failure = Error(StreamPlayer::kErrorDomain, 1, error ? error->message : "GStreamer did not start");
            if (error) g_error_free(error);
        }
    });
    return failure;
}

Error streamErrorFrom(GError* error, long code) {
    Error result(StreamPlayer::kErrorDomain, code, error && error->message ? error->message : "stream error");
    if (error) g_error_free(error);
    return result;
}

// The sink bin for an output: a description with a "target" element whose property names the
// place, so paths and device names are never parsed as pipeline text.
struct SinkDescription {
    const char* pipeline;
    const char* property; // of the element named "target"; none for the default output
};

SinkDescription sinkDescriptionFor(const StreamOutput& output) {
    switch (output.kind) {
    case StreamOutput::Kind::Null: return {"fakesink name=target sync=false", nullptr};
    // One format for every stream, so the streams of a run can follow one another in the file,
    // written in real time as a device would play it: what follows the stream (its lyrics, the
    // next entry) keeps the pace it has on a device.
    case StreamOutput::Kind::File:
        return {"audioconvert ! audioresample ! audio/x-raw,format=S16LE,rate=44100,channels=2 ! wavenc ! "
                "filesink name=target sync=true",
                "location"};
    case StreamOutput::Kind::Device:
        if (output.target.starts_with("pulse:")) return {"audioconvert ! audioresample ! pulsesink name=target", "device"};
        return {"audioconvert ! audioresample ! alsasink name=target", "device"};
    case StreamOutput::Kind::Default: break;
    }
    return {"autoaudiosink name=target", nullptr};
}

// The output files streams of this process finished: the first stream to finish a file replaces
// what was there, each later one adds its sound to the end.
struct FinishedFiles {
    std::mutex mutex;
    std::set<std::string> paths;
};

FinishedFiles& finishedFiles() {
    static auto* shared = new FinishedFiles; // used while statics go away
    return *shared;
}

[[maybe_unused]] const bool finishedFilesReset = ResetRegistry::add([] {
    std::lock_guard lock(finishedFiles().mutex);
    finishedFiles().paths.clear();
});

// A new file of the target's sound followed by the part's, which then takes the target's place.
std::optional<std::string> joinSound(const std::string& target, const std::string& part) {
    SF_INFO firstInfo{}, secondInfo{};
    SNDFILE* first = sf_open(target.c_str(), SFM_READ, &firstInfo);
    SNDFILE* second = sf_open(part.c_str(), SFM_READ, &secondInfo);
    const std::string joined = part + "-joined";
    SF_INFO outInfo = firstInfo;
    SNDFILE* out = first && second && firstInfo.samplerate == secondInfo.samplerate && firstInfo.channels == secondInfo.channels
                       ? sf_open(joined.c_str(), SFM_WRITE, &outInfo)
                       : nullptr;
    bool copied = out != nullptr;
    std::vector<short> buffer(static_cast<std::size_t>(4096 * std::max(1, firstInfo.channels)));
    for (SNDFILE* in : {first, second}) {
        for (sf_count_t n = 0; copied && (n = sf_readf_short(in, buffer.data(), 4096)) > 0;)
            copied = sf_writef_short(out, buffer.data(), n) == n;
    }
    for (SNDFILE* file : {first, second, out})
        if (file) sf_close(file);
    std::error_code failed;
    if (copied) std::filesystem::rename(joined, target, failed);
    if (!copied || failed) {
        std::filesystem::remove(joined, failed);
        return std::string("the sound could not be added to the output file");
    }
    std::filesystem::remove(part, failed);
    return std::nullopt;
}

// Puts a finished stream's file in place: replacing the target, or after the sound of the streams
// this process finished there before.
// A target that exists as anything but a regular file (a folder, a device) is never replaced.
std::optional<std::string> refusedTarget(const std::string& target) {
    std::error_code failed;
    const auto status = std::filesystem::symlink_status(target, failed);
    if (failed || status.type() == std::filesystem::file_type::not_found || status.type() == std::filesystem::file_type::regular)
        return std::nullopt;
    return target + " is not a regular file";
}

std::optional<std::string> finishFile(const std::string& part, const std::string& target) {
    if (auto refused = refusedTarget(target)) {
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        return refused;
    }
    auto& files = finishedFiles();
    std::lock_guard lock(files.mutex);
    if (files.paths.contains(target) && std::filesystem::exists(target)) return joinSound(target, part);
    std::error_code failed;
    std::filesystem::rename(part, target, failed);
    if (failed) return failed.message();
    files.paths.insert(target);
    return std::nullopt;
}

// The sample's picture copied out, or none for one that is not what the sink's caps promise.
std::shared_ptr<const VideoFrame> frameFrom(GstSample* sample) {
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    const GstStructure* structure = caps && gst_caps_get_size(caps) > 0 ? gst_caps_get_structure(caps, 0) : nullptr;
    int width = 0, height = 0;
    if (!structure || !buffer || !gst_structure_get_int(structure, "width", &width) ||
        !gst_structure_get_int(structure, "height", &height) || width <= 0 || height <= 0 ||
        width > GStreamerStreamPlayer::kMaximumVideoWidth || height > GStreamerStreamPlayer::kMaximumVideoHeight)
        return nullptr;
    auto frame = std::make_shared<VideoFrame>();
    frame->width = width;
    frame->height = height;
    frame->stride = width * 4; // four-byte pixels need no row padding
    const auto size = static_cast<std::size_t>(frame->stride) * static_cast<std::size_t>(height);
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return nullptr;
    if (map.size >= size) frame->pixels.assign(map.data, map.data + size);
    gst_buffer_unmap(buffer, &map);
    if (frame->pixels.empty()) return nullptr;
    if (GST_BUFFER_PTS_IS_VALID(buffer)) frame->time = static_cast<double>(GST_BUFFER_PTS(buffer)) / GST_SECOND;
    return frame;
}

} // namespace

// The picture's latest frame on its way from the streaming thread to the main queue: one waits at
// most, and one wake-up is asked for until the main thread takes it.
struct GStreamerStreamPlayer::FrameSlot {
    std::weak_ptr<GStreamerStreamPlayer> player;
    std::mutex mutex;
    GstSample* latest = nullptr; // owned
    bool scheduled = false;

    ~FrameSlot() {
        if (latest) gst_sample_unref(latest);
    }
    // Any thread; takes the sample's reference.
    void put(GstSample* sample) {
        GstSample* replaced = nullptr;
        bool wake = false;
        {
            std::lock_guard lock(mutex);
            replaced = std::exchange(latest, sample);
            wake = !std::exchange(scheduled, true);
        }
        if (replaced) gst_sample_unref(replaced);
        if (wake)
            DispatchQueue::main()->async([player = player] {
                if (auto self = player.lock()) self->takeFrame();
            });
    }
    GstSample* take() {
        std::lock_guard lock(mutex);
        scheduled = false;
        return std::exchange(latest, nullptr);
    }
};

// The bus's messages on their way to the main queue: the ones the player acts on are handed over
// here, and every message also stays queued on the bus, as with no handler at all, for the main
// thread to pop and release. Dropped by the handler instead, they cost each stream start tens of
// fresh memory pages, milliseconds on a virtual machine.
struct GStreamerStreamPlayer::BusContext {
    static constexpr int kUnreadLimit = 64; // others on the bus before the main thread clears it

    std::weak_ptr<GStreamerStreamPlayer> player;
    GstElement* pipeline = nullptr;
    std::mutex mutex;
    std::vector<GstMessage*> wanted; // owned references, oldest first
    int others = 0;
    bool scheduled = false;

    ~BusContext() {
        for (GstMessage* message : wanted) gst_message_unref(message);
    }
    // Any thread.
    void post(GstMessage* message) {
        bool wake = false;
        {
            std::lock_guard lock(mutex);
            if (actsOn(message))
                wanted.push_back(gst_message_ref(message));
            else if (++others < kUnreadLimit)
                return;
            wake = !std::exchange(scheduled, true);
        }
        if (wake)
            DispatchQueue::main()->async([player = player] {
                if (auto self = player.lock()) self->handlePending();
            });
    }
    std::vector<GstMessage*> take() {
        std::lock_guard lock(mutex);
        scheduled = false;
        others = 0;
        return std::exchange(wanted, {});
    }

private:
    bool actsOn(GstMessage* message) const {
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_STATE_CHANGED: return GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline);
        case GST_MESSAGE_ERROR:
        case GST_MESSAGE_EOS:
        case GST_MESSAGE_ASYNC_DONE:
        case GST_MESSAGE_DURATION_CHANGED: return true;
        default: return false;
        }
    }
};

namespace {
// The stream player's library opens this one for its first stream.
[[maybe_unused]] const bool engineInstalled = [] {
    StreamPlayer::installEngine([](const std::string& url, const StreamOutput& output, bool video) {
        return GStreamerStreamPlayer::make(url, output,
                                           video ? GStreamerStreamPlayer::Picture::Frames : GStreamerStreamPlayer::Picture::None);
    });
    return true;
}();
} // namespace

std::shared_ptr<GStreamerStreamPlayer> GStreamerStreamPlayer::make(const std::string& url, const StreamOutput& output,
                                                                   Picture picture) {
    std::shared_ptr<GStreamerStreamPlayer> player(new GStreamerStreamPlayer(url, picture));
    auto error = initialiseGStreamer();
    if (!error && isWebStream(url)) {
        player->load(output);
        return player;
    }
    if (!error) error = player->build(url, output);
    if (error) {
        // Reported as the platform reports a failed item: later, on the main queue.
        std::weak_ptr<GStreamerStreamPlayer> weak = player;
        DispatchQueue::main()->async([weak, error = *error] {
            if (auto self = weak.lock()) self->setItemStatus(StreamItemStatus::Failed, error);
        });
    }
    return player;
}

void GStreamerStreamPlayer::load(const StreamOutput& output) {
    URLRequest request(currentItem()->url());
    request.setTimeoutInterval(kLoadTimeLimit);
    request.setMaximumDuration(kLoadTimeLimit);
    request.setMaximumResponseLength(kMaximumStreamLength);
    // A stream's host is anybody's: the session's cookies are not for it.
    request.setHTTPShouldHandleCookies(false);
    std::weak_ptr<GStreamerStreamPlayer> weak = std::static_pointer_cast<GStreamerStreamPlayer>(shared_from_this());
    loadTask_ = URLSession::sharedSession()->dataTaskWithRequest(
        std::move(request), [weak, output](const std::optional<Data>& body, const std::optional<URLResponse>& response,
                                           const std::optional<Error>& error) {
            DispatchQueue::main()->async([weak, body, response, error, output] {
                if (auto self = weak.lock()) self->loaded(body, response, error, output);
            });
        });
    loadTask_->resume();
}

void GStreamerStreamPlayer::loaded(const std::optional<Data>& body, const std::optional<URLResponse>& response,
                                   const std::optional<Error>& error, const StreamOutput& output) {
    sequence_.checkCalledOnValidSequence();
    loadTask_.reset();
    auto keep = shared_from_this();
    if (error || !response || !body) {
        setItemStatus(StreamItemStatus::Failed, Error(kErrorDomain, kErrorUnavailable,
                                                      "The stream could not be loaded: " +
                                                          (error ? error->localizedDescription() : std::string("no answer"))));
        return;
    }
    if (response->statusCode < 200 || response->statusCode > 299) {
        setItemStatus(StreamItemStatus::Failed, Error(kErrorDomain, kErrorUnavailable,
                                                      "The stream's server answered " + std::to_string(response->statusCode)));
        return;
    }
    memoryFile_ = ::memfd_create("stream", MFD_CLOEXEC);
    std::size_t written = 0;
    while (memoryFile_ >= 0 && written < body->size()) {
        const ssize_t n = ::write(memoryFile_, body->data() + written, body->size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    std::optional<Error> failure;
    if (memoryFile_ < 0 || written != body->size())
        failure = Error(kErrorDomain, kErrorUnavailable, "The stream could not be held in memory");
    else
        failure = build("file:///proc/self/fd/" + std::to_string(memoryFile_), output);
    if (failure) {
        setItemStatus(StreamItemStatus::Failed, std::move(*failure));
        return;
    }
    if (wantsToPlay_) gst_element_set_state(pipeline_, GST_STATE_PLAYING);
}

std::optional<Error> GStreamerStreamPlayer::build(const std::string& uri, const StreamOutput& output) {
    pipeline_ = gst_element_factory_make("playbin", nullptr);
    if (!pipeline_) return Error(kErrorDomain, 2, "The playbin element is missing");
    gst_object_ref_sink(pipeline_);

    const SinkDescription description = sinkDescriptionFor(output);
    GError* parseError = nullptr;
    GstElement* sink = gst_parse_bin_from_description(description.pipeline, TRUE, &parseError);
    if (!sink) return streamErrorFrom(parseError, 3);
    if (parseError) g_error_free(parseError);
    if (description.property) {
        GstElement* target = gst_bin_get_by_name(GST_BIN(sink), "target");
        std::string place = output.target.starts_with("pulse:") ? output.target.substr(6) : output.target;
        if (output.kind == StreamOutput::Kind::File) {
            if (auto refused = refusedTarget(output.target)) {
                gst_object_unref(target);
                gst_object_unref(gst_object_ref_sink(sink));
                return Error(kErrorDomain, kErrorUnavailable, std::string(StreamOutput::kFileFailure) + ": " + *refused);
            }
            static std::atomic<unsigned> streams{0};
            outputFile_ = output.target;
            place = partialFile_ = output.target + ".part" + std::to_string(::getpid()) + "-" + std::to_string(++streams);
        }
        g_object_set(target, description.property, place.c_str(), nullptr);
        gst_object_unref(target);
    }
    g_object_set(pipeline_, "uri", uri.c_str(), "audio-sink", sink, nullptr);
    if (picture_ == Picture::Frames) {
        GstElement* videoSink = makeVideoSink();
        if (!videoSink) return Error(kErrorDomain, 2, "The video sink could not be made");
        g_object_set(pipeline_, "video-sink", videoSink, nullptr);
    }
    g_object_set(pipeline_, "flags", picture_ == Picture::Frames ? kPlaybinVideo : kPlaybinAudioOnly, nullptr);

    GstBus* bus = gst_element_get_bus(pipeline_);
    bus_ = std::make_shared<BusContext>();
    bus_->player = std::static_pointer_cast<GStreamerStreamPlayer>(shared_from_this());
    bus_->pipeline = pipeline_;
    gst_bus_set_sync_handler(
        bus,
        [](GstBus*, GstMessage* message, gpointer data) -> GstBusSyncReply {
            (*static_cast<std::shared_ptr<BusContext>*>(data))->post(message);
            return GST_BUS_PASS;
        },
        new std::shared_ptr<BusContext>(bus_), [](gpointer data) { delete static_cast<std::shared_ptr<BusContext>*>(data); });
    gst_object_unref(bus);

    if (gst_element_set_state(pipeline_, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        return Error(kErrorDomain, 4, "The stream's output could not be opened");
    startDecodeDeadline();
    return std::nullopt;
}

void GStreamerStreamPlayer::startDecodeDeadline() {
    std::weak_ptr<GStreamerStreamPlayer> weak = std::static_pointer_cast<GStreamerStreamPlayer>(shared_from_this());
    decodeDeadline_ = DispatchQueue::main()->after(kDecodeTimeLimit, [weak] {
        auto self = weak.lock();
        if (!self || self->prerolled_ || self->stopped_) return;
        self->stopWithError(Error(kErrorDomain, kErrorUndecodable, "The stream did not start to decode in time"));
    });
}

GStreamerStreamPlayer::~GStreamerStreamPlayer() {
    if (loadTask_) loadTask_->cancel();
    if (decodeDeadline_) decodeDeadline_->cancel();
    if (pipeline_) {
        // Stops every streaming thread before the bus lets go of its handler.
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        GstBus* bus = gst_element_get_bus(pipeline_);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(pipeline_);
    }
    if (memoryFile_ >= 0) ::close(memoryFile_);
    if (!partialFile_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(partialFile_, ignored);
    }
}

GstElement* GStreamerStreamPlayer::makeVideoSink() {
    GError* parseError = nullptr;
    GstElement* bin = gst_parse_bin_from_description("videoconvert ! appsink name=frames", TRUE, &parseError);
    if (parseError) g_error_free(parseError);
    if (!bin) return nullptr;
    GstElement* sink = gst_bin_get_by_name(GST_BIN(bin), "frames");
    GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", GST_TYPE_INT_RANGE, 1,
                                        kMaximumVideoWidth, "height", GST_TYPE_INT_RANGE, 1, kMaximumVideoHeight, nullptr);
    gst_app_sink_set_caps(GST_APP_SINK(sink), caps);
    gst_caps_unref(caps);
    gst_app_sink_set_max_buffers(GST_APP_SINK(sink), 1);
    gst_app_sink_set_drop(GST_APP_SINK(sink), TRUE);
    frames_ = std::make_shared<FrameSlot>();
    frames_->player = std::static_pointer_cast<GStreamerStreamPlayer>(shared_from_this());
    GstAppSinkCallbacks callbacks{};
    // The preroll too: a paused or sought video shows the frame it stands on.
    callbacks.new_preroll = [](GstAppSink* appsink, gpointer data) -> GstFlowReturn {
        if (GstSample* sample = gst_app_sink_pull_preroll(appsink))
            (*static_cast<std::shared_ptr<FrameSlot>*>(data))->put(sample);
        return GST_FLOW_OK;
    };
    callbacks.new_sample = [](GstAppSink* appsink, gpointer data) -> GstFlowReturn {
        if (GstSample* sample = gst_app_sink_pull_sample(appsink)) (*static_cast<std::shared_ptr<FrameSlot>*>(data))->put(sample);
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new std::shared_ptr<FrameSlot>(frames_),
                               [](gpointer data) { delete static_cast<std::shared_ptr<FrameSlot>*>(data); });
    gst_object_unref(sink);
    return bin;
}

void GStreamerStreamPlayer::takeFrame() {
    sequence_.checkCalledOnValidSequence();
    GstSample* sample = frames_->take();
    if (!sample) return;
    auto frame = frameFrom(sample);
    gst_sample_unref(sample);
    if (frame && !stopped_) setVideoFrame(std::move(frame));
}

void GStreamerStreamPlayer::play() {
    sequence_.checkCalledOnValidSequence();
    if (stopped_ || (!pipeline_ && !loadTask_)) return;
    if (ended_) seekToTime(0);
    wantsToPlay_ = true;
    if (pipeline_) gst_element_set_state(pipeline_, GST_STATE_PLAYING);
    updateTimeControl();
}

void GStreamerStreamPlayer::pause() {
    sequence_.checkCalledOnValidSequence();
    wantsToPlay_ = false;
    playing_ = false;
    if (pipeline_ && !stopped_) gst_element_set_state(pipeline_, GST_STATE_PAUSED);
    updateTimeControl();
}

double GStreamerStreamPlayer::currentTime() const {
    sequence_.checkCalledOnValidSequence();
    if (ended_ && std::isfinite(currentItem()->duration())) return currentItem()->duration();
    if (pendingSeek_) return *pendingSeek_;
    gint64 position = 0;
    if (!pipeline_ || stopped_ || !gst_element_query_position(pipeline_, GST_FORMAT_TIME, &position) || position < 0) return 0;
    return static_cast<double>(position) / GST_SECOND;
}

void GStreamerStreamPlayer::seekToTime(double seconds) {
    sequence_.checkCalledOnValidSequence();
    if ((!pipeline_ && !loadTask_) || stopped_ || !std::isfinite(seconds)) return;
    seconds = std::max(0.0, seconds);
    ended_ = false;
    if (!prerolled_) {
        pendingSeek_ = seconds;
        return;
    }
    gst_element_seek_simple(pipeline_, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                            static_cast<gint64>(seconds * GST_SECOND));
}

void GStreamerStreamPlayer::handlePending() {
    sequence_.checkCalledOnValidSequence();
    auto keep = shared_from_this();
    // The bus's queue first: each message there went through the context's lock before it was
    // queued, so taking the lock after popping orders its making before its release for
    // ThreadSanitizer too, which cannot see GStreamer's own queue.
    std::vector<GstMessage*> queued;
    GstBus* bus = gst_element_get_bus(pipeline_);
    while (GstMessage* message = gst_bus_pop(bus)) queued.push_back(message);
    gst_object_unref(bus);
    for (GstMessage* message : bus_->take()) {
        handle(message);
        gst_message_unref(message);
    }
    for (GstMessage* message : queued) gst_message_unref(message);
}

void GStreamerStreamPlayer::handle(GstMessage* message) {
    if (stopped_) return;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_STATE_CHANGED: {
        GstState old = GST_STATE_NULL, now = GST_STATE_NULL, pending = GST_STATE_NULL;
        gst_message_parse_state_changed(message, &old, &now, &pending);
        playing_ = now == GST_STATE_PLAYING && wantsToPlay_;
        if (now >= GST_STATE_PAUSED) prerolled();
        updateTimeControl();
        break;
    }
    case GST_MESSAGE_ASYNC_DONE: prerolled(); break;
    case GST_MESSAGE_DURATION_CHANGED: {
        gint64 duration = 0;
        if (gst_element_query_duration(pipeline_, GST_FORMAT_TIME, &duration) && duration >= 0)
            setItemDuration(static_cast<double>(duration) / GST_SECOND);
        break;
    }
    case GST_MESSAGE_EOS: {
        ended_ = true;
        if (!partialFile_.empty()) {
            // The sink has closed the file at the end of the stream.
            if (auto failed = finishFile(partialFile_, outputFile_)) {
                stopWithError(Error(kErrorDomain, kErrorUnavailable, std::string(StreamOutput::kFileFailure) + ": " + *failed));
                break;
            }
            partialFile_.clear();
        }
        auto keep = shared_from_this();
        postDidPlayToEnd();
        pause();
        break;
    }
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        // A failing write of the output file (a full disk) is the file's failure, not the stream's.
        if (!partialFile_.empty() && error && error->domain == GST_RESOURCE_ERROR &&
            (error->code == GST_RESOURCE_ERROR_WRITE || error->code == GST_RESOURCE_ERROR_NO_SPACE_LEFT ||
             error->code == GST_RESOURCE_ERROR_OPEN_WRITE || error->code == GST_RESOURCE_ERROR_CLOSE)) {
            Error failed = streamErrorFrom(error, kErrorUnavailable);
            failed.description = std::string(StreamOutput::kFileFailure) + ": " + failed.description;
            stopWithError(std::move(failed));
            break;
        }
        const bool undecodable = error && error->domain == GST_STREAM_ERROR;
        stopWithError(streamErrorFrom(error, undecodable ? kErrorUndecodable : kErrorUnavailable));
        break;
    }
    default: break;
    }
}

void GStreamerStreamPlayer::prerolled() {
    gint64 duration = 0;
    if (!std::isfinite(currentItem()->duration()) && gst_element_query_duration(pipeline_, GST_FORMAT_TIME, &duration) &&
        duration >= 0)
        setItemDuration(static_cast<double>(duration) / GST_SECOND);
    if (prerolled_) return;
    prerolled_ = true;
    if (auto deadline = std::exchange(decodeDeadline_, nullptr)) deadline->cancel();
    if (auto seek = std::exchange(pendingSeek_, std::nullopt)) seekToTime(*seek);
    setItemStatus(StreamItemStatus::ReadyToPlay);
}

void GStreamerStreamPlayer::stopWithError(Error error) {
    auto keep = shared_from_this();
    stopped_ = true;
    if (auto deadline = std::exchange(decodeDeadline_, nullptr)) deadline->cancel();
    wantsToPlay_ = false;
    playing_ = false;
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    // A failed video shows no picture, not the last one it decoded.
    setVideoFrame(nullptr);
    updateTimeControl();
    if (prerolled_)
        postFailedToPlayToEnd(std::move(error));
    else
        setItemStatus(StreamItemStatus::Failed, std::move(error));
}

void GStreamerStreamPlayer::updateTimeControl() {
    if (!wantsToPlay_)
        setTimeControlStatus(StreamTimeControlStatus::Paused);
    else
        setTimeControlStatus(playing_ ? StreamTimeControlStatus::Playing : StreamTimeControlStatus::WaitingToPlayAtSpecifiedRate);
}

} // namespace platform
