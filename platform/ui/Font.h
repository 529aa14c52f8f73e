#pragma once

#include "platform/ui/FontFace.h"

#include <memory>
#include <string>
#include <string_view>

typedef struct _PangoFontDescription PangoFontDescription;

namespace platform {

class Font;
using FontPtr = std::shared_ptr<const Font>;

// A face at a point size. Fonts are immutable; a face the platform does not have gives no font.
class Font {
public:
    enum Trait : unsigned { Italic = 1u << 0, Bold = 1u << 1, Condensed = 1u << 6 };

    static FontPtr fontWithName(std::string_view name, double pointSize);
    static FontPtr systemFontOfSize(double pointSize);
    static FontPtr boldSystemFontOfSize(double pointSize);
    static FontPtr italicSystemFontOfSize(double pointSize);

    const std::string& fontName() const { return fontName_; }
    std::string familyName() const { return face_->familyName; }
    double pointSize() const { return pointSize_; }

    // Metrics in points: ascender above the baseline, descender negative below it.
    double ascender() const;
    double descender() const;
    double leading() const;
    double lineHeight() const; // ascender - descender + leading
    double capHeight() const;
    double xHeight() const;

    unsigned symbolicTraits() const;
    bool isBold() const { return symbolicTraits() & Bold; }
    bool isItalic() const { return symbolicTraits() & Italic; }

    FontPtr fontWithSize(double pointSize) const;
    // The face of the same family with exactly these traits at this size, or none.
    FontPtr fontWithSymbolicTraits(unsigned traits) const;

    bool operator==(const Font& other) const { return face_ == other.face_ && pointSize_ == other.pointSize_; }
    std::string description() const; // "HelveticaNeue-Light 12"

    const FontFace& face() const { return *face_; }
    const PangoFontDescription* pangoDescription() const { return pango_.get(); }

    Font(const FontFace& face, double pointSize); // use fontWithName

private:
    const FontFace* face_;
    std::string fontName_;
    double pointSize_;
    std::shared_ptr<PangoFontDescription> pango_;
};

} // namespace platform
