#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace streamwire {
class ResponseReader;
}

// The answer of one HTTP streamer attempt: status, headers and the decoded body so far.
// Parsing is StreamWire's (chunked and gzip bodies, caseless names, checked lengths, capped
// sizes); this class only keeps what the streamer reads. Fed either with raw bytes, or with
// the pieces the network thread reads, in order, on the main thread.
class VQ_EXPORT VQHTTPSocketFileStreamerResponse {
public:
    using Headers = std::map<std::string, std::string>;
    using HeaderFields = std::vector<std::pair<std::string, std::string>>;

    // What one read of the network thread added.
    struct Piece {
        int statusCode = 0;
        std::optional<HeaderFields> headers; // once, with the first piece after the head
        std::uint64_t bodyOffset = 0;        // where bytes start in the decoded body
        platform::Data bytes;
        bool contentComplete = false;
    };

    explicit VQHTTPSocketFileStreamerResponse(std::vector<std::string> endTags = defaultEndTags());
    ~VQHTTPSocketFileStreamerResponse();
    VQHTTPSocketFileStreamerResponse(const VQHTTPSocketFileStreamerResponse&) = delete;
    VQHTTPSocketFileStreamerResponse& operator=(const VQHTTPSocketFileStreamerResponse&) = delete;

    static std::vector<std::string> defaultEndTags();
    // The piece a reader holds beyond bodyOffset; headersSent says the headers went out already.
    static Piece pieceFrom(const streamwire::ResponseReader& reader, std::uint64_t bodyOffset, bool headersSent);

    void appendBytes(const std::uint8_t* bytes, std::size_t length);
    void apply(const Piece& piece);

    int statusCode() const { return statusCode_; }
    bool hasHead() const { return headers_.has_value(); }
    // A repeated name reads as its last value.
    Headers headers() const;
    // In arrival order, repeated names kept (cookies).
    const HeaderFields& headerFields() const { return fields_; }
    const platform::Data& bodyData() const { return body_; }
    // The declared length has arrived (or the body ended another way StreamWire knows).
    bool contentComplete() const { return contentComplete_; }
    void clearBodyData() { body_.clear(); }
    // A framing or decoding fault of the raw bytes given to appendBytes.
    std::optional<platform::Error> error() const;

private:
    std::unique_ptr<streamwire::ResponseReader> reader_;
    int statusCode_ = 0;
    std::optional<Headers> headers_;
    HeaderFields fields_;
    platform::Data body_;
    bool contentComplete_ = false;
};
