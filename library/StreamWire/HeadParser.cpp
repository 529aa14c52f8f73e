/*
 * Collects the head byte by byte in line_ and hands each finished line to endLine(), which takes
 * the first non-empty one as the start line, later ones as header fields, and an empty one as the
 * end. A partial line and a pending carriage return are kept between calls. Once the state is Done
 * or Failed, consume() takes nothing more.
 */
#include "library/StreamWire/HeadParser.h"

#include "library/StreamWire/StreamWireError.h"

namespace streamwire {

std::size_t HeadParser::consume(std::span<const std::uint8_t> input) {
    std::size_t i = 0;
    while (i < input.size() && state_ == State::Reading) {
        const char c = static_cast<char>(input[i++]);
        // Line ends and leading blank lines count too; a head of exactly maxBytes_ passes.
        if (++consumed_ > maxBytes_) {
            fail("head too long");
            break;
        }
        if (pendingCR_) {
            pendingCR_ = false;
            if (c != '\n') {
                fail("carriage return without line feed");
                break;
            }
            endLine();
        } else if (c == '\r') {
            pendingCR_ = true;
        } else if (c == '\n') {
            endLine();
        } else if (c == '\0') {
            fail("NUL in head");
        } else {
            line_ += c;
        }
    }
    return i;
}

void HeadParser::endLine() {
    if (!sawStartLine_) {
        if (line_.empty()) return; // tolerate blank lines before the start line
        sawStartLine_ = true;
        startLine_ = std::move(line_);
        // A moved-from string has unspecified content, so it is cleared before the next line is
        // built in it.
        line_.clear();
        return;
    }
    if (line_.empty()) {
        state_ = State::Done;
        return;
    }
    if (line_.front() == ' ' || line_.front() == '\t') {
        fail("folded header line");
        return;
    }
    const auto colon = line_.find(':');
    if (colon == std::string::npos || colon == 0) {
        fail("header line without name");
        return;
    }
    const std::string_view name(line_.data(), colon);
    if (name.find_first_of(" \t") != std::string_view::npos) {
        fail("space in header name");
        return;
    }
    headers_.add(std::string(name), std::string(trimmed(std::string_view(line_).substr(colon + 1))));
    line_.clear();
}

void HeadParser::fail(std::string why) {
    state_ = State::Failed;
    error_ = wireError(WireErrorCode::MalformedHead, std::move(why));
}

std::optional<int> parseStatusLine(std::string_view line) {
    // "HTTP/1.1 200 OK" has its space at index 8 and its digits at 9 to 11; the length is tested
    // first so that these indexes exist.
    if (line.size() < 12 || line.substr(0, 7) != "HTTP/1." || line[8] != ' ') return std::nullopt;
    int code = 0;
    for (int k = 9; k < 12; ++k) {
        if (line[k] < '0' || line[k] > '9') return std::nullopt;
        code = code * 10 + (line[k] - '0');
    }
    if (line.size() > 12 && line[12] != ' ') return std::nullopt;
    if (code < 100) return std::nullopt;
    return code;
}

} // namespace streamwire
