#include "VQQuillo/SpeexStreamReader.h"

#include "VQQuillo/QuilloSpeex.h"

#include <cstring>
#include <memory>

namespace quillo {

bool SpeexStreamReader::canDecode(const std::uint8_t* bytes, std::size_t length) {
    return bytes && length >= kHeaderLength && std::memcmp(bytes, "Speex   ", 8) == 0;
}

SpeexStreamReader::SpeexStreamReader(float skipSeconds) : skipLeft_(skipSeconds) {}

SpeexStreamReader::~SpeexStreamReader() {
    if (state_) {
        quillo_speex_bits_destroy(&bits_);
        quillo_speex_decoder_destroy(state_);
    }
}

void SpeexStreamReader::fail(ErrorCode code, const char* description) {
    if (!error_) {
        error_ = platform::Error(kErrorDomain, code, description);
    }
}

bool SpeexStreamReader::readHeader(const std::uint8_t* bytes) {
    std::unique_ptr<SpeexHeader, void (*)(void*)> header(
        quillo_speex_packet_to_header(reinterpret_cast<const char*>(bytes), static_cast<int>(kHeaderLength)),
        quillo_speex_header_free);
    if (!header || (header->rate != 8000 && header->rate != 16000)) {
        fail(UnsupportedHeader, "the Speex header is not one of 8000 or 16000 Hz");
        return false;
    }
    sampleRate_ = static_cast<unsigned>(header->rate);
    // The rate chooses the mode, as the writer does: narrowband at 8000 Hz, wideband otherwise.
    state_ = quillo_speex_decoder_init(quillo_speex_mode(sampleRate_ == 8000 ? 0 : 1));
    quillo_speex_bits_init(&bits_);
    return true;
}

std::size_t SpeexStreamReader::read(const std::uint8_t* bytes, std::size_t length, bool final, const FrameSink& sink) {
    if (failed()) {
        return 0;
    }
    std::size_t p = 0;
    if (!state_) {
        if (length < kHeaderLength) {
            if (final) {
                fail(Truncated, "the stream ends inside its header");
            }
            return 0;
        }
        if (!canDecode(bytes, length)) {
            fail(NotSpeex, "the stream is not Speex");
            return 0;
        }
        if (!readHeader(bytes)) {
            return 0;
        }
        p = kHeaderLength;
    }
    const std::size_t frameSamples = sampleRate_ / 50;
    spx_int16_t frame[kMaxFrameSamples];
    while (length - p >= 2) {
        const std::size_t n = (static_cast<std::size_t>(bytes[p]) << 8) | bytes[p + 1];
        if (length - p - 2 < n) {
            if (final) {
                fail(Truncated, "the stream ends inside a frame");
                p += 2; // the truncated frame is dropped
            }
            break;
        }
        if (skipLeft_ > 0.01f) {
            skipLeft_ = static_cast<float>(skipLeft_ - 0.02);
            p += 2 + n;
            continue;
        }
        quillo_speex_bits_read_from(&bits_, reinterpret_cast<const char*>(bytes + p + 2), static_cast<int>(n));
        int result = quillo_speex_decode_int(state_, &bits_, frame);
        p += 2 + n;
        if (result != 0) {
            fail(CorruptFrame, "a Speex frame does not decode");
            break;
        }
        if (sink) {
            sink(reinterpret_cast<const std::uint8_t*>(frame), frameSamples * 2);
        }
    }
    return p;
}

} // namespace quillo
