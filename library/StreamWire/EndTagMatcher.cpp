/*
 * Scans only the newly appended bytes, backwards, for the last one above 32, remembers its place
 * across calls, and compares the tags with the text ending there.
 */
#include "library/StreamWire/EndTagMatcher.h"

#include "library/StreamWire/HeaderList.h"

#include <string_view>

namespace streamwire {

bool EndTagMatcher::matches(std::span<const std::uint8_t> body) {
    if (body.size() < scanned_) reset();
    for (std::size_t i = body.size(); i > scanned_; --i) {
        if (body[i - 1] > 32) {
            lastSignificant_ = i - 1;
            haveSignificant_ = true;
            break;
        }
    }
    scanned_ = body.size();
    if (!haveSignificant_) return false;
    // "</html>\r\n" gives lastSignificant_ 6 and end 7, so the line end is left out.
    const std::size_t end = lastSignificant_ + 1;
    for (const auto& tag : tags_) {
        if (tag.empty() || tag.size() > end) continue;
        const std::string_view tail(reinterpret_cast<const char*>(body.data()) + end - tag.size(), tag.size());
        if (equalsIgnoringCase(tail, tag)) return true;
    }
    return false;
}

} // namespace streamwire
