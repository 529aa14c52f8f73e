#pragma once

#include "platform/foundation/Result.h"

#include <speex/speex_bits.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace quillo {

// Writes the query stream: the library's 80-byte header packet, then per 20 ms frame a 2-byte
// big-endian length and the Speex packet. Only 8000 Hz (narrowband) and 16000 Hz (wideband)
// are taken: at any other rate a 20 ms frame is not the codec's frame of 160 or 320 samples.
// One writer serves one stream on one thread at a time.
class SpeexStreamWriter {
public:
    static constexpr const char* kErrorDomain = "QuilloSpeexErrorDomain";
    enum ErrorCode { UnsupportedSampleRate = 1 };
    // The codec release the header packet names, zero-padded to its 20 bytes.
    static constexpr char kHeaderVersionText[] = "1.2rc1";

    static bool supportsSampleRate(unsigned sampleRate) { return sampleRate == 8000 || sampleRate == 16000; }
    // A primed encoder at the quality (clamped to 0..10), or why the rate is refused.
    static platform::Result<std::unique_ptr<SpeexStreamWriter>> create(unsigned sampleRate, int quality);

    ~SpeexStreamWriter();
    SpeexStreamWriter(const SpeexStreamWriter&) = delete;
    SpeexStreamWriter& operator=(const SpeexStreamWriter&) = delete;

    unsigned sampleRate() const { return sampleRate_; }
    // PCM bytes of one 20 ms frame.
    std::size_t frameBytes() const { return sampleRate_ / 50 * 2; }
    // Room that encodeFrame needs: the length prefix and the largest packet.
    std::size_t maxFrameOutput() const { return 2 + sampleRate_ / 40; }

    // The 80-byte header packet the library writes for the rate, one channel and the mode,
    // naming kHeaderVersionText as its release.
    platform::Data headerPacket() const;
    // Encodes length PCM bytes (at most one frame; a shorter last frame is padded with
    // silence) into out, which holds maxFrameOutput() bytes; returns the bytes written.
    std::size_t encodeFrame(const std::uint8_t* pcm, std::size_t length, std::uint8_t* out);

private:
    explicit SpeexStreamWriter(unsigned sampleRate, int quality);
    int modeID() const { return sampleRate_ == 8000 ? 0 : 1; }

    unsigned sampleRate_;
    void* state_ = nullptr;
    SpeexBits bits_{};
};

} // namespace quillo
