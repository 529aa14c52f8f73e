#pragma once

#include <string>

namespace platform {

// The UTF-8 text as 16-bit units, little-endian, without a byte-order mark.
std::string utf16LittleEndianFromUTF8(const std::string& text);

} // namespace platform
