/*
 * Counts and cuts UTF-8 text in UTF-16 units by stepping from lead byte to lead byte, and changes
 * the case of single bytes.
 */
#include "Classes/ui/VQUTextUnits.h"

#include <cctype>

namespace {

// The byte length of the UTF-8 sequence led by this byte and its UTF-16 units.
void sequence(unsigned char lead, std::size_t& bytes, std::size_t& units) {
    // Four-byte sequences lie beyond the basic plane and need a surrogate pair, hence two units.
    if (lead < 0x80)
        bytes = 1, units = 1;
    else if ((lead & 0xE0) == 0xC0)
        bytes = 2, units = 1;
    else if ((lead & 0xF0) == 0xE0)
        bytes = 3, units = 1;
    else if ((lead & 0xF8) == 0xF0)
        bytes = 4, units = 2;
    else
        bytes = 1, units = 1; // a stray byte counts as one unit
}

} // namespace

std::size_t vqu_utf16Length(const std::string& text) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t bytes, units;
        sequence(static_cast<unsigned char>(text[i]), bytes, units);
        i += bytes;
        total += units;
    }
    return total;
}

std::string vqu_utf16Prefix(const std::string& text, std::size_t count) {
    std::size_t used = 0, i = 0;
    while (i < text.size()) {
        std::size_t bytes, units;
        sequence(static_cast<unsigned char>(text[i]), bytes, units);
        // A character that would overshoot ends the prefix: a two-unit emoji after two plain
        // letters is dropped whole when count is 3.
        if (used + units > count) break;
        used += units;
        i += bytes;
    }
    // A sequence cut off at the end of the text can carry i past its size.
    return text.substr(0, std::min(i, text.size()));
}

std::string vqu_upper(std::string text) {
    // The cast matters because toupper is undefined for negative char values.
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string vqu_lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
