#pragma once

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/net/VQDDataElement.h"
#include "library/VQFoundation/NSString+VQF.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Readings shared by the item kinds that read attributes trimmed and fill localised formats.

// The attribute trimmed of white space and line ends; none when absent or nothing remains.
inline std::optional<std::string> attributeTrimmed(const platform::Dictionary& a, std::string_view key) {
    const std::string* text = attributeString(a, key);
    return text ? vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*text) : std::nullopt;
}

// A tree element's attributes; an element without any reads as an empty dictionary.
inline const platform::Dictionary& elementAttributes(const VQDDataElement& element) {
    static const platform::Dictionary kNone;
    return element.attributes() ? *element.attributes() : kNone;
}

// A localised format with each "%@" replaced, in order, by the next argument.
inline std::string fillFormat(std::string format, std::initializer_list<std::string> arguments) {
    std::size_t from = 0;
    for (const auto& argument : arguments) {
        auto at = format.find("%@", from);
        if (at == std::string::npos) break;
        format.replace(at, 2, argument);
        from = at + argument.size();
    }
    return format;
}
