#pragma once

#include "Classes/recognition/VQDAudioEncoderBase.h"

#include <speex/speex_bits.h>

// Speex through the SDK's codec: narrowband at exactly 8000 Hz, wideband at 16000 Hz; the
// stream is the library's 80-byte header packet, then per 20 ms frame a 2-byte big-endian
// length and the packet. Other rates are refused: the codec's frame would not match 20 ms.
class VQDAudioEncoderSpeex : public VQDAudioEncoderBase {
public:
    ~VQDAudioEncoderSpeex() override;

protected:
    platform::Status setupEncoder() override;
    void writeHeaderData() override;
    void encodeFrame(const std::uint8_t* bytes, std::size_t length) override;

private:
    int modeID() const { return sampleRate() == 8000 ? 0 : 1; }

    void* state_ = nullptr;
    SpeexBits bits_{};
};
