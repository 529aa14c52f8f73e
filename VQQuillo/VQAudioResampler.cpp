#include "VQQuillo/VQAudioResampler.h"

#include "VQQuillo/VQLog.h"

#include <cstring>

VQAudioResampler::VQAudioResampler() : VQAudioStage(".audioresampler") {}

void VQAudioResampler::audioSourceSetInputSampleRate(VQAudioSource* source, std::uint32_t sampleRate) {
    onQueue([this, sampleRate] {
        VQAssert(inputSampleRate_ == 0 || inputSampleRate_ == sampleRate,
                 "Resampler's input sampleRate was reset by its audioSource to a different value");
        inputSampleRate_ = sampleRate;
    });
}

void VQAudioResampler::audioSourceWillBeginSending(VQAudioSource* source) {
    onQueue([this] {
        setupAudioResamplerInternal();
        sendBegin(outputSampleRate_);
    });
}

void VQAudioResampler::setupAudioResamplerInternal() {
    const std::uint32_t in = inputSampleRate_;
    const std::uint32_t out = outputSampleRate_;
    if (in == 0 || out == 0) {
        // Nothing to convert at a zero rate: the stream fails rather than divide by it.
        cancel_ = true;
        didFail_ = true;
        return;
    }
    if (in == out) {
        return;
    }
    auto converter = quillo::SpeexDspConverter::create(in, out);
    if (!converter) {
        VQLog(VQLogTypeError, "%s", converter.error().description.c_str());
        cancel_ = true;
        didFail_ = true;
        return;
    }
    resampler_ = std::move(converter).value();
    const auto blockSamples = static_cast<std::uint32_t>(frameLengthInSec_ * in);
    remainderArray_ = std::make_unique<VQLocklessBlockList>(blockSamples * 2, 25);
}

void VQAudioResampler::audioSourceAvailableData(VQAudioSource* source, VQAudioData data) {
    onQueue([this, data = std::move(data)] {
        if (!data || data->empty() || cancel_) {
            return;
        }
        if (!resampler_) {
            sendData(data);
            return;
        }
        remainderArray_->appendBytes(data->data(), static_cast<std::uint32_t>(data->size()));
        resampleRemainingBytes();
    });
}

void VQAudioResampler::resampleRemainingBytes() {
    if (!resampler_ || cancel_) {
        return;
    }
    const std::uint8_t* block = nullptr;
    while (std::uint32_t length = remainderArray_->getHeadBlockData(&block)) {
        samples_.resize(length / 2);
        std::memcpy(samples_.data(), block, samples_.size() * 2);
        output_.clear();
        resampler_->process(samples_.data(), samples_.size(), output_);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(output_.data());
        sendData(std::make_shared<const platform::Data>(bytes, bytes + output_.size() * 2));
        remainderArray_->removeHeadBlock();
        if (cancel_) {
            break;
        }
    }
}

void VQAudioResampler::audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completionHandler) {
    onQueue([this, completionHandler = std::move(completionHandler)]() mutable {
        if (remainderArray_) {
            remainderArray_->padLastBlock();
            remainderArray_->setDoneAppending();
            resampleRemainingBytes();
        }
        deliverFinish(std::move(completionHandler));
    });
}

void VQAudioResampler::audioSourceDidCancel(VQAudioSource* source, CancelHandler completionHandler) {
    cancelNow(std::move(completionHandler));
}
