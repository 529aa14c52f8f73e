/*
 * Builds outgoing frames and cuts an incoming byte stream back into objects. Bytes collect in
 * buffer_, and consume alternates between looking for a header and waiting for its body, so a
 * frame may arrive in pieces or several at once. The broken state is final.
 */
#include "Classes/sync/VQDBonjourFrameReader.h"

#include "platform/foundation/JSONSerialization.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

} // namespace

platform::Data VQDBonjourFrameReader::frameForObject(const platform::Value& object, const std::string& className) {
    auto body = platform::JSONSerialization::dataWithJSONObject(object);
    if (!body) return {};
    char header[256];
    std::snprintf(header, sizeof header,
                  "PUT\r\nClass: %s\r\nContent-Type: %s\r\nSequence-Number: %ld\r\nContent-Length:%ld\r\n\r\n", className.c_str(),
                  kJSONContentType, 0L, static_cast<long>(body->size()));
    platform::Data frame(header, header + std::char_traits<char>::length(header));
    frame.insert(frame.end(), body->begin(), body->end());
    return frame;
}

// Expects the header with the line break of its last line but without the empty line. Lines
// without a colon and unknown names are skipped, and a repeated name takes the last value.
bool VQDBonjourFrameReader::readHeader(const std::string& header) {
    if (header.compare(0, 3, "PUT") != 0) return false;
    std::optional<std::string> type;
    std::optional<long long> length;
    std::size_t at = header.find("\r\n");
    // In "PUT\r\nContent-Length:12\r\n" the break at 3 yields the line from 5 to 22; the break at
    // 22 ends the 24 characters, so the loop stops.
    while (at != std::string::npos && at + 2 < header.size()) {
        const std::size_t end = header.find("\r\n", at + 2);
        const std::string line = header.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
        at = end;
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = trimmed(line.substr(0, colon));
        const std::string value = trimmed(line.substr(colon + 1));
        if (name == "Content-Type") type = value;
        if (name == "Content-Length") {
            // Digits only, nine at most: signs are refused and stoll can't overflow.
            if (value.empty() || value.size() > 9 || !std::all_of(value.begin(), value.end(), ::isdigit)) return false;
            length = std::stoll(value);
        }
    }
    if (type != std::optional<std::string>(kJSONContentType) || !length || *length > static_cast<long long>(kMaxBodyBytes))
        return false;
    bodyLength_ = static_cast<std::size_t>(*length);
    return true;
}

std::vector<platform::Value> VQDBonjourFrameReader::consume(const platform::Data& bytes) {
    std::vector<platform::Value> objects;
    if (broken_) return objects;
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    while (!broken_) {
        if (!inBody_) {
            static const char end[] = "\r\n\r\n";
            const auto found = std::search(buffer_.begin(), buffer_.end(), end, end + 4);
            if (found == buffer_.end()) {
                // An unfinished header may wait for more bytes only up to the limit; otherwise a
                // peer that never ends it would grow the buffer without bound.
                broken_ = buffer_.size() > kMaxHeaderBytes;
                break;
            }
            const std::size_t headerLength = static_cast<std::size_t>(found - buffer_.begin()) + 4;
            if (headerLength > kMaxHeaderBytes || !readHeader(std::string(buffer_.begin(), found + 2))) {
                broken_ = true;
                break;
            }
            buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(headerLength));
            inBody_ = true;
        }
        // With a length of 12 and 5 bytes here, inBody_ stays true and the next call resumes at
        // this test without reading a header again.
        if (buffer_.size() < bodyLength_) break;
        const platform::Data body(buffer_.begin(), buffer_.begin() + static_cast<long>(bodyLength_));
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(bodyLength_));
        inBody_ = false;
        // An undecodable body is dropped; the next frame still counts.
        if (auto object = platform::JSONSerialization::JSONObjectWithData(body)) objects.push_back(std::move(*object));
    }
    // Objects completed before the break are still returned; only the unread bytes go.
    if (broken_) buffer_.clear();
    return objects;
}
