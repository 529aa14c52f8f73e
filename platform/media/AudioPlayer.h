#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"
#include "platform/media/AudioPlaybackSink.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// Plays one short sound read with libsndfile (a file, or a file's bytes), mixed down to mono,
// into its output sink (the null sink unless set). Its position follows the process clock, so
// under a test clock it advances only when the test moves time.
class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
public:
    static constexpr const char* kErrorDomain = "AudioPlayerErrorDomain";

    static Result<std::shared_ptr<AudioPlayer>> withContentsOfFile(const std::filesystem::path& path);
    static Result<std::shared_ptr<AudioPlayer>> withData(const Data& bytes);

    void setOutputSink(std::shared_ptr<AudioPlaybackSink> sink);
    bool prepareToPlay();
    bool isPrepared() const;
    // From the current time; the sound plays numberOfLoops more times after the first (-1: for ever).
    bool play();
    // Pauses where it is.
    void stop();
    bool isPlaying() const;
    int numberOfLoops() const;
    void setNumberOfLoops(int loops);
    // Seconds into the sound.
    double currentTime() const;
    void setCurrentTime(double seconds);
    double duration() const;
    unsigned sampleRate() const { return sampleRate_; }
    // How many times play() started the sound.
    int playCount() const;

private:
    AudioPlayer(std::vector<std::int16_t> samples, unsigned sampleRate);
    static Result<std::shared_ptr<AudioPlayer>> read(void* file, int channels, unsigned rate, std::int64_t frames);
    // Seconds played since play(), with the lock held; ends playback that has run out.
    double elapsedLocked() const;

    std::vector<std::int16_t> samples_;
    unsigned sampleRate_;
    mutable std::mutex mutex_;
    std::shared_ptr<AudioPlaybackSink> sink_;
    bool prepared_ = false;
    mutable bool playing_ = false;
    int loops_ = 0;
    double startOffset_ = 0; // seconds into the sound at startUptime_
    double startUptime_ = 0;
    mutable double pausedAt_ = 0;
    int playCount_ = 0;
};

} // namespace platform
