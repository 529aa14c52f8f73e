#include "library/VQFoundation/VQFBase64Codec.h"

#include "library/VQFoundation/NSData+Base64.h"

#include <unicode/ustring.h>

#include <vector>

namespace {

int standardValue(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isUTF8(const std::string& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    return status == U_ZERO_ERROR || status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING;
}

} // namespace

std::shared_ptr<VQFBase64Codec> VQFBase64Codec::codec() { return std::make_shared<VQFBase64Codec>(); }

std::string VQFBase64Codec::base64EncodeBytes(std::span<const std::uint8_t> bytes) const { return base64EncodedString(bytes); }

std::string VQFBase64Codec::urlSafebase64EncodeBytes(std::span<const std::uint8_t> bytes) const {
    std::string text = base64EncodedString(bytes);
    for (char& c : text) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return text;
}

std::string VQFBase64Codec::base64Encode(std::string_view text) const {
    return base64EncodedString({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::optional<std::string> VQFBase64Codec::base64Decode(std::string_view text) const {
    std::string bytes;
    // Text that is not ASCII has no ASCII bytes to decode.
    for (char c : text) {
        if (static_cast<unsigned char>(c) > 0x7F) {
            return std::string();
        }
    }
    // A value missing from a cut-short group counts as 0.
    int group[4] = {};
    int filled = 0;
    for (char c : text) {
        if (c == '=') {
            if (filled >= 1) {
                bytes += static_cast<char>((group[0] << 2) | (group[1] >> 4));
            }
            if (filled == 3) {
                bytes += static_cast<char>(((group[1] & 15) << 4) | (group[2] >> 2));
            }
            break;
        }
        const int value = standardValue(static_cast<unsigned char>(c));
        if (value < 0) {
            continue;
        }
        group[filled++] = value;
        if (filled == 4) {
            bytes += static_cast<char>((group[0] << 2) | (group[1] >> 4));
            bytes += static_cast<char>(((group[1] & 15) << 4) | (group[2] >> 2));
            bytes += static_cast<char>(((group[2] & 3) << 6) | group[3]);
            filled = 0;
            group[1] = group[2] = 0;
        }
    }
    if (!isUTF8(bytes)) {
        return std::nullopt;
    }
    return bytes;
}

std::string VQFBase64Codec::rot13String(std::string_view text) const {
    std::string rotated(text);
    for (char& c : rotated) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>('A' + (c - 'A' + 13) % 26);
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>('a' + (c - 'a' + 13) % 26);
    }
    return rotated;
}
