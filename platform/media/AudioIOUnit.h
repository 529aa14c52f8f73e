#pragma once

#include "platform/foundation/Result.h"
#include "platform/media/AudioCaptureUnit.h"
#include "platform/media/AudioPlaybackSink.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// Set by a render callback: the output buffer holds nothing to play.
inline constexpr unsigned kAudioRenderOutputIsSilence = 0x10;

struct AudioRenderBuffer {
    std::uint32_t byteSize = 0;
    void* data = nullptr;
};

struct AudioRenderBufferList {
    std::uint32_t numberBuffers = 0;
    AudioRenderBuffer buffers[1];
};

// The capture-and-output unit: one thread (the render thread) calls the render callback once
// per buffer. The callback pulls the captured frames into the buffer with render() and leaves
// in it what the speaker should play, or sets kAudioRenderOutputIsSilence; played buffers go to
// the output sink, silent ones are not written. Audio is 16-bit mono PCM. Statuses are the
// platform's signed 32-bit codes, 0 for success.
//
// The hardware behind it is set once for the process: a factory for the capture unit (a sound
// device or a file) and the output sink. Without a capture factory there is no unit.
class AudioIOUnit : public std::enable_shared_from_this<AudioIOUnit> {
public:
    static constexpr std::int32_t kStatusNoUnit = 1886681407; // the platform's "pty?"
    static constexpr std::int32_t kStatusUninitialized = -10867;
    static constexpr std::int32_t kStatusNoConnection = -10876;
    static constexpr std::int32_t kStatusCannotDoInCurrentContext = -10863;
    static constexpr const char* kOSStatusErrorDomain = "NSOSStatusErrorDomain";

    using RenderCallback = std::function<std::int32_t(unsigned& flags, double sampleTime, std::uint32_t busNumber,
                                                      std::uint32_t frameCount, AudioRenderBufferList* buffers)>;
    using CaptureFactory = std::function<Result<std::shared_ptr<AudioCaptureUnit>>()>;

    static void setHardware(CaptureFactory capture, std::shared_ptr<AudioPlaybackSink> output);
    // The microphone is the file; output goes to the sink (the null sink when none).
    static void setHardwareInputFile(const std::filesystem::path& path, AudioCaptureUnit::Pacing pacing,
                                     std::shared_ptr<AudioPlaybackSink> output = nullptr);
    static void resetForTesting();
    // The next render() calls fail with the status (0: none).
    static void setRenderFailureForTesting(std::int32_t status);

    // An error with kStatusNoUnit when no hardware is set.
    static Result<std::shared_ptr<AudioIOUnit>> newInstance();

    ~AudioIOUnit();
    AudioIOUnit(const AudioIOUnit&) = delete;
    AudioIOUnit& operator=(const AudioIOUnit&) = delete;

    void setSampleRate(double rate) { sampleRate_ = rate; }
    void setRenderCallback(RenderCallback callback);

    std::int32_t initialize();
    std::int32_t uninitialize();
    // Opens the capture and starts the render thread; needs initialize().
    std::int32_t start();
    // Ends the render thread and waits for it (only asks it to end when called on it).
    std::int32_t stop();
    bool isRunning() const { return running_.load(); }

    // In the render callback: copies the frames captured for this buffer into the first buffer.
    std::int32_t render(unsigned& flags, double sampleTime, std::uint32_t busNumber, std::uint32_t frameCount,
                        AudioRenderBufferList* buffers);

    const std::shared_ptr<AudioPlaybackSink>& outputSink() const { return output_; }

private:
    AudioIOUnit(std::shared_ptr<AudioCaptureUnit> capture, std::shared_ptr<AudioPlaybackSink> output);
    void renderBuffer(const std::int16_t* samples, std::size_t count);

    std::shared_ptr<AudioCaptureUnit> capture_;
    std::shared_ptr<AudioPlaybackSink> output_;
    double sampleRate_ = 0;
    std::mutex mutex_;
    RenderCallback callback_;
    bool initialized_ = false;
    std::atomic<bool> running_{false};

    // Render thread only.
    const std::int16_t* captured_ = nullptr;
    std::size_t capturedCount_ = 0;
    double sampleTime_ = 0;
    std::vector<std::int16_t> buffer_;
};

} // namespace platform
