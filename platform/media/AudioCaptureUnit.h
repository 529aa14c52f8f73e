#pragma once

#include "platform/foundation/Result.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

// The microphone stand-in: 16-bit mono PCM at the hardware rate, delivered in buffers from a
// capture thread. The audio comes from a file libsndfile can read (WAV, FLAC, Ogg...), mixed
// down to mono, either paced in real time on the process clock or as fast as the callback
// takes it. Each start plays the file from its beginning; the unit stops by itself at its end.
class AudioCaptureUnit : public std::enable_shared_from_this<AudioCaptureUnit> {
public:
    enum class Pacing { RealTime, AsFastAsPossible };
    using Callback = std::function<void(const std::int16_t* samples, std::size_t count)>;

    static constexpr std::size_t kFramesPerBuffer = 1024;

    static Result<std::shared_ptr<AudioCaptureUnit>> fromFile(const std::filesystem::path& path, Pacing pacing);

    ~AudioCaptureUnit();
    AudioCaptureUnit(const AudioCaptureUnit&) = delete;
    AudioCaptureUnit& operator=(const AudioCaptureUnit&) = delete;

    unsigned sampleRate() const { return sampleRate_; }
    double duration() const { return static_cast<double>(frames_) / sampleRate_; }
    Pacing pacing() const { return pacing_; }

    // Starts capturing on a new thread; endHandler runs on that thread after the last buffer.
    // Fails when the unit is capturing already or the file cannot be opened.
    Status start(Callback callback, std::function<void()> endHandler = {});
    // Stops and waits for the thread. From the callback it only asks the thread to stop.
    void stop();
    bool isCapturing() const { return capturing_.load(); }

private:
    AudioCaptureUnit(std::filesystem::path path, Pacing pacing, unsigned sampleRate, std::int64_t frames);
    void run(void* file, int channels, double startTime, Callback callback, std::function<void()> endHandler);

    std::filesystem::path path_;
    Pacing pacing_;
    unsigned sampleRate_;
    std::int64_t frames_;

    std::mutex mutex_;
    std::condition_variable cv_;
    bool stopRequested_ = false;
    std::atomic<bool> capturing_{false};
    std::thread thread_;
};

} // namespace platform
