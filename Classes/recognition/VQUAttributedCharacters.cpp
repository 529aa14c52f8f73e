/*
 * Counts and cuts UTF-8 text by code points, taking each byte that is not a continuation byte as
 * the start of a character.
 */
#include "Classes/recognition/VQUAttributedCharacters.h"

namespace {
// The bytes C3 A9 make one character: C3 masks to C0 and starts it, A9 masks to 80 and continues
// it.
bool attributedCharacterStarts(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }
} // namespace

std::size_t VQUAttributedCharacters::count(std::string_view text) {
    std::size_t characters = 0;
    for (char byte : text)
        if (attributedCharacterStarts(byte)) ++characters;
    return characters;
}

platform::AttributedString VQUAttributedCharacters::substring(const platform::AttributedString& text, std::size_t start,
                                                              std::size_t count) {
    platform::AttributedString result;
    std::size_t next = 0; // the index the next character starts
    std::size_t index = 0;
    for (const auto& run : text.runs()) {
        std::string piece;
        for (char byte : run.text) {
            if (attributedCharacterStarts(byte)) index = next++;
            // Subtracting keeps a very large count from overflowing, as start + count could.
            if (index >= start && index - start < count) piece += byte;
        }
        if (!piece.empty()) result.append(piece, run.attributes);
    }
    return result;
}
