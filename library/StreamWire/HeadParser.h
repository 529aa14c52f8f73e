#pragma once

#include "library/StreamWire/HeaderList.h"
#include "platform/foundation/Error.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace streamwire {

// Reads an HTTP message head (start line and header fields up to the empty line) from pieces
// cut anywhere. Bounded: a head longer than maxBytes fails instead of growing.
class HeadParser {
public:
    enum class State { Reading, Done, Failed };

    explicit HeadParser(std::size_t maxBytes = 64 * 1024) : maxBytes_(maxBytes) {}

    // Consumes bytes up to the end of the head; returns how many it took.
    std::size_t consume(std::span<const std::uint8_t> input);

    State state() const { return state_; }
    const std::string& startLine() const { return startLine_; }
    const HeaderList& headers() const { return headers_; }
    const platform::Error& error() const { return error_; }

private:
    void endLine();
    void fail(std::string why);

    std::size_t maxBytes_;
    std::size_t consumed_ = 0;
    State state_ = State::Reading;
    bool sawStartLine_ = false;
    bool pendingCR_ = false;
    std::string line_;
    std::string startLine_;
    HeaderList headers_;
    platform::Error error_;
};

// "HTTP/1.x 200 Reason": the status code, none when the line is not a status line.
std::optional<int> parseStatusLine(std::string_view line);

} // namespace streamwire
