/*
 * Decodes a chunked body as a state machine that can stop and resume at any byte, since the state,
 * the bytes left and the counters are members. Chunk data goes to the sink in slices, while the
 * framing around it is read byte by byte. A chunk of size 0 leads to the trailer section, whose
 * empty line ends the body.
 */
#include "library/StreamWire/ChunkDecoder.h"

#include "library/StreamWire/StreamWireError.h"

#include <algorithm>

namespace streamwire {

namespace {
constexpr std::size_t kMaxLine = 4096;         // size line with its extensions
constexpr std::size_t kMaxTrailer = 16 * 1024; // the whole trailer section
constexpr int kMaxSizeDigits = 15;             // keeps sizes far below 2^64

int hexValue(std::uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::size_t ChunkDecoder::consume(std::span<const std::uint8_t> input, const Sink& sink) {
    std::size_t i = 0;
    while (i < input.size()) {
        // Tested before a byte is taken, so a call made after the end or a failure consumes
        // nothing and returns 0.
        if (state_ == State::Done || state_ == State::Failed) return i;
        if (state_ == State::Data) {
            const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, input.size() - i));
            // The slice points into the caller's input and is not a copy, so a sink that keeps the
            // data has to copy it.
            sink(input.subspan(i, take));
            i += take;
            remaining_ -= take;
            // remaining_ is 0 again here, and the Size state relies on that when it builds the
            // next size from its digits.
            if (remaining_ == 0) state_ = State::DataCR;
            continue;
        }
        const std::uint8_t c = input[i++];
        switch (state_) {
        case State::Size: {
            const int digit = hexValue(c);
            if (digit >= 0) {
                // Leading zeros count as digits too. The comma expression records the error and
                // then returns i, which already includes the offending byte.
                if (++sizeDigits_ > kMaxSizeDigits) return fail("chunk size too large"), i;
                // For "1a" the value goes from 1 to 1 * 16 + 10 = 26.
                remaining_ = remaining_ * 16 + static_cast<std::uint64_t>(digit);
            } else if (sizeDigits_ == 0) {
                return fail("chunk size missing"), i;
            } else if (c == '\r') {
                state_ = State::SizeLF;
            } else if (c == ';' || c == ' ' || c == '\t') {
                state_ = State::Extension;
                // The digits and the separator are counted in, so kMaxLine limits the size line as
                // a whole and not just its extension.
                lineBytes_ = sizeDigits_ + 1;
            } else {
                return fail("bad chunk size"), i;
            }
            break;
        }
        case State::Extension:
            if (c == '\r')
                state_ = State::SizeLF;
            else if (c == '\n' || ++lineBytes_ > kMaxLine)
                return fail("bad chunk extension"), i;
            break;
        case State::SizeLF:
            if (c != '\n') return fail("chunk size line not ended by CRLF"), i;
            endSizeLine();
            break;
        case State::DataCR:
            if (c != '\r') return fail("chunk data longer than its size"), i;
            state_ = State::DataLF;
            break;
        case State::DataLF:
            if (c != '\n') return fail("chunk data not ended by CRLF"), i;
            state_ = State::Size;
            break;
        case State::Trailer:
            // This count is not reset between lines, so the limit holds for the whole section.
            if (++trailerBytes_ > kMaxTrailer) return fail("trailer too long"), i;
            if (c == '\r') {
                state_ = State::TrailerLF;
            } else if (c == '\n') {
                return fail("bare line feed in trailer"), i;
            } else {
                trailerLineEmpty_ = false;
            }
            break;
        case State::TrailerLF:
            if (c != '\n') return fail("trailer line not ended by CRLF"), i;
            // An empty line straight after "0\r\n", or after the last trailer field, ends the
            // body. Bytes behind it stay unconsumed for the caller.
            if (trailerLineEmpty_) {
                state_ = State::Done;
                return i;
            }
            trailerLineEmpty_ = true;
            state_ = State::Trailer;
            break;
        default: break;
        }
    }
    return i;
}

void ChunkDecoder::endSizeLine() {
    sizeDigits_ = 0;
    lineBytes_ = 0;
    if (remaining_ == 0) {
        state_ = State::Trailer;
        trailerLineEmpty_ = true;
    } else {
        state_ = State::Data;
    }
}

void ChunkDecoder::fail(const char* why) {
    state_ = State::Failed;
    error_ = wireError(WireErrorCode::MalformedChunk, why);
}

} // namespace streamwire
