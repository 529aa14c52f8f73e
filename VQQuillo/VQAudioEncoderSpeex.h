#pragma once

#include "VQQuillo/SpeexStreamWriter.h"
#include "VQQuillo/VQAudioEncoderBase.h"

#include <memory>

// Speex through the SDK's stream writer: narrowband at 8000 Hz, wideband at 16000 Hz, the
// library's 80-byte header packet first, then each 20 ms frame behind a 2-byte big-endian
// length. Other rates are refused (their 20 ms is not the codec's frame).
class VQAudioEncoderSpeex : public VQAudioEncoderBase {
protected:
    platform::Status setupEncoder() override;
    void setdownEncoder() override { writer_.reset(); }
    void writeHeaderData() override;
    void encodeFrame(const std::uint8_t* bytes, std::uint32_t length) override;

private:
    std::unique_ptr<quillo::SpeexStreamWriter> writer_; // only on the queue
};
