/*
 * Reads a number or truth value from the front of a text and ignores whatever follows the part
 * that fits. The readers share one helper that skips white space, and none reports an error: a
 * text that does not fit gives zero or false.
 */
#include "platform/foundation/StringValues.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

std::size_t skipSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

} // namespace

std::int32_t stringIntValue(std::string_view text) {
    std::size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // One past INT_MAX goes through because it is the magnitude of INT_MIN, so "-2147483648"
        // stays exact. Stopping here keeps a long run of digits from overflowing value.
        if (value > static_cast<long long>(INT_MAX) + 1) break; // saturates below
    }
    if (negative) value = -value;
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool stringBoolValue(std::string_view text) {
    std::size_t i = skipSpace(text);
    while (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    // Only spaces, signs and zeros, as in "-00", is false; "007" goes on to the 7 and is true.
    if (i >= text.size()) return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

double stringDoubleValue(std::string_view text) {
    // strtod needs a terminating null, which a string_view does not promise.
    std::string copy(text.substr(skipSpace(text)));
    // strtod would also read hexadecimal, "inf" and "nan"; the platform reads decimals only.
    std::size_t i = 0;
    if (i < copy.size() && (copy[i] == '+' || copy[i] == '-')) ++i;
    if (i >= copy.size() || !(std::isdigit(static_cast<unsigned char>(copy[i])) || copy[i] == '.')) return 0.0;
    if (copy.size() > i + 1 && copy[i] == '0' && (copy[i + 1] == 'x' || copy[i + 1] == 'X')) return 0.0;
    const char* begin = copy.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    return end == begin ? 0.0 : value;
}

} // namespace platform
