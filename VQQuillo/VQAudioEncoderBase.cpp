#include "VQQuillo/VQAudioEncoderBase.h"

#include "VQQuillo/VQAudioEncoderSpeex.h"
#include "VQQuillo/VQLog.h"

std::shared_ptr<VQAudioEncoderBase> VQAudioEncoderBase::encoderOfType(const std::string& type) {
    VQAssert(type == "speex", "no valid encoder type passed into encoderOfType:");
    return std::make_shared<VQAudioEncoderSpeex>();
}

VQAudioEncoderBase::VQAudioEncoderBase() : VQAudioStage(".audioencoder") {}

std::optional<platform::Error> VQAudioEncoderBase::error() const {
    std::lock_guard lock(errorMutex_);
    return error_;
}

platform::Status VQAudioEncoderBase::setupEncoder() {
    VQAssert(false, "Subclass needs to implement [self setupEncoder].");
    return {};
}
void VQAudioEncoderBase::setdownEncoder() { VQAssert(false, "Subclass needs to implement [self setdownEncoder]."); }
void VQAudioEncoderBase::writeHeaderData() { VQAssert(false, "Subclass needs to implement [self writeHeaderData]."); }
void VQAudioEncoderBase::encodeFrame(const std::uint8_t*, std::uint32_t) {
    VQAssert(false, "Subclass needs to implement [self encodeFrame:length:].");
}

void VQAudioEncoderBase::audioSourceSetInputSampleRate(VQAudioSource* source, std::uint32_t sampleRate) {
    VQAssert(sampleRate_ == 0 || sampleRate_ == sampleRate, "Encoder was reset by its audioSource to a different samplerate");
    sampleRate_ = sampleRate;
    if (auto destination = audioDestination(); destination && destination->implementsSetInputSampleRate()) {
        destination->audioSourceSetInputSampleRate(this, sampleRate);
    }
}

void VQAudioEncoderBase::audioSourceWillBeginSending(VQAudioSource* source) {
    const std::uint32_t rate = sampleRate_;
    VQAssert(rate != 0, "sample rate must not be zero");
    remainderArray_ = std::make_shared<VQLocklessBlockList>(static_cast<std::uint32_t>(0.02 * rate) * 2, 25);
    onQueue([this] {
        platform::Status status = setupEncoder();
        if (!status) {
            refused_ = true;
            didFail_ = true;
            std::lock_guard lock(errorMutex_);
            error_ = status.error();
        }
        // The rate went down when the source announced it.
        if (auto destination = audioDestination()) {
            destination->audioSourceWillBeginSending(this);
        }
        if (status) {
            writeHeaderData();
        }
    });
}

void VQAudioEncoderBase::audioSourceAvailableData(VQAudioSource* source, VQAudioData data) {
    if (refuseIfCancelled(source) || !data || data->empty() || !remainderArray_) {
        return;
    }
    remainderArray_->appendBytes(data->data(), static_cast<std::uint32_t>(data->size()));
    // One pending encode drains every whole frame there is by the time it runs: buffers that
    // come while it waits need no task of their own. The flag is cleared before the drain, so
    // a buffer appended after the drain looked schedules the next one.
    if (!encodeScheduled_.exchange(true)) {
        onQueue([this, frames = remainderArray_] {
            encodeScheduled_ = false;
            encodeRemainder(frames);
        });
    }
}

void VQAudioEncoderBase::encodeRemainder(const std::shared_ptr<VQLocklessBlockList>& frames) {
    if (cancel_) {
        return;
    }
    const std::uint8_t* block = nullptr;
    while (std::uint32_t length = frames->getHeadBlockData(&block)) {
        VQAssert(length == frames->blockSize(), "pulled a partial block from remainderArray");
        if (!refused_) {
            encodeFrame(block, length);
        }
        frames->removeHeadBlock();
        if (cancel_) {
            break;
        }
    }
}

void VQAudioEncoderBase::audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completionHandler) {
    auto frames = remainderArray_;
    if (frames) {
        frames->padLastBlock();
        frames->setDoneAppending();
    }
    onQueue([this, frames, completionHandler = std::move(completionHandler)]() mutable {
        if (frames) {
            encodeRemainder(frames);
        }
        deliverFinish(std::move(completionHandler));
    });
}

void VQAudioEncoderBase::audioSourceDidCancel(VQAudioSource* source, CancelHandler completionHandler) {
    cancelNow(std::move(completionHandler));
}
