#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// How the platform's string objects read a text as a number or a truth value; server XML
// attributes are read by these rules.

// Leading white space, an optional sign and decimal digits as a 32-bit number (saturating);
// a text that does not start so gives 0.
std::int32_t stringIntValue(std::string_view text);

// True when, after leading white space, signs and zeros, the text starts with "Y", "y", "T", "t"
// or a digit 1 to 9.
bool stringBoolValue(std::string_view text);

// The longest leading decimal number after white space, else 0.
double stringDoubleValue(std::string_view text);

} // namespace platform
