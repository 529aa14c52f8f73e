/*
 * Decodes a whole sound into mono samples in memory and plays it through an output sink. Files and
 * in-memory data are opened differently, but both end in read(), which mixes the channels down and
 * builds the player. play() hands the sink all the samples at once; from then on the position is
 * computed from the process clock, not asked of the sink. No timer marks the end: elapsedLocked()
 * notices it when a method next asks, so state queries go through it under the mutex.
 */
#include "platform/media/AudioPlayer.h"

#include "platform/foundation/Clock.h"
#include "platform/media/SndFileLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// libsndfile reading from memory.
struct MemoryFile {
    // Borrowed: the data must stay in place until the decoder is closed.
    const Data* bytes;
    sf_count_t position = 0;
};

sf_count_t memoryLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes->size()); }

sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t size = static_cast<sf_count_t>(file->bytes->size());
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->position : size;
    // Seeks past either end stop there. In 100 bytes, -20 from the end gives 80 and +10 from the
    // end gives 100. memoryRead() relies on the position staying within the data.
    file->position = std::clamp<sf_count_t>(base + offset, 0, size);
    return file->position;
}

sf_count_t memoryRead(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t size = static_cast<sf_count_t>(file->bytes->size());
    // Cut to what is left, so a read at the end returns 0.
    sf_count_t n = std::clamp<sf_count_t>(count, 0, size - file->position);
    std::memcpy(out, file->bytes->data() + file->position, static_cast<std::size_t>(n));
    file->position += n;
    return n;
}

// Fills the slot in the callback table; the data is only opened for reading.
sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memoryTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

} // namespace

AudioPlayer::AudioPlayer(std::vector<std::int16_t> samples, unsigned sampleRate)
    : samples_(std::move(samples)), sampleRate_(sampleRate), sink_(AudioPlaybackSink::nullSink()) {}

// Takes over the handle and closes it on both the empty and the normal path, so callers must not
// use it afterwards.
Result<std::shared_ptr<AudioPlayer>> AudioPlayer::read(void* handle, int channels, unsigned rate, std::int64_t frames) {
    auto* file = static_cast<SNDFILE*>(handle);
    if (channels <= 0 || rate == 0 || frames <= 0) {
        sndfile().close(file);
        return Error(kErrorDomain, 2, "the sound is empty");
    }
    std::vector<short> interleaved(static_cast<std::size_t>(frames) * channels);
    sf_count_t got = sndfile().readfShort(file, interleaved.data(), frames);
    sndfile().close(file);
    // Sized by the frames actually decoded, which can be fewer than the header claims; a negative
    // count is taken as none.
    std::vector<std::int16_t> mono(static_cast<std::size_t>(std::max<sf_count_t>(got, 0)));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        // Summed as int because 16 bits would overflow: 30000 and 30000 add up to 60000 before the
        // division brings back 30000.
        int sum = 0;
        for (int c = 0; c < channels; ++c) {
            sum += interleaved[i * channels + c];
        }
        mono[i] = static_cast<std::int16_t>(sum / channels);
    }
    return std::shared_ptr<AudioPlayer>(new AudioPlayer(std::move(mono), rate));
}

Result<std::shared_ptr<AudioPlayer>> AudioPlayer::withContentsOfFile(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sndfile().open(path.c_str(), SFM_READ, &info);
    if (!file) {
        return Error(kErrorDomain, 1, "cannot read the sound " + path.string());
    }
    return read(file, info.channels, static_cast<unsigned>(info.samplerate), info.frames);
}

Result<std::shared_ptr<AudioPlayer>> AudioPlayer::withData(const Data& bytes) {
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    // Locals are enough here, since read() finishes with the decoder before this function returns.
    MemoryFile memory{&bytes};
    SF_INFO info{};
    SNDFILE* file = sndfile().openVirtual(&io, SFM_READ, &info, &memory);
    if (!file) {
        return Error(kErrorDomain, 1, "the data is not a sound libsndfile reads");
    }
    return read(file, info.channels, static_cast<unsigned>(info.samplerate), info.frames);
}

void AudioPlayer::setOutputSink(std::shared_ptr<AudioPlaybackSink> sink) {
    std::lock_guard lock(mutex_);
    sink_ = sink ? std::move(sink) : AudioPlaybackSink::nullSink();
}

// The samples are decoded already, so there is only a flag to set.
bool AudioPlayer::prepareToPlay() {
    std::lock_guard lock(mutex_);
    prepared_ = true;
    return true;
}

bool AudioPlayer::isPrepared() const {
    std::lock_guard lock(mutex_);
    return prepared_;
}

double AudioPlayer::duration() const { return static_cast<double>(samples_.size()) / sampleRate_; }

// Needs mutex_ held. Counts from the start of the first pass, including the offset play() began
// at. A 2 s sound with 2 loops ends at 6 s; a negative loop count never ends. On reaching the end
// it marks the player stopped and rewinds, so callers must read playing_ after this call, not
// before.
double AudioPlayer::elapsedLocked() const {
    if (!playing_) {
        return 0;
    }
    double elapsed = Clock::current()->uptime() - startUptime_ + startOffset_;
    if (loops_ >= 0 && elapsed >= duration() * (loops_ + 1)) {
        playing_ = false;
        pausedAt_ = 0;
        return 0;
    }
    return elapsed;
}

bool AudioPlayer::play() {
    std::lock_guard lock(mutex_);
    prepared_ = true;
    playing_ = true;
    startOffset_ = pausedAt_;
    startUptime_ = Clock::current()->uptime();
    ++playCount_;
    // If the sink cannot start, the player still counts as playing and its clock runs.
    if (sink_->start(sampleRate_)) {
        // A position of 1.5 s at 8000 Hz starts at sample 12000. Only the first pass is shortened;
        // the loop resets the index to 0 for the others. The min keeps a position at the very end
        // within the samples.
        std::size_t from = std::min(samples_.size(), static_cast<std::size_t>(startOffset_ * sampleRate_));
        // An endless loop is written once; the sink plays what it was given.
        int passes = loops_ < 0 ? 1 : loops_ + 1;
        for (int pass = 0; pass < passes; ++pass, from = 0) {
            sink_->write(samples_.data() + from, samples_.size() - from);
        }
    }
    return true;
}

void AudioPlayer::stop() {
    std::lock_guard lock(mutex_);
    double elapsed = elapsedLocked();
    if (playing_) {
        // Saves the place within the current pass: 5 s into a looping 2 s sound is 1 s. A sound
        // found to have ended keeps the 0 that elapsedLocked() set.
        pausedAt_ = std::fmod(elapsed, duration());
    }
    playing_ = false;
    sink_->stop();
}

bool AudioPlayer::isPlaying() const {
    std::lock_guard lock(mutex_);
    // Called for its side effect of clearing playing_ once the end has passed.
    elapsedLocked();
    return playing_;
}

int AudioPlayer::numberOfLoops() const {
    std::lock_guard lock(mutex_);
    return loops_;
}

void AudioPlayer::setNumberOfLoops(int loops) {
    std::lock_guard lock(mutex_);
    loops_ = loops;
}

double AudioPlayer::currentTime() const {
    std::lock_guard lock(mutex_);
    double elapsed = elapsedLocked();
    return playing_ ? std::fmod(elapsed, duration()) : pausedAt_;
}

void AudioPlayer::setCurrentTime(double seconds) {
    std::lock_guard lock(mutex_);
    seconds = std::clamp(seconds, 0.0, duration());
    // While playing, offset and start time change together, so that elapsed time counts on from
    // the new position. Otherwise the position is kept for the next play().
    if (playing_) {
        startOffset_ = seconds;
        startUptime_ = Clock::current()->uptime();
    } else {
        pausedAt_ = seconds;
    }
}

// Counts calls to play(), resuming after a stop included; loops add nothing.
int AudioPlayer::playCount() const {
    std::lock_guard lock(mutex_);
    return playCount_;
}

} // namespace platform
