#pragma once

#include "platform/foundation/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

class Timer;

// The loudspeaker stand-in. Audio written to it "plays" in real time on the process clock, so
// the end of playback falls where a sound device would put it; a file sink also writes what it
// is given to a WAV file (libsndfile), the null sink drops it.
class AudioPlaybackSink : public std::enable_shared_from_this<AudioPlaybackSink> {
public:
    static std::shared_ptr<AudioPlaybackSink> nullSink();
    // Each start() rewrites the file.
    static std::shared_ptr<AudioPlaybackSink> fileSink(std::filesystem::path path);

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

private:
    explicit AudioPlaybackSink(std::filesystem::path path);
    void closeFileLocked();

    std::filesystem::path path_;
    mutable std::mutex mutex_;
    void* file_ = nullptr;
    unsigned sampleRate_ = 0;
    bool playing_ = false;
    double playbackEnd_ = 0; // uptime at which the written audio has played
    std::int64_t framesWritten_ = 0;
    std::shared_ptr<Timer> drainTimer_;
};

} // namespace platform
