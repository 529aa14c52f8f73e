#pragma once

#include "VQQuillo/VQChunkParserDelegate.h"

#include <cstdint>
#include <memory>
#include <span>

// Splits a voice answer into its objects. Over HTTP (VQResponseFormatHTTP) the body holds
// objects each behind a header "\n<decimal length>\n", or, from a "{" on, one object running
// to the end of the body (a length of 0 switches to that as well); over a WebSocket each piece
// is one object. Events go to the delegate synchronously on the caller's thread. A framing
// fault is reported once and everything after it is ignored.
class VQ_EXPORT VQChunkParser {
public:
    enum State : std::int64_t { BetweenObjects = 0, ReadingCount = 1, InObject = 2, Failed = 100 };

    explicit VQChunkParser(VQResponseFormat format);
    static std::shared_ptr<VQChunkParser> initWithResponseFormat(VQResponseFormat format);

    void appendData(const platform::Data& data, VQResponseDataFormat format);
    void appendData(std::span<const std::uint8_t> data, VQResponseDataFormat format);
    // Ends a direct body (or a body in which no count was read).
    void finishData();

    std::shared_ptr<VQChunkParserDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQChunkParserDelegate> delegate) { delegate_ = std::move(delegate); }
    State state() const { return state_; }

private:
    void fail(const std::shared_ptr<VQChunkParserDelegate>& delegate);

    std::weak_ptr<VQChunkParserDelegate> delegate_;
    State state_ = BetweenObjects;
    std::uint64_t chunkSize_ = 0;
    std::uint64_t chunkRemaining_ = 0;
    VQResponseFormat format_;
    VQResponseDataFormat lastChunkFormat_ = VQResponseDataFormatJSON;
};
