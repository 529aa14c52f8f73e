#pragma once

#include <string>
#include <string_view>

namespace platform {

// Text as the platform counts it: lengths and positions in UTF-16 code units. Bytes that are
// not UTF-8 read as U+FFFD; a lone half of a surrogate pair writes as U+FFFD.
std::u16string utf16FromUTF8(std::string_view text);
std::string utf8FromUTF16(std::u16string_view text);

} // namespace platform
