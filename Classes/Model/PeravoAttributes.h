#pragma once

#include "platform/foundation/StringValues.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Readings of a server XML element's attributes. A missing attribute never fails a parse: it
// reads as an absent text, 0 or false.

// The text in place, or null; what only reads it makes no copy.
inline const std::string* attributeString(const platform::Dictionary& attributes, std::string_view key) {
    auto it = attributes.find(key);
    if (it == attributes.end() || !it->second.isString()) return nullptr;
    return &it->second.string();
}

inline std::optional<std::string> attributeText(const platform::Dictionary& attributes, std::string_view key) {
    if (const std::string* text = attributeString(attributes, key)) return *text;
    return std::nullopt;
}

inline std::int32_t attributeInt(const platform::Dictionary& attributes, std::string_view key) {
    const std::string* text = attributeString(attributes, key);
    return text ? platform::stringIntValue(*text) : 0;
}

inline bool attributeBool(const platform::Dictionary& attributes, std::string_view key) {
    const std::string* text = attributeString(attributes, key);
    return text && platform::stringBoolValue(*text);
}

// Leading blanks, an optional sign and decimal digits as a signed 64-bit number (saturating);
// 0 when absent or not starting so.
inline std::int64_t attributeInteger(const platform::Dictionary& attributes, std::string_view key) {
    const std::string* text = attributeString(attributes, key);
    if (!text) return 0;
    std::size_t i = 0;
    while (i < text->size() && ((*text)[i] == ' ' || (*text)[i] == '\t' || (*text)[i] == '\n' || (*text)[i] == '\r')) ++i;
    bool negative = false;
    if (i < text->size() && ((*text)[i] == '-' || (*text)[i] == '+')) negative = (*text)[i++] == '-';
    std::uint64_t magnitude = 0;
    const std::uint64_t limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    for (; i < text->size() && (*text)[i] >= '0' && (*text)[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + std::uint64_t((*text)[i] - '0');
        if (magnitude >= limit) {
            magnitude = limit;
            break;
        }
    }
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}
