#pragma once

#include "VQQuillo/VQAAudioDecoderBase.h"

// Decodes the stream of VQAudioEncoderSpeex through the SDK's stream reader: only 8000 and
// 16000 Hz headers are taken, stored lengths are checked against what remains, and a stream cut
// inside a frame keeps the frames before it and fails.
class VQAAudioDecoderSpeex : public VQAAudioDecoderBase {
public:
    static std::uint64_t headerLength() { return 80; }
    static bool canDecodeAudioBytes(const std::uint8_t* bytes, std::uint64_t length);
    static bool canDecodeAudioData(const platform::Data& data);

    std::uint64_t decodeAllBytes(const std::uint8_t* bytes, std::uint64_t length) override;
    std::uint64_t discardFirstFrameFromBlockList(VQLocklessBlockList& list) override;
};
