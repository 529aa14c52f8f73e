#pragma once

#include "Classes/recognition/VQDAudioEncoderBase.h"
#include "VQQuillo/SpeexStreamWriter.h"

#include <memory>

// Speex through the SDK's stream writer: narrowband at exactly 8000 Hz, wideband at 16000 Hz;
// the stream is the library's 80-byte header packet, then per 20 ms frame a 2-byte big-endian
// length and the packet. Other rates are refused: the codec's frame would not match 20 ms.
class VQDAudioEncoderSpeex : public VQDAudioEncoderBase {
protected:
    platform::Status setupEncoder() override;
    void writeHeaderData() override;
    void encodeFrame(const std::uint8_t* bytes, std::size_t length) override;

private:
    std::unique_ptr<quillo::SpeexStreamWriter> writer_;
};
