/*
 * Runs a byte-by-byte state machine over HTTP headers and hands object bodies to the delegate in
 * as large pieces as each call allows. State, announced size and remaining bytes survive between
 * calls, so a header or body may be split anywhere. A size of zero marks an object without a known
 * end, which only finishData closes. WebSocket data bypasses the machine and yields start, data
 * and end at once.
 */
#include "VQQuillo/VQChunkParser.h"

#include "VQQuillo/VQLog.h"

#include <limits>

namespace {
// Counts longer than this cannot be a real answer object; treated as a framing fault rather
// than letting the count wrap around.
constexpr std::uint64_t kMaxCount = std::numeric_limits<std::uint64_t>::max() / 10 - 9;
} // namespace

VQChunkParser::VQChunkParser(VQResponseFormat format) : format_(format) {}

std::shared_ptr<VQChunkParser> VQChunkParser::initWithResponseFormat(VQResponseFormat format) {
    return std::make_shared<VQChunkParser>(format);
}

void VQChunkParser::appendData(const platform::Data& data, VQResponseDataFormat format) {
    appendData(std::span<const std::uint8_t>(data.data(), data.size()), format);
}

void VQChunkParser::fail(const std::shared_ptr<VQChunkParserDelegate>& delegate) {
    // Set before the delegate is told, so a delegate that asks for the state sees Failed; the same
    // value ends the parsing loop.
    state_ = Failed;
    if (delegate) delegate->chunkParserDidFail(this);
}

void VQChunkParser::appendData(std::span<const std::uint8_t> data, VQResponseDataFormat format) {
    // Remembered for finishData, which has no format of its own to report.
    lastChunkFormat_ = format;
    auto delegate = delegate_.lock(); // held for every event of this call
    if (format_ == VQResponseFormatWebSocket) {
        if (delegate) {
            delegate->chunkParserDidStartChunk(this, format);
            delegate->chunkParserDidParseData(this, platform::Data(data.begin(), data.end()), format);
            delegate->chunkParserDidEndChunk(this, format);
        }
        return;
    }
    if (state_ == Failed || data.empty()) return;

    std::size_t at = 0;
    while (at < data.size() && state_ != Failed) {
        const std::uint8_t byte = data[at];
        switch (state_) {
        case BetweenObjects:
            if (byte == '\n') {
                chunkSize_ = 0;
                state_ = ReadingCount;
                ++at;
            } else if (byte == '{') {
                VQLog(VQLogTypeWarning, "receiving body directly");
                chunkSize_ = 0;
                if (delegate) delegate->chunkParserDidStartChunk(this, format);
                state_ = InObject; // the same byte is examined again as body
            } else {
                fail(delegate);
            }
            break;
        case ReadingCount:
            if (byte >= '0' && byte <= '9') {
                // Checked before multiplying: a size at the limit, times 10 plus 9, still fits in
                // 64 bits.
                if (chunkSize_ > kMaxCount) return fail(delegate);
                chunkSize_ = chunkSize_ * 10 + (byte - '0');
                ++at;
            } else if (byte == '\n') {
                // "\n12\n" announces 12 bytes. "\n\n" has no digits, leaves the size at 0 and so
                // opens an object that runs to the end of the body.
                chunkRemaining_ = chunkSize_;
                if (delegate) delegate->chunkParserDidStartChunk(this, format);
                state_ = InObject;
                ++at;
            } else {
                fail(delegate);
            }
            break;
        case InObject: {
            const std::size_t available = data.size() - at;
            if (chunkSize_ == 0) {
                if (delegate) delegate->chunkParserDidParseData(this, platform::Data(data.begin() + at, data.end()), format);
                at = data.size();
            } else if (chunkRemaining_ > available) {
                // With 12 bytes due and 5 available, the 5 are passed on and 7 remain for later
                // calls.
                if (delegate) delegate->chunkParserDidParseData(this, platform::Data(data.begin() + at, data.end()), format);
                chunkRemaining_ -= available;
                at = data.size();
            } else {
                // An exact fit comes here too, so the end event is sent with the last byte and
                // does not wait for more data. The cast loses nothing, since the remainder is at
                // most the available size.
                const auto end = at + static_cast<std::size_t>(chunkRemaining_);
                if (delegate) {
                    delegate->chunkParserDidParseData(this, platform::Data(data.begin() + at, data.begin() + end), format);
                    delegate->chunkParserDidEndChunk(this, format);
                }
                // The announced size is left nonzero, which keeps finishData from ending this
                // object a second time.
                chunkRemaining_ = 0;
                state_ = BetweenObjects;
                at = end;
            }
            break;
        }
        case Failed: break;
        }
    }
}

void VQChunkParser::finishData() {
    if (format_ != VQResponseFormatHTTP || chunkSize_ != 0) return;
    if (auto delegate = delegate_.lock()) delegate->chunkParserDidEndChunk(this, lastChunkFormat_);
}
