/*
 * Makes random tokens from OpenSSL's generator and percent-encodes text for links and signatures.
 */
#include "tools/service/ServiceTokens.h"

#include <openssl/rand.h>

#include <cctype>
#include <cstdio>

namespace service {

std::string randomServiceToken(const char* prefix) {
    unsigned char bytes[16];
    // A failed generator returns before the prefix is added, so the caller gets an empty text.
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    std::string text = prefix;
    char two[3];
    for (unsigned char byte : bytes) {
        std::snprintf(two, sizeof two, "%02x", byte);
        text += two;
    }
    return text;
}

std::string percentEncodeUnreserved(const std::string& text) {
    std::string out;
    char escaped[4];
    // Bytes are encoded one by one, so a two-byte UTF-8 character becomes two escapes: "é" gives
    // "%C3%A9".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

} // namespace service
