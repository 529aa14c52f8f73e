#pragma once

#include <string>
#include <string_view>

namespace platform {

// Every byte outside the unreserved set (letters, digits, "-", "_", ".", "~") as %XX: safe as a
// query value or a path segment whatever the text holds.
std::string percentEncodeUnreserved(std::string_view text);

} // namespace platform
