#pragma once

#include <span>
#include <string_view>

namespace platform {

// One face the system knows by name, and the Debian font file that stands in for it.
struct FontFace {
    const char* name;       // the system's face name, e.g. "HelveticaNeue-Light"
    const char* familyName; // the system's family name, e.g. "Helvetica Neue"
    const char* fontFamily; // the fontconfig family of the stand-in file
    const char* file;       // below the system font folder
    int weight;             // CSS weight: 100 thin ... 400 regular ... 700 bold
    bool italic;
    bool condensed;

    bool isBold() const { return weight >= 600; }
};

// The one table of faces. A name not in it is a face the platform does not have.
std::span<const FontFace> fontFaces();
const FontFace* fontFaceNamed(std::string_view name);

// Fonts that only serve as fallback for characters the named faces lack.
std::span<const char* const> fallbackFontFiles();

} // namespace platform
