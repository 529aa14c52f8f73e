/*
 * Parses numbers from attribute text in two ways: one function accepts the text as a whole or not
 * at all, the other takes the number it finds at the front.
 */
#include "Classes/assistant/tips/VQFTipNumbers.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>

namespace {
// The cast is needed because isdigit is undefined for negative char values.
bool tipNumberDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
} // namespace

std::optional<long> VQFTipNumbers::wholeDecimalInteger(std::string_view text) {
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    if (at == text.size()) return std::nullopt;
    // Checking the digits first rejects a second sign, as in "+-5", which from_chars would read as
    // -5.
    for (std::size_t i = at; i < text.size(); ++i)
        if (!tipNumberDigit(text[i])) return std::nullopt;
    long value = 0;
    auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

float VQFTipNumbers::leadingFloat(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    // Only sign, digits, a point and an exponent: no hexadecimal, "inf" or "nan".
    std::size_t end = at;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    std::size_t digits = 0;
    while (end < text.size() && tipNumberDigit(text[end])) ++end, ++digits;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && tipNumberDigit(text[end])) ++end, ++digits;
    }
    // A sign or a point alone is no number, while "5." and ".5" have a digit and pass.
    if (digits == 0) return 0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        // The exponent counts only with a digit after it: "12e3" gives 12000, but "12em" gives 12.
        if (exponent < text.size() && tipNumberDigit(text[exponent])) {
            while (exponent < text.size() && tipNumberDigit(text[exponent])) ++exponent;
            end = exponent;
        }
    }
    // The copy ends strtof at the checked part: "0x10" is cut to "0" and cannot be read as
    // hexadecimal.
    const std::string number(text.substr(at, end - at));
    return std::strtof(number.c_str(), nullptr);
}
