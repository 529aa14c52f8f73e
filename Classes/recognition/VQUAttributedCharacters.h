#pragma once

#include "platform/ui/AttributedString.h"

#include <cstddef>
#include <string_view>

// Attributed text counted in characters (code points) rather than bytes.
namespace VQUAttributedCharacters {
std::size_t count(std::string_view text);
// count characters from the start-th, with their attributes; clipped at the end.
platform::AttributedString substring(const platform::AttributedString& text, std::size_t start, std::size_t count);
} // namespace VQUAttributedCharacters
