#pragma once

#include <optional>
#include <string_view>

// Numbers of the tip cards' XML attributes.
namespace VQFTipNumbers {
// The whole text as an optional sign and decimal digits; none for anything else (blanks, a
// fraction, a unit, the empty text) and for a value out of range.
std::optional<long> wholeDecimalInteger(std::string_view text);
// The leading decimal number after blanks; 0 when the text does not begin with one.
float leadingFloat(std::string_view text);
} // namespace VQFTipNumbers
