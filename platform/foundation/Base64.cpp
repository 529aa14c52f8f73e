/*
 * Wraps OpenSSL's block coder: encode() sizes the text up front, and decodeStrict() does its own
 * checks first because the decoder alone is more lenient.
 */
#include "platform/foundation/Base64.h"

#include <openssl/evp.h>

namespace platform {

namespace {
bool inAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
} // namespace

std::string Base64::encode(const Data& bytes) {
    // Four characters per started group of three bytes. OpenSSL also writes a closing NUL, which
    // falls on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

Result<Data> Base64::decodeStrict(std::string_view text) {
    const Error invalid(kErrorDomain, 1, "The text is not padded Base64");
    if (text.size() % 4 != 0) {
        return invalid;
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    }
    // Only the last one or two characters may be "=", so "=" anywhere earlier fails here. "TQ=="
    // has padding 2: three bytes decoded, one kept.
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (!inAlphabet(text[i])) {
            return invalid;
        }
    }
    Data bytes(text.size() / 4 * 3);
    int decoded =
        EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (decoded < 0) {
        return invalid;
    }
    // The decoder counts the padding as zero bytes.
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    return bytes;
}

} // namespace platform
