/*
 * Walks the text one UTF-8 sequence at a time, copying each or writing it as an escape. The length
 * found for a sequence picks the branch and also how far the walk moves on; 0 marks a byte that
 * starts no well-formed sequence.
 */
#include "platform/foundation/TerminalText.h"

#include <cstdint>
#include <cstdio>

namespace platform {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, 0 when there is none.
std::size_t sequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    // E0 and F0 narrow this range to refuse overlong forms, ED to refuse surrogates and F4 to stay
    // within U+10FFFF.
    std::uint8_t low = 0x80, high = 0xBF; // the second byte's range
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else
        return 0;
    // The size is tested first, so a sequence cut off by the end of the text is refused before a
    // missing byte is read.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

} // namespace

std::string terminalText(std::string_view text, bool keepLineBreaks) {
    std::string safe;
    safe.reserve(text.size());
    char escape[8];
    while (!text.empty()) {
        const auto lead = static_cast<std::uint8_t>(text[0]);
        const std::size_t length = sequenceLength(text);
        if (length == 1 && ((lead >= 0x20 && lead != 0x7F) || (keepLineBreaks && (lead == '\n' || lead == '\t')))) {
            safe += text[0];
        } else if (length == 1 || length == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02x", lead);
            safe += escape;
        } else if (length == 2 && lead == 0xC2 && static_cast<std::uint8_t>(text[1]) < 0xA0) {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<std::uint8_t>(text[1]));
            safe += escape;
        } else {
            safe.append(text.substr(0, length));
        }
        // A bad byte is passed alone, so what follows is still read: E2 41 gives \xe2, then A.
        text.remove_prefix(length == 0 ? 1 : length);
    }
    return safe;
}

} // namespace platform
