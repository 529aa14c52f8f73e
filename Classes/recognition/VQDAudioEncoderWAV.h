#pragma once

#include "Classes/recognition/VQDAudioEncoderBase.h"

#include <cstdint>
#include <vector>

// A RIFF/WAVE stream of 16-bit PCM mono at the input rate. The header goes out before the audio
// is known, so its two sizes hold the streaming value 0xFFFFFFFF ("to the end of the stream").
class VQDAudioEncoderWAV : public VQDAudioEncoderBase {
public:
    static constexpr std::uint32_t kStreamingSize = 0xFFFFFFFFu;
    static std::vector<std::uint8_t> headerForSampleRate(unsigned sampleRate, std::uint32_t dataSize);

protected:
    platform::Status setupEncoder() override { return {}; }
    void writeHeaderData() override;
    void encodeFrame(const std::uint8_t* bytes, std::size_t length) override { emit(bytes, length); }
    // The audio ends where it ends: no padding, whole samples only.
    void encodeLastFrame(const std::uint8_t* bytes, std::size_t length) override { emit(bytes, length & ~std::size_t(1)); }
};
