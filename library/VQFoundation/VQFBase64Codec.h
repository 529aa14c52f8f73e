#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Base64 text from bytes (standard or URL-safe alphabet) and back into text.
class VQFBase64Codec {
public:
    static std::shared_ptr<VQFBase64Codec> codec();

    std::string base64EncodeBytes(std::span<const std::uint8_t> bytes) const;
    // "-" for "+" and "_" for "/"; the padding stays.
    std::string urlSafebase64EncodeBytes(std::span<const std::uint8_t> bytes) const;
    // The Base64 text of the text's UTF-8 bytes.
    std::string base64Encode(std::string_view text) const;

    // Reads only the standard alphabet: white space, "-", "_" and any other character are
    // skipped, decoding stops at the first "=", and an unpadded final group is dropped.
    // None when the bytes are not UTF-8 text.
    std::optional<std::string> base64Decode(std::string_view text) const;

    // Letters rotate 13 places within their case; every other byte is kept.
    std::string rot13String(std::string_view text) const;
};
