#pragma once

#include "platform/foundation/Result.h"
#include "platform/media/SoundDevices.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {

// The microphone: 16-bit mono PCM at the hardware rate, delivered in buffers from a capture
// thread. The audio comes from a sound device (PortAudio, at the device's own rate), or from a
// file libsndfile can read (WAV, FLAC, Ogg...), mixed down to mono, either paced in real time
// on the process clock or as fast as the callback takes it. Each start plays a file from its
// beginning; the unit stops by itself at its end, unless it stands in for a microphone that hears
// the file and then silence until stopped (fileDevice). A device runs until stopped. A file paced in
// real time hands buffers of 25 ms or less over two at a time, in one call: the second one
// early rather than the first one late.
class AudioCaptureUnit : public std::enable_shared_from_this<AudioCaptureUnit> {
public:
    enum class Pacing { RealTime, AsFastAsPossible };
    using Callback = std::function<void(const std::int16_t* samples, std::size_t count)>;

    static constexpr std::size_t kFramesPerBuffer = 1024;
    // The rates a file may claim: those sound devices run at. A header beyond them is damaged,
    // and buffers sized by its rate would not fit in memory.
    static constexpr unsigned kMinimumSampleRate = 1000;
    static constexpr unsigned kMaximumSampleRate = 768000;

    static Result<std::shared_ptr<AudioCaptureUnit>> fromFile(const std::filesystem::path& path, Pacing pacing);
    // A microphone that hears the file in real time from each start, then silence until stopped:
    // for a machine without a sound device (`--input-file`).
    static Result<std::shared_ptr<AudioCaptureUnit>> fileDevice(const std::filesystem::path& path);
    // The input device of that name, else the default one; an error value when there is none.
    static Result<std::shared_ptr<AudioCaptureUnit>> fromDevice(const std::optional<std::string>& name = std::nullopt);

    ~AudioCaptureUnit();
    AudioCaptureUnit(const AudioCaptureUnit&) = delete;
    AudioCaptureUnit& operator=(const AudioCaptureUnit&) = delete;

    unsigned sampleRate() const { return sampleRate_; }
    double duration() const { return static_cast<double>(frames_) / sampleRate_; }
    Pacing pacing() const { return pacing_; }
    // The device captured from; absent for a file.
    const std::optional<SoundDevice>& device() const { return device_; }
    // A fileDevice(): a file standing in for a microphone.
    bool isFileMicrophone() const { return silenceAfterEnd_; }

    // Starts capturing on a new thread; endHandler runs on that thread after the last buffer.
    // Fails when the unit is capturing already or the file cannot be opened.
    Status start(Callback callback, std::function<void()> endHandler = {});
    // Stops and waits for the thread. From the callback it only asks the thread to stop.
    void stop();
    bool isCapturing() const { return capturing_.load(); }

private:
    AudioCaptureUnit(std::filesystem::path path, Pacing pacing, unsigned sampleRate, std::int64_t frames);
    void run(void* file, int channels, double startTime, Callback callback, std::function<void()> endHandler);
    Status startDevice(Callback callback, std::function<void()> endHandler);
    void runDevice(void* stream, Callback callback, std::function<void()> endHandler);
    bool stopRequested();

    std::filesystem::path path_;
    Pacing pacing_;
    unsigned sampleRate_;
    std::int64_t frames_;
    bool silenceAfterEnd_ = false;
    std::shared_ptr<SoundSystem> sound_; // open while a device unit lives
    std::optional<SoundDevice> device_;

    std::mutex mutex_;
    std::condition_variable cv_;
    bool stopRequested_ = false;
    std::atomic<bool> capturing_{false};
    std::thread thread_; // under mutex_
};

} // namespace platform
