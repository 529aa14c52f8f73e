#pragma once

#include <cstdint>
#include <string>

// Codec settings of an encoder. The encoder works at the rate its source announces; sampleRate
// is informational.
struct VQAudioEncoderOptions {
    std::uint16_t speexQuality = 10;
    std::uint32_t sampleRate = 16000;
    std::string codecName = "speex";
};
