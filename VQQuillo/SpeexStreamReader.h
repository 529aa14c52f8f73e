#pragma once

#include "platform/foundation/Error.h"

#include <speex/speex_bits.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace quillo {

// Reads the stream SpeexStreamWriter writes: the 80-byte header packet, then length-prefixed
// frames, decoded to 20 ms of 16-bit PCM each. The stream may come from storage or the network,
// so nothing in it is trusted: only 8000 and 16000 Hz headers are taken (the codec's frame is
// 160 or 320 samples), a stored length is checked against what is there before it is skipped
// or decoded, and a stream cut inside a frame fails once its end is known. After a failure the
// reader reads nothing more; what was decoded before stays delivered.
class SpeexStreamReader {
public:
    static constexpr const char* kErrorDomain = "QuilloSpeexErrorDomain";
    enum ErrorCode { NotSpeex = 2, UnsupportedHeader = 3, Truncated = 4, CorruptFrame = 5 };
    static constexpr std::size_t kHeaderLength = 80;

    // Decoded PCM of one frame, valid during the call.
    using FrameSink = std::function<void(const std::uint8_t* pcm, std::size_t length)>;

    static bool canDecode(const std::uint8_t* bytes, std::size_t length);

    // Whole frames worth skipSeconds are dropped at the start, while more than half a frame is
    // left to skip; the counter is single precision as the stored streams expect.
    explicit SpeexStreamReader(float skipSeconds = 0);
    ~SpeexStreamReader();
    SpeexStreamReader(const SpeexStreamReader&) = delete;
    SpeexStreamReader& operator=(const SpeexStreamReader&) = delete;

    // Reads the header and every whole frame of the bytes; returns the bytes consumed, the
    // rest to be offered again with more behind it. final: nothing more will come, so a
    // header or frame cut short fails the stream.
    std::size_t read(const std::uint8_t* bytes, std::size_t length, bool final, const FrameSink& sink);

    bool didReadHeader() const { return state_ != nullptr; }
    unsigned sampleRate() const { return sampleRate_; }
    bool failed() const { return error_.has_value(); }
    const std::optional<platform::Error>& error() const { return error_; }

private:
    bool readHeader(const std::uint8_t* bytes);
    void fail(ErrorCode code, const char* description);

    float skipLeft_;
    unsigned sampleRate_ = 0;
    void* state_ = nullptr;
    SpeexBits bits_{};
    std::optional<platform::Error> error_;
};

} // namespace quillo
