#include "platform/system/UTF16Text.h"

#include <unicode/unistr.h>

namespace platform {

std::string utf16LittleEndianFromUTF8(const std::string& text) {
    const auto units = icu::UnicodeString::fromUTF8(text);
    std::string out;
    out.reserve(static_cast<std::size_t>(units.length()) * 2);
    for (int32_t i = 0; i < units.length(); ++i) {
        const char16_t unit = units.charAt(i);
        out.push_back(static_cast<char>(unit & 0xff));
        out.push_back(static_cast<char>(unit >> 8));
    }
    return out;
}

} // namespace platform
