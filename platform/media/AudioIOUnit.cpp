/*
 * Passes captured microphone buffers through a client callback and on to an output sink.
 * Process-wide hardware settings supply the capture factory and the sink, and each new unit takes
 * its own references to them. After initialize() and start(), the capture thread enters
 * renderBuffer(), which exposes the captured samples just for the length of the callback, and the
 * callback fetches them with render(). The mutex guards the callback and the initialized flag, but
 * is not held while client code runs or while stop() waits for the capture.
 */
#include "platform/media/AudioIOUnit.h"

#include "platform/foundation/ResetRegistry.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

struct Hardware {
    std::mutex mutex;
    AudioIOUnit::CaptureFactory capture;
    std::shared_ptr<AudioPlaybackSink> output;
};

// Built on first use, so it is ready even for code that runs during static initialization.
Hardware& hardware() {
    static Hardware instance;
    return instance;
}

std::atomic<std::int32_t> renderFailure{0};

} // namespace

void AudioIOUnit::setHardware(CaptureFactory capture, std::shared_ptr<AudioPlaybackSink> output) {
    Hardware& h = hardware();
    std::lock_guard lock(h.mutex);
    h.capture = std::move(capture);
    h.output = output ? std::move(output) : AudioPlaybackSink::nullSink();
}

void AudioIOUnit::setHardwareInputFile(const std::filesystem::path& path, AudioCaptureUnit::Pacing pacing,
                                       std::shared_ptr<AudioPlaybackSink> output) {
    setHardware([path, pacing] { return AudioCaptureUnit::fromFile(path, pacing); }, std::move(output));
}

void AudioIOUnit::resetForTesting() {
    {
        Hardware& h = hardware();
        std::lock_guard lock(h.mutex);
        h.capture = nullptr;
        h.output = nullptr;
    }
    renderFailure = 0;
}

void AudioIOUnit::setRenderFailureForTesting(std::int32_t status) { renderFailure = status; }

// Copies the settings under the lock and calls the factory after releasing it, so a slow factory,
// or one that calls setHardware(), does not block on this mutex.
Result<std::shared_ptr<AudioIOUnit>> AudioIOUnit::newInstance() {
    CaptureFactory factory;
    std::shared_ptr<AudioPlaybackSink> output;
    {
        Hardware& h = hardware();
        std::lock_guard lock(h.mutex);
        factory = h.capture;
        output = h.output;
    }
    if (!factory) {
        return Error(kOSStatusErrorDomain, kStatusNoUnit, "no capture-and-output unit");
    }
    auto capture = factory();
    if (!capture) {
        return Error(kOSStatusErrorDomain, kStatusNoUnit, capture.error().description);
    }
    return std::shared_ptr<AudioIOUnit>(new AudioIOUnit(std::move(*capture), std::move(output)));
}

AudioIOUnit::AudioIOUnit(std::shared_ptr<AudioCaptureUnit> capture, std::shared_ptr<AudioPlaybackSink> output)
    : capture_(std::move(capture)), output_(output ? std::move(output) : AudioPlaybackSink::nullSink()) {}

// May run on the capture thread, when the lambda in start() holds the last reference; there the
// capture's stop() only asks the thread to end instead of joining itself.
AudioIOUnit::~AudioIOUnit() { capture_->stop(); }

void AudioIOUnit::setRenderCallback(RenderCallback callback) {
    std::lock_guard lock(mutex_);
    callback_ = std::move(callback);
}

std::int32_t AudioIOUnit::initialize() {
    std::lock_guard lock(mutex_);
    initialized_ = true;
    return 0;
}

std::int32_t AudioIOUnit::uninitialize() {
    std::lock_guard lock(mutex_);
    if (running_) {
        return kStatusCannotDoInCurrentContext;
    }
    initialized_ = false;
    return 0;
}

std::int32_t AudioIOUnit::start() {
    {
        std::lock_guard lock(mutex_);
        if (!initialized_) {
            return kStatusUninitialized;
        }
        if (running_) {
            return 0;
        }
        // Set before the capture starts, because renderBuffer() drops buffers that arrive while
        // this is false.
        running_ = true;
    }
    // A rate of 0 or less means none was chosen, and the capture's own rate is used. The sink's
    // status is ignored, so capture goes on even if the output cannot start.
    double rate = sampleRate_ > 0 ? sampleRate_ : capture_->sampleRate();
    (void)output_->start(static_cast<unsigned>(rate));
    sampleTime_ = 0;
    // The unit owns the capture, which holds this lambda; a strong reference here would form a
    // cycle and keep both alive.
    std::weak_ptr<AudioIOUnit> weak = weak_from_this();
    Status started = capture_->start([weak](const std::int16_t* samples, std::size_t count) {
        if (auto self = weak.lock()) {
            self->renderBuffer(samples, count);
        }
    });
    if (!started) {
        running_ = false;
        return kStatusCannotDoInCurrentContext;
    }
    return 0;
}

// Clears the flag first so that late buffers are dropped. It must not hold mutex_ while waiting,
// since renderBuffer() takes that lock on the thread being waited for.
std::int32_t AudioIOUnit::stop() {
    running_ = false;
    capture_->stop();
    return 0;
}

void AudioIOUnit::renderBuffer(const std::int16_t* samples, std::size_t count) {
    RenderCallback callback;
    {
        std::lock_guard lock(mutex_);
        // Works on a copy, so the callback can replace itself or stop the unit without deadlocking
        // on mutex_.
        callback = callback_;
    }
    if (!running_ || !callback) {
        return;
    }
    // Zeroed for every buffer: a callback that writes nothing and sets no flag plays silence, not
    // the previous buffer.
    buffer_.assign(count, 0);
    AudioRenderBufferList list;
    list.numberBuffers = 1;
    list.buffers[0].byteSize = static_cast<std::uint32_t>(count * 2);
    list.buffers[0].data = buffer_.data();
    captured_ = samples;
    capturedCount_ = count;
    unsigned flags = 0;
    callback(flags, sampleTime_, 0, static_cast<std::uint32_t>(count), &list);
    // The samples belong to the capture and are lent for this call only; clearing the pointer
    // makes a render() outside the callback fail. The sample time then advances by frames: with
    // buffers of 1024 it reads 0, 1024, 2048.
    captured_ = nullptr;
    capturedCount_ = 0;
    sampleTime_ += static_cast<double>(count);
    if (!(flags & kAudioRenderOutputIsSilence)) {
        output_->write(buffer_.data(), count);
    }
}

std::int32_t AudioIOUnit::render(unsigned& flags, double sampleTime, std::uint32_t busNumber, std::uint32_t frameCount,
                                 AudioRenderBufferList* buffers) {
    if (std::int32_t failure = renderFailure.load()) {
        return failure;
    }
    if (!buffers || buffers->numberBuffers == 0 || !buffers->buffers[0].data || !captured_) {
        return kStatusCannotDoInCurrentContext;
    }
    // The smallest of the request, the captured count and the room in the buffer wins. Asking for
    // 512 frames when 1024 were captured into a 2048-byte buffer copies 512 and sets byteSize to
    // 1024.
    std::size_t frames = std::min<std::size_t>({frameCount, capturedCount_, buffers->buffers[0].byteSize / 2});
    std::memcpy(buffers->buffers[0].data, captured_, frames * 2);
    buffers->buffers[0].byteSize = static_cast<std::uint32_t>(frames * 2);
    return 0;
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kAudioIOUnitResetRegistered = platform::ResetRegistry::add(&platform::AudioIOUnit::resetForTesting);
} // namespace
