#pragma once

#include "platform/foundation/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SpeexResamplerState_;

namespace quillo {

// Converts 16-bit mono PCM between two rates with the Speex resampler (one channel, quality 2).
// At equal rates there is no resampler and nothing to convert: callers pass the bytes on as
// they are. The converter keeps its phase between calls, so its output does not depend on how
// the input is cut when it is cut into the same blocks.
class SpeexDspConverter {
public:
    static constexpr const char* kErrorDomain = "QuilloSpeexErrorDomain";
    enum ErrorCode { ZeroSampleRate = 10, ResamplerFailed = 11 };
    static constexpr int kQuality = 2;

    // A zero rate is refused: the conversion divides by the input rate.
    static platform::Result<std::unique_ptr<SpeexDspConverter>> create(unsigned inputRate, unsigned outputRate);

    ~SpeexDspConverter();
    SpeexDspConverter(const SpeexDspConverter&) = delete;
    SpeexDspConverter& operator=(const SpeexDspConverter&) = delete;

    unsigned inputRate() const { return inputRate_; }
    unsigned outputRate() const { return outputRate_; }
    bool passesThrough() const { return state_ == nullptr; }
    // New rates for the samples that follow; equal rates turn conversion off.
    platform::Status setRates(unsigned inputRate, unsigned outputRate);

    // Converts count samples and appends the result to out.
    void process(const std::int16_t* samples, std::size_t count, std::vector<std::int16_t>& out);
    // The same for a last block shorter than blockSamples, zero-padded to a whole block first.
    void processPadded(const std::int16_t* samples, std::size_t count, std::size_t blockSamples, std::vector<std::int16_t>& out);

private:
    SpeexDspConverter(unsigned inputRate, unsigned outputRate) : inputRate_(inputRate), outputRate_(outputRate) {}

    unsigned inputRate_;
    unsigned outputRate_;
    SpeexResamplerState_* state_ = nullptr;
    std::vector<std::int16_t> padded_;
};

} // namespace quillo
