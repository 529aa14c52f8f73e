#pragma once

#include "library/StreamWire/ChunkDecoder.h"
#include "library/StreamWire/ContentDecoder.h"
#include "library/StreamWire/EndTagMatcher.h"
#include "library/StreamWire/HeadParser.h"

#include <memory>
#include <optional>

namespace streamwire {

struct ReaderLimits {
    std::size_t maxHeadBytes = 64 * 1024;
    std::uint64_t maxBodyBytes = 8 * 1024 * 1024; // decoded and received body alike
};

// Reads an HTTP response from pieces cut anywhere: status line, headers, then the body
// de-chunked and inflated as it arrives. The body is complete at its declared length, at the
// last chunk, at the first end tag (the server may keep the connection open), or at the end
// of input when nothing else delimits it. Every framing or decoding fault is an error.
class ResponseReader {
public:
    enum class Completion { None, ContentLength, LastChunk, EndTag, EndOfInput, NoBody };

    explicit ResponseReader(std::vector<std::string> endTags = EndTagMatcher::defaultTags(), ReaderLimits limits = {});

    // Consumes received bytes; ignored once complete or failed.
    void append(std::span<const std::uint8_t> bytes);
    // The peer closed the connection.
    void finishInput();

    bool hasHead() const { return head_.state() == HeadParser::State::Done; }
    int statusCode() const { return status_; }
    const std::string& statusLine() const { return head_.startLine(); }
    const HeaderList& headers() const { return head_.headers(); }

    const platform::Data& body() const { return body_; }
    void clearBody() {
        body_.clear();
        body_.shrink_to_fit();
    }

    bool isComplete() const { return completion_ != Completion::None; }
    Completion completion() const { return completion_; }
    bool isFailed() const { return error_.has_value(); }
    const std::optional<platform::Error>& error() const { return error_; }
    // Body bytes received after the head, before any decoding.
    std::uint64_t receivedBodyBytes() const { return received_; }

private:
    void startBody();
    void appendBody(std::span<const std::uint8_t> bytes);
    void decode(std::span<const std::uint8_t> bytes);
    void complete(Completion how);
    void fail(platform::Error error);
    bool done() const { return isComplete() || isFailed(); }

    ReaderLimits limits_;
    HeadParser head_;
    EndTagMatcher endTags_;
    int status_ = 0;
    bool chunked_ = false;
    std::optional<std::uint64_t> contentLength_;
    std::uint64_t received_ = 0;
    ChunkDecoder chunks_;
    std::unique_ptr<ContentDecoder> content_;
    platform::Data body_;
    Completion completion_ = Completion::None;
    std::optional<platform::Error> error_;
};

} // namespace streamwire
