#include "Classes/recognition/VQDAudioIO.h"

#include "Classes/recognition/VQDAudioStage.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/AudioSession.h"

#include <cstring>
#include <vector>

VQDAudioIO::VQDAudioIO() : sink_(platform::AudioPlaybackSink::nullSink()) {}

unsigned VQDAudioIO::hwSampleRate() const {
    std::lock_guard lock(mutex_);
    if (captureUnit_) {
        return captureUnit_->sampleRate();
    }
    return static_cast<unsigned>(platform::AudioSession::sharedInstance().sampleRate());
}

platform::Status VQDAudioIO::setInputFile(const std::filesystem::path& path, platform::AudioCaptureUnit::Pacing pacing) {
    auto unit = platform::AudioCaptureUnit::fromFile(path, pacing);
    if (!unit) {
        return unit.error();
    }
    setCaptureUnit(std::move(unit).value());
    return {};
}

void VQDAudioIO::setCaptureUnit(std::shared_ptr<platform::AudioCaptureUnit> unit) {
    std::shared_ptr<platform::AudioCaptureUnit> old;
    {
        std::lock_guard lock(mutex_);
        old = std::exchange(captureUnit_, std::move(unit));
        inputEnded_ = false;
        started_ = false;
    }
    if (old) {
        old->stop();
    }
}

std::shared_ptr<platform::AudioCaptureUnit> VQDAudioIO::captureUnit() const {
    std::lock_guard lock(mutex_);
    return captureUnit_;
}

platform::Status VQDAudioIO::startCapture(platform::AudioCaptureUnit::Callback callback, std::function<void()> endHandler) {
    auto unit = captureUnit();
    if (!unit) {
        return platform::Error("VQDAudioIOErrorDomain", 1, "no audio input");
    }
    if (inputHasEnded()) {
        return platform::Error("VQDAudioIOErrorDomain", 2, "the audio input has ended");
    }
    auto started =
        unit->start(std::move(callback), [weak = weak_from_this(), unit = unit.get(), endHandler = std::move(endHandler)] {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            {
                // Only the unit in place ends the input; one replaced meanwhile says nothing.
                std::lock_guard lock(self->mutex_);
                if (self->captureUnit_.get() != unit) {
                    return;
                }
                self->inputEnded_ = true;
            }
            if (endHandler) {
                endHandler();
            }
        });
    if (started) {
        std::lock_guard lock(mutex_);
        started_ = captureUnit_ == unit;
    }
    return started;
}

bool VQDAudioIO::inputHasEnded() const {
    if (inputEnded_.load()) {
        return true;
    }
    // The unit clears its capturing flag before it runs its end handler: a unit started here that
    // no longer captures, and was not stopped, has ended, though the handler may not have said so.
    std::lock_guard lock(mutex_);
    return started_ && captureUnit_ && !captureUnit_->isCapturing();
}

void VQDAudioIO::stopCapture() {
    if (auto unit = captureUnit()) {
        unit->stop();
        std::lock_guard lock(mutex_);
        if (captureUnit_ == unit) {
            started_ = false;
        }
    }
}

bool VQDAudioIO::isCapturing() const {
    auto unit = captureUnit();
    return unit && unit->isCapturing();
}

void VQDAudioIO::setPlaybackSink(std::shared_ptr<platform::AudioPlaybackSink> sink) {
    std::lock_guard lock(mutex_);
    sink_ = sink ? std::move(sink) : platform::AudioPlaybackSink::nullSink();
}

std::shared_ptr<platform::AudioPlaybackSink> VQDAudioIO::playbackSink() const {
    std::lock_guard lock(mutex_);
    return sink_;
}

void VQDAudioIO::audioSourceSetInputSampleRate(VQDAudioSource* source, unsigned sampleRate) {
    std::lock_guard lock(mutex_);
    playbackRate_ = sampleRate;
}

void VQDAudioIO::audioSourceWillBeginSending(VQDAudioSource* source) {
    const unsigned hardwareRate = hwSampleRate();
    std::lock_guard lock(mutex_);
    ++generation_;
    hasPendingByte_ = false;
    unsigned rate = playbackRate_ ? playbackRate_ : hardwareRate;
    playing_ = static_cast<bool>(sink_->start(rate));
}

void VQDAudioIO::audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) {
    std::lock_guard lock(mutex_);
    if (!playing_ || length == 0) {
        return;
    }
    // Samples may arrive split between chunks.
    std::vector<std::uint8_t> joined;
    joined.reserve(length + 1);
    if (hasPendingByte_) {
        joined.push_back(pendingByte_);
    }
    joined.insert(joined.end(), bytes, bytes + length);
    hasPendingByte_ = joined.size() % 2 != 0;
    if (hasPendingByte_) {
        pendingByte_ = joined.back();
    }
    std::vector<std::int16_t> samples(joined.size() / 2);
    std::memcpy(samples.data(), joined.data(), samples.size() * 2);
    sink_->write(samples.data(), samples.size());
}

void VQDAudioIO::audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) {
    std::lock_guard lock(mutex_);
    if (!playing_) {
        if (completion) {
            VQDRunOnMainQueue([completion = std::move(completion)] { completion(true); });
        }
        return;
    }
    const std::uint64_t generation = generation_;
    std::weak_ptr<VQDAudioIO> weak = weak_from_this();
    sink_->drain([weak, generation, completion = std::move(completion)] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        {
            std::lock_guard lock(self->mutex_);
            if (generation != self->generation_ || !self->playing_) {
                return; // cancelled meanwhile
            }
            self->playing_ = false;
        }
        platform::NotificationCenter::defaultCenter().post(kVQDAudioIOPlaybackDidStopNotification, self.get());
        if (completion) {
            completion(true);
        }
    });
}

void VQDAudioIO::stopPlaying() {
    bool wasPlaying;
    {
        std::lock_guard lock(mutex_);
        ++generation_;
        wasPlaying = playing_.exchange(false);
        sink_->stop();
    }
    if (wasPlaying) {
        platform::NotificationCenter::defaultCenter().post(kVQDAudioIOPlaybackDidStopNotification, this);
    }
}

void VQDAudioIO::cancelPlayback() { stopPlaying(); }

void VQDAudioIO::audioSourceDidCancel(VQDAudioSource* source, CancelHandler completion) {
    stopPlaying();
    if (completion) {
        VQDRunOnMainQueue(std::move(completion));
    }
}

void VQDAudioIO::audioSourceRunBlockWhenCaughtUp(VQDAudioSource* source, Block block) {
    if (block) {
        VQDRunOnMainQueue(std::move(block));
    }
}
