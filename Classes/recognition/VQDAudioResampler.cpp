#include "Classes/recognition/VQDAudioResampler.h"

#include "VQQuillo/QuilloSpeex.h"

#include <cstring>

namespace {
constexpr int kQuality = 2;
} // namespace

VQDAudioResampler::~VQDAudioResampler() {
    if (resampler_) {
        quillo_speex_resampler_destroy(resampler_);
    }
}

void VQDAudioResampler::configure() {
    bool convert = inputSampleRate_ != 0 && outputSampleRate_ != 0 && inputSampleRate_ != outputSampleRate_;
    if (!convert) {
        if (resampler_) {
            quillo_speex_resampler_destroy(resampler_);
            resampler_ = nullptr;
        }
        return;
    }
    if (resampler_) {
        quillo_speex_resampler_set_rate(resampler_, inputSampleRate_, outputSampleRate_);
        return;
    }
    int err = 0;
    resampler_ = quillo_speex_resampler_init(1, inputSampleRate_, outputSampleRate_, kQuality, &err);
}

void VQDAudioResampler::audioSourceSetInputSampleRate(VQDAudioSource* source, unsigned sampleRate) {
    if (sampleRate == inputSampleRate_) {
        return;
    }
    if (began_) {
        convert(true); // what came at the old rate goes out at the old rate
    }
    inputSampleRate_ = sampleRate;
    if (began_) {
        configure();
    }
}

void VQDAudioResampler::audioSourceWillBeginSending(VQDAudioSource* source) {
    if (began_) {
        return;
    }
    began_ = true;
    configure();
    // Without an output rate the stage passes the input on as it is.
    sendBegin(outputSampleRate_ ? outputSampleRate_ : inputSampleRate_);
}

void VQDAudioResampler::audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes,
                                                  std::size_t length) {
    if (refuseIfCancelled(source) || length == 0) {
        return;
    }
    if (!resampler_) {
        sendBytes(bytes, length);
        return;
    }
    pending_.insert(pending_.end(), bytes, bytes + length);
    convert(false);
}

void VQDAudioResampler::convert(bool final) {
    if (!resampler_ || cancel_) {
        return;
    }
    std::size_t blockSamples = static_cast<std::size_t>(frameLengthInSec_ * inputSampleRate_);
    std::size_t available = pending_.size() / 2;
    std::size_t offset = 0;
    while (offset < available && !cancel_) {
        std::size_t count = available - offset;
        if (blockSamples > 0) {
            if (count < blockSamples && !final) {
                break;
            }
            count = std::min(count, blockSamples);
        }
        samples_.resize(count);
        std::memcpy(samples_.data(), pending_.data() + offset * 2, count * 2);
        output_.resize(count * outputSampleRate_ / inputSampleRate_ + 16);
        spx_uint32_t consumed = 0;
        std::size_t produced = 0;
        while (consumed < count) {
            spx_uint32_t inLength = static_cast<spx_uint32_t>(count - consumed);
            spx_uint32_t outLength = static_cast<spx_uint32_t>(output_.size() - produced);
            quillo_speex_resampler_process_int(resampler_, 0, samples_.data() + consumed, &inLength,
                                               output_.data() + produced, &outLength);
            consumed += inLength;
            produced += outLength;
            if (produced == output_.size()) {
                output_.resize(output_.size() * 2);
            } else if (inLength == 0 && outLength == 0) {
                break;
            }
        }
        sendBytes(reinterpret_cast<const std::uint8_t*>(output_.data()), produced * 2);
        offset += count;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(offset * 2));
    if (final) {
        pending_.clear(); // an odd trailing byte is not a sample
    }
}

void VQDAudioResampler::audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) {
    convert(true);
    sendFinish(std::move(completion));
}
