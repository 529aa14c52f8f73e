/*
 * Escapes text byte by byte, so "é" in UTF-8 (C3 A9) becomes "%C3%A9".
 */
#include "platform/foundation/PercentEncoding.h"

#include <cctype>

namespace platform {

std::string percentEncodeUnreserved(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, since isalnum is undefined for negative values and c >> 4 must stay within kHex.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace platform
