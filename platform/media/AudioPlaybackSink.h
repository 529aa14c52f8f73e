#pragma once

#include "platform/foundation/Result.h"
#include "platform/media/SoundDevices.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

class Timer;

// The loudspeaker. Audio written to it plays in real time on the process clock, so the end of
// playback falls where a sound device would put it; a device sink sends it to a sound device
// (PortAudio), a file sink writes it to a WAV file (libsndfile), the null sink drops it.
class AudioPlaybackSink : public std::enable_shared_from_this<AudioPlaybackSink> {
public:
    static std::shared_ptr<AudioPlaybackSink> nullSink();
    // Each start() rewrites the file.
    static std::shared_ptr<AudioPlaybackSink> fileSink(std::filesystem::path path);
    // The output device of that name, else the default one; an error value when there is none.
    static Result<std::shared_ptr<AudioPlaybackSink>> deviceSink(const std::optional<std::string>& name = std::nullopt);

    ~AudioPlaybackSink();
    AudioPlaybackSink(const AudioPlaybackSink&) = delete;
    AudioPlaybackSink& operator=(const AudioPlaybackSink&) = delete;

    // Begins a stream of 16-bit mono samples at the rate, ending any earlier one.
    Status start(unsigned sampleRate);
    void write(const std::int16_t* samples, std::size_t count);
    // Runs the handler on the main queue once everything written has played.
    void drain(std::function<void()> handler);
    // Ends playback at once: what is left and the drain handler are dropped.
    void stop();

    bool isPlaying() const;
    std::int64_t framesWritten() const;
    // A file sink's first failure to open, write or close its file (a full disk, /dev/full):
    // the sound that should be in the file is not all there.
    [[nodiscard]] Status fileStatus() const;

private:
    explicit AudioPlaybackSink(std::filesystem::path path);
    void closeFileLocked();
    void failFileLocked(const std::string& what);
    Status openDeviceLocked(unsigned sampleRate);
    void closeDeviceLocked();
    struct DeviceFeed;

    std::filesystem::path path_;
    mutable std::mutex mutex_;
    void* file_ = nullptr;
    std::optional<Error> fileError_;
    unsigned sampleRate_ = 0;
    bool playing_ = false;
    double playbackEnd_ = 0; // uptime at which the written audio has played
    std::int64_t framesWritten_ = 0;
    std::shared_ptr<Timer> drainTimer_;
    std::shared_ptr<SoundSystem> sound_;
    std::optional<SoundDevice> device_;
    void* stream_ = nullptr;
    std::shared_ptr<DeviceFeed> feed_; // what the device's callback has yet to play
};

} // namespace platform
