#pragma once

#include <string>

// Codec settings of an encoder: the codec's name ("wav" or Speex), the rate the encoder works
// at and the Speex quality (0 to 10).
struct VQDAudioEncoderOptions {
    std::string codecName = "speex";
    unsigned sampleRate = 16000;
    int speexQuality = 8;
};
