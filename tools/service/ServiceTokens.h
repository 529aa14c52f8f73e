#pragma once

#include <string>

namespace service {

// A fresh random token: the prefix and 32 hex digits of the system's random source; empty
// when no random bytes are to be had.
std::string randomServiceToken(const char* prefix);
// RFC 3986 percent-encoding: everything but letters, digits and "-._~".
std::string percentEncodeUnreserved(const std::string& text);

} // namespace service
