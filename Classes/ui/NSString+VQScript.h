#pragma once

#include <string>

// The text as a JSON string literal that a page's script can carry wherever it is placed: quotes,
// backslashes, control characters, the two line separators and "</" escaped.
std::string vq_scriptStringLiteral(const std::string& text);
