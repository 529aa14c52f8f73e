/*
 * Parses RIFF/WAVE as a state machine whose state outlives each call, so a header or chunk may be
 * split anywhere between blocks. A step that lacks bytes returns and resumes at the next call; on
 * the final call, a missing RIFF header or a cut format chunk fails the stream. Samples pass
 * through unchanged once the skipped ones are dropped.
 */
#include "Classes/recognition/VQDAudioDecoderWAV.h"

#include "Classes/recognition/VQDAudioEncoderWAV.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::size_t kRiffHeaderLength = 12;
constexpr std::uint32_t kMaxFormatLength = 1024;

// Little-endian whatever the host. The top byte is widened to unsigned before the shift, because
// shifting a promoted int could reach its sign bit.
std::uint32_t read32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool isRiffWave(const std::uint8_t* bytes, std::size_t length) {
    return length >= kRiffHeaderLength && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

} // namespace

std::optional<unsigned> VQDAudioDecoderWAV::sampleRateOfFormat(const std::uint8_t* body, std::size_t length) {
    if (length < 16 || read16(body) != 1 || read16(body + 2) != 1 || read16(body + 14) != 16) {
        return std::nullopt;
    }
    std::uint32_t rate = read32(body + 4);
    if (rate == 0 || rate > 384000) {
        return std::nullopt;
    }
    return rate;
}

// Needs the complete format chunk within the given bytes: a prefix that stops earlier is rejected,
// even if the stream would decode later.
bool VQDAudioDecoderWAV::canDecodeAudioBytes(const std::uint8_t* bytes, std::size_t length) {
    if (!isRiffWave(bytes, length)) {
        return false;
    }
    std::size_t p = kRiffHeaderLength;
    while (p + 8 <= length) {
        std::uint32_t size = read32(bytes + p + 4);
        if (std::memcmp(bytes + p, "fmt ", 4) == 0) {
            // The loop condition ensures that the subtraction cannot wrap.
            return size <= length - p - 8 && sampleRateOfFormat(bytes + p + 8, size).has_value();
        }
        if (std::memcmp(bytes + p, "data", 4) == 0) {
            return false; // audio before its format
        }
        // Steps over the 8-byte chunk header, the body and the pad byte of an odd size: a size of
        // 5 advances 14.
        p += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    return false;
}

void VQDAudioDecoderWAV::decodeAvailable(bool final) {
    // cancel_ is read before each step, so a cancel set while decoded bytes are being sent ends
    // the loop.
    while (!cancel_) {
        switch (state_) {
        case State::RiffHeader:
            if (available() < kRiffHeaderLength) {
                if (final) {
                    failStream();
                }
                return;
            }
            if (!isRiffWave(head(), available())) {
                failStream();
                return;
            }
            consume(kRiffHeaderLength);
            state_ = State::ChunkHeader;
            break;
        case State::ChunkHeader: {
            if (available() < 8) {
                return; // a stream may end between chunks
            }
            const std::uint8_t* chunk = head();
            chunkLeft_ = read32(chunk + 4);
            if (std::memcmp(chunk, "fmt ", 4) == 0) {
                // The format body is buffered whole before it is parsed, so this limit bounds how
                // much is awaited.
                if (chunkLeft_ > kMaxFormatLength) {
                    failStream();
                    return;
                }
                state_ = State::Format;
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                // The rate must be known before samples go out; one announced by the source also
                // satisfies this.
                if (sampleRate() == 0) {
                    failStream();
                    return;
                }
                streamingData_ = chunkLeft_ == VQDAudioEncoderWAV::kStreamingSize;
                state_ = State::Data;
            } else {
                chunkLeft_ += chunkLeft_ & 1; // chunks are word-aligned
                state_ = State::SkipChunk;
            }
            consume(8);
            break;
        }
        case State::Format: {
            if (available() < chunkLeft_) {
                if (final) {
                    failStream();
                }
                return;
            }
            auto rate = sampleRateOfFormat(head(), chunkLeft_);
            if (!rate) {
                failStream();
                return;
            }
            setSampleRate(*rate);
            // Computed in samples and then doubled, so the skip never splits a sample: 0.5 s at
            // 16000 Hz is 8000 samples, or 16000 bytes. A negative skip counts as zero.
            skipBytes_ = static_cast<std::uint64_t>(std::llround(std::max(0.0f, skipSeconds()) * *rate)) * 2;
            // The pad byte of an odd-sized chunk may not have arrived yet: skip it as it comes.
            consume(chunkLeft_);
            chunkLeft_ &= 1;
            state_ = chunkLeft_ ? State::SkipChunk : State::ChunkHeader;
            break;
        }
        case State::SkipChunk: {
            std::size_t count = std::min<std::size_t>(available(), chunkLeft_);
            consume(count);
            chunkLeft_ -= static_cast<std::uint32_t>(count);
            if (chunkLeft_ > 0) {
                return;
            }
            state_ = State::ChunkHeader;
            break;
        }
        case State::Data: {
            // A sized chunk is used up. With a size of 5, four bytes are decoded and one is left;
            // it becomes 2 here, so that SkipChunk drops the stray byte and its padding.
            if (!streamingData_ && chunkLeft_ < 2) {
                chunkLeft_ += chunkLeft_ & 1; // half a sample and its pad byte
                state_ = chunkLeft_ ? State::SkipChunk : State::ChunkHeader;
                break;
            }
            std::size_t count = streamingData_ ? available() : std::min<std::size_t>(available(), chunkLeft_);
            // An odd last byte stays buffered until its other half arrives: of 7 bytes, 6 go on.
            // Running out of data here is no failure, even on the final call.
            count &= ~std::size_t(1);
            if (count == 0) {
                return;
            }
            // The skip may span several blocks; what remains of it carries over in skipBytes_.
            std::size_t skipped = static_cast<std::size_t>(std::min<std::uint64_t>(skipBytes_, count));
            skipBytes_ -= skipped;
            if (count > skipped) {
                decodedBytesReadyToSend(head() + skipped, count - skipped);
            }
            consume(count);
            if (!streamingData_) {
                chunkLeft_ -= static_cast<std::uint32_t>(count);
            }
            break;
        }
        }
    }
}
