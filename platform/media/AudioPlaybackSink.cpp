#include "platform/media/AudioPlaybackSink.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"

#include <sndfile.h>

#include <algorithm>

namespace platform {

std::shared_ptr<AudioPlaybackSink> AudioPlaybackSink::nullSink() {
    return std::shared_ptr<AudioPlaybackSink>(new AudioPlaybackSink({}));
}

std::shared_ptr<AudioPlaybackSink> AudioPlaybackSink::fileSink(std::filesystem::path path) {
    return std::shared_ptr<AudioPlaybackSink>(new AudioPlaybackSink(std::move(path)));
}

AudioPlaybackSink::AudioPlaybackSink(std::filesystem::path path) : path_(std::move(path)) {}

AudioPlaybackSink::~AudioPlaybackSink() {
    std::lock_guard lock(mutex_);
    if (drainTimer_) {
        drainTimer_->cancel();
    }
    closeFileLocked();
}

void AudioPlaybackSink::closeFileLocked() {
    if (file_) {
        sf_close(static_cast<SNDFILE*>(file_));
        file_ = nullptr;
    }
}

Status AudioPlaybackSink::start(unsigned sampleRate) {
    if (sampleRate == 0) {
        return Error("AudioPlaybackErrorDomain", 1, "playback needs a sample rate");
    }
    std::lock_guard lock(mutex_);
    if (drainTimer_) {
        drainTimer_->cancel();
        drainTimer_.reset();
    }
    closeFileLocked();
    if (!path_.empty()) {
        SF_INFO info{};
        info.samplerate = static_cast<int>(sampleRate);
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        file_ = sf_open(path_.c_str(), SFM_WRITE, &info);
        if (!file_) {
            return Error("AudioPlaybackErrorDomain", 2, "cannot write " + path_.string() + ": " + sf_strerror(nullptr));
        }
    }
    sampleRate_ = sampleRate;
    playing_ = true;
    playbackEnd_ = Clock::current()->uptime();
    framesWritten_ = 0;
    return {};
}

void AudioPlaybackSink::write(const std::int16_t* samples, std::size_t count) {
    std::lock_guard lock(mutex_);
    if (!playing_ || count == 0) {
        return;
    }
    if (file_) {
        sf_writef_short(static_cast<SNDFILE*>(file_), samples, static_cast<sf_count_t>(count));
    }
    double now = Clock::current()->uptime();
    playbackEnd_ = std::max(playbackEnd_, now) + static_cast<double>(count) / sampleRate_;
    framesWritten_ += static_cast<std::int64_t>(count);
}

void AudioPlaybackSink::drain(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    if (drainTimer_) {
        drainTimer_->cancel();
    }
    double delay = std::max(0.0, playbackEnd_ - Clock::current()->uptime());
    std::weak_ptr<AudioPlaybackSink> weak = weak_from_this();
    drainTimer_ = DispatchQueue::main()->after(delay, [weak, handler = std::move(handler)] {
        if (auto self = weak.lock()) {
            {
                std::lock_guard lock(self->mutex_);
                self->playing_ = false;
                self->drainTimer_.reset();
                self->closeFileLocked();
            }
            if (handler) {
                handler();
            }
        }
    });
}

void AudioPlaybackSink::stop() {
    std::lock_guard lock(mutex_);
    if (drainTimer_) {
        drainTimer_->cancel();
        drainTimer_.reset();
    }
    playing_ = false;
    closeFileLocked();
}

bool AudioPlaybackSink::isPlaying() const {
    std::lock_guard lock(mutex_);
    return playing_;
}

std::int64_t AudioPlaybackSink::framesWritten() const {
    std::lock_guard lock(mutex_);
    return framesWritten_;
}

} // namespace platform
