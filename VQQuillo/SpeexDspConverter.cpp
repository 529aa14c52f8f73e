#include "VQQuillo/SpeexDspConverter.h"

#include "VQQuillo/QuilloSpeex.h"

#include <algorithm>
#include <string>

namespace quillo {

platform::Result<std::unique_ptr<SpeexDspConverter>> SpeexDspConverter::create(unsigned inputRate, unsigned outputRate) {
    std::unique_ptr<SpeexDspConverter> converter(new SpeexDspConverter(inputRate, outputRate));
    if (auto status = converter->setRates(inputRate, outputRate); !status) {
        return status.error();
    }
    return converter;
}

SpeexDspConverter::~SpeexDspConverter() {
    if (state_) {
        quillo_speex_resampler_destroy(state_);
    }
}

platform::Status SpeexDspConverter::setRates(unsigned inputRate, unsigned outputRate) {
    if (inputRate == 0 || outputRate == 0) {
        return platform::Error(kErrorDomain, ZeroSampleRate, "the input and output sample rates must not be zero");
    }
    inputRate_ = inputRate;
    outputRate_ = outputRate;
    if (inputRate == outputRate) {
        if (state_) {
            quillo_speex_resampler_destroy(state_);
            state_ = nullptr;
        }
        return {};
    }
    if (state_) {
        quillo_speex_resampler_set_rate(state_, inputRate, outputRate);
        return {};
    }
    int err = 0;
    state_ = quillo_speex_resampler_init(1, inputRate, outputRate, kQuality, &err);
    if (!state_) {
        return platform::Error(kErrorDomain, ResamplerFailed, "speex_resampler_init err = " + std::to_string(err));
    }
    return {};
}

void SpeexDspConverter::process(const std::int16_t* samples, std::size_t count, std::vector<std::int16_t>& out) {
    if (!state_ || count == 0) {
        return;
    }
    std::size_t produced = out.size();
    out.resize(produced + count * outputRate_ / inputRate_ + 16);
    std::size_t consumed = 0;
    while (consumed < count) {
        auto inLength = static_cast<spx_uint32_t>(count - consumed);
        auto outLength = static_cast<spx_uint32_t>(out.size() - produced);
        quillo_speex_resampler_process_int(state_, 0, samples + consumed, &inLength, out.data() + produced, &outLength);
        consumed += inLength;
        produced += outLength;
        if (produced == out.size()) {
            out.resize(out.size() + 64);
        } else if (inLength == 0 && outLength == 0) {
            break;
        }
    }
    out.resize(produced);
}

void SpeexDspConverter::processPadded(const std::int16_t* samples, std::size_t count, std::size_t blockSamples,
                                      std::vector<std::int16_t>& out) {
    if (count >= blockSamples) {
        process(samples, count, out);
        return;
    }
    padded_.assign(blockSamples, 0);
    std::copy(samples, samples + count, padded_.begin());
    process(padded_.data(), padded_.size(), out);
}

} // namespace quillo
