#pragma once

#include "platform/foundation/StringValues.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Readings of a server XML element's attributes. A missing attribute never fails a parse: it
// reads as an absent text, 0 or false.
inline std::optional<std::string> attributeText(const platform::Dictionary& attributes, std::string_view key) {
    auto it = attributes.find(key);
    if (it == attributes.end() || !it->second.isString()) return std::nullopt;
    return it->second.string();
}

inline std::int32_t attributeInt(const platform::Dictionary& attributes, std::string_view key) {
    auto text = attributeText(attributes, key);
    return text ? platform::stringIntValue(*text) : 0;
}

inline bool attributeBool(const platform::Dictionary& attributes, std::string_view key) {
    auto text = attributeText(attributes, key);
    return text && platform::stringBoolValue(*text);
}
