/*
 * Turns a face name and a point size into an immutable Font that carries both a Pango description
 * for drawing and metrics in points. The named, system and derived fonts are all made through
 * fontWithName, which checks the face table, the font file and the size in one place. Metrics are
 * not kept in the Font: they are read from the shared FontRegistry on each call, and the first
 * such call may load the font files.
 */
#include "platform/ui/Font.h"

#include "platform/ui/FontRegistry.h"
#include "platform/ui/Geometry.h"

#include <pango/pango.h>

#include <cstdlib>

namespace platform {

namespace {

// These must match names in the face table, or the system fonts come back null.
constexpr const char* kSystemFace = "HelveticaNeue";
constexpr const char* kBoldSystemFace = "HelveticaNeue-Bold";
constexpr const char* kItalicSystemFace = "HelveticaNeue-Italic";

PangoWeight pangoWeight(int weight) { return static_cast<PangoWeight>(weight); }

// Bold means a weight of 600 or more, so a semibold face carries the trait too.
unsigned traitsOf(const FontFace& face) {
    return (face.italic ? Font::Italic : 0u) | (face.isBold() ? Font::Bold : 0u) | (face.condensed ? Font::Condensed : 0u);
}

} // namespace

Font::Font(const FontFace& face, double pointSize) : face_(&face), fontName_(face.name), pointSize_(pointSize) {
    PangoFontDescription* d = pango_font_description_new();
    // Pango keeps this pointer without copying the string, so the family name must outlive the
    // description; the face table's literals do.
    pango_font_description_set_family_static(d, face.fontFamily);
    pango_font_description_set_weight(d, pangoWeight(face.weight));
    pango_font_description_set_style(d, face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_stretch(d, face.condensed ? PANGO_STRETCH_CONDENSED : PANGO_STRETCH_NORMAL);
    // Absolute size is in Pango units and ignores the context's resolution: 12 points become 12 *
    // PANGO_SCALE = 12288.
    pango_font_description_set_absolute_size(d, pointSize * PANGO_SCALE);
    pango_ = std::shared_ptr<PangoFontDescription>(d, pango_font_description_free);
}

FontPtr Font::fontWithName(std::string_view name, double pointSize) {
    const FontFace* face = fontFaceNamed(name);
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!face || !FontRegistry::shared().hasFace(*face) || !(pointSize > 0)) return nullptr;
    return std::make_shared<Font>(*face, pointSize);
}

FontPtr Font::systemFontOfSize(double pointSize) { return fontWithName(kSystemFace, pointSize); }
FontPtr Font::boldSystemFontOfSize(double pointSize) { return fontWithName(kBoldSystemFace, pointSize); }
FontPtr Font::italicSystemFontOfSize(double pointSize) { return fontWithName(kItalicSystemFace, pointSize); }

static double scaled(const Font& font, double units) {
    // A height of 1000 units in a 2000-unit em is 6 points at size 12.
    return units * font.pointSize() / FontRegistry::shared().metrics(font.face()).unitsPerEm;
}

double Font::ascender() const { return scaled(*this, FontRegistry::shared().metrics(*face_).ascender); }
double Font::descender() const { return scaled(*this, FontRegistry::shared().metrics(*face_).descender); }
double Font::leading() const { return scaled(*this, FontRegistry::shared().metrics(*face_).lineGap); }
// The descender is negative, so subtracting it adds its depth: 11 - (-3) + 1 = 15.
double Font::lineHeight() const { return ascender() - descender() + leading(); }
double Font::capHeight() const { return scaled(*this, FontRegistry::shared().metrics(*face_).capHeight); }
double Font::xHeight() const { return scaled(*this, FontRegistry::shared().metrics(*face_).xHeight); }

unsigned Font::symbolicTraits() const { return traitsOf(*face_); }

FontPtr Font::fontWithSize(double pointSize) const { return fontWithName(fontName_, pointSize); }

FontPtr Font::fontWithSymbolicTraits(unsigned traits) const {
    // Among the family's faces with exactly these traits, the one nearest the trait's usual weight.
    const int target = (traits & Bold) ? 700 : 400;
    const FontFace* best = nullptr;
    for (const FontFace& face : fontFaces()) {
        if (std::string_view(face.familyName) != face_->familyName || traitsOf(face) != traits) continue;
        // The strict comparison keeps the earlier table entry on a tie. Plain Helvetica Neue has
        // weights 100, 300, 400 and 500, and 400 wins.
        if (!best || std::abs(face.weight - target) < std::abs(best->weight - target)) best = &face;
    }
    return best ? fontWithName(best->name, pointSize_) : nullptr;
}

std::string Font::description() const { return fontName_ + " " + formatNumber(pointSize_); }

} // namespace platform
