#include "VQQuillo/VQAAudioDecoderBase.h"

#include "VQQuillo/VQAAudioDecoderSpeex.h"
#include "VQQuillo/VQMainQueue.h"

std::shared_ptr<VQAAudioDecoderBase> VQAAudioDecoderBase::decoderForAudioData(const platform::Data& data) {
    if (VQAAudioDecoderSpeex::canDecodeAudioData(data)) {
        return std::make_shared<VQAAudioDecoderSpeex>();
    }
    return nullptr;
}

VQAAudioDecoderBase::VQAAudioDecoderBase() : VQAudioStage(".audio_decoder") {}

void VQAAudioDecoderBase::audioSourceSetInputSampleRate(VQAudioSource* source, std::uint32_t sampleRate) {
    sampleRate_ = sampleRate;
}

void VQAAudioDecoderBase::audioSourceWillBeginSending(VQAudioSource* source) {
    remainderData_ = std::make_shared<platform::Data>();
}

void VQAAudioDecoderBase::audioSourceAvailableData(VQAudioSource* source, VQAudioData data) {
    if (refuseIfCancelled(source) || !data) {
        return;
    }
    if (!remainderData_) {
        remainderData_ = std::make_shared<platform::Data>();
    }
    if (remainderData_->size() + data->size() > kMaxCollectedBytes) {
        // Stored or received streams are not trusted to be small: take no more and fail.
        markFailed();
        return;
    }
    remainderData_->insert(remainderData_->end(), data->begin(), data->end());
}

void VQAAudioDecoderBase::sendDelayedStartIfNeeded() {
    if (!hasStartedSending_.exchange(true)) {
        sendBegin(sampleRate_);
    }
}

void VQAAudioDecoderBase::decodedBytesReadyToSend(const std::uint8_t* bytes, std::uint32_t length) {
    sendDelayedStartIfNeeded();
    sendData(std::make_shared<const platform::Data>(bytes, bytes + length));
}

void VQAAudioDecoderBase::audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completionHandler) {
    auto collected = std::move(remainderData_);
    onQueue([this, collected, completionHandler = std::move(completionHandler)]() mutable {
        if (collected && !cancel_) {
            decodeAllBytes(collected->data(), collected->size());
        }
        dispatch_main_queue([self = shared_from_this(), this, completionHandler = std::move(completionHandler)]() mutable {
            if (sampleRate_ == 0) {
                didFail_ = true;
            }
            sendDelayedStartIfNeeded();
            deliverFinish(std::move(completionHandler));
        });
    });
}

void VQAAudioDecoderBase::audioSourceDidCancel(VQAudioSource* source, CancelHandler completionHandler) {
    cancelNow(std::move(completionHandler));
}
