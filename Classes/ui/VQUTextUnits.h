#pragma once

#include <cstddef>
#include <string>

// Character counts as the platform's strings take them: UTF-16 units.
std::size_t vqu_utf16Length(const std::string& text);
// The longest start of the text of at most count UTF-16 units, never splitting a character.
std::string vqu_utf16Prefix(const std::string& text, std::size_t count);
// ASCII letters in upper or lower case; other characters unchanged.
std::string vqu_upper(std::string text);
std::string vqu_lower(std::string text);
