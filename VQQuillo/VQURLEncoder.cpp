/*
 * Copies unreserved bytes and escapes the rest one byte at a time, so "é" (C3 A9 in UTF-8) becomes
 * "%C3%A9"; reserving three times the input covers the worst case without regrowth.
 */
#include "VQQuillo/VQURLEncoder.h"

#include <cstdio>

std::string VQURLEncoder::RFC3986EncodedStringForString(const std::string& text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                                c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}
