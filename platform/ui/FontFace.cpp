#include "platform/ui/FontFace.h"

namespace platform {

namespace {

// Roboto carries the system family's weights, Liberation Sans the older family, Cabin the
// humanist face. UltraLight has no lighter stand-in than Thin.
const FontFace kFaces[] = {
    {"HelveticaNeue", "Helvetica Neue", "Roboto", "truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf", 400, false, false},
    {"HelveticaNeue-Italic", "Helvetica Neue", "Roboto", "truetype/roboto/unhinted/RobotoTTF/Roboto-Italic.ttf", 400, true,
     false},
    {"HelveticaNeue-UltraLight", "Helvetica Neue", "Roboto", "truetype/roboto/unhinted/RobotoTTF/Roboto-Thin.ttf", 100, false,
     false},
    {"HelveticaNeue-UltraLightItalic", "Helvetica Neue", "Roboto", "truetype/roboto/unhinted/RobotoTTF/Roboto-ThinItalic.ttf",
     100, true, false},
    {"HelveticaNeue-Thin", "Helvetica Neue", "Roboto", "truetype/roboto/unhinted/RobotoTTF/Roboto-Thin.ttf", 100, false, false},
    {"HelveticaNeue-ThinItalic", "Helvetica Neue", "Roboto", "truetype/roboto/unhinted/RobotoTTF/Roboto-ThinItalic.ttf", 100,
     true, false},
    {"HelveticaNeue-Light", "Helvetica Neue", "Roboto", "truetype/roboto/unhinted/RobotoTTF/Roboto-Light.ttf", 300, false, false},
    {"HelveticaNeue-LightItalic", "Helvetica Neue", "Roboto", "truetype/roboto/unhinted/RobotoTTF/Roboto-LightItalic.ttf", 300,
     true, false},
    {"HelveticaNeue-Medium", "Helvetica Neue", "Roboto", "truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf", 500, false,
     false},
    {"HelveticaNeue-MediumItalic", "Helvetica Neue", "Roboto", "truetype/roboto/unhinted/RobotoTTF/Roboto-MediumItalic.ttf", 500,
     true, false},
    {"HelveticaNeue-Bold", "Helvetica Neue", "Roboto", "truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf", 700, false, false},
    {"HelveticaNeue-BoldItalic", "Helvetica Neue", "Roboto", "truetype/roboto/unhinted/RobotoTTF/Roboto-BoldItalic.ttf", 700,
     true, false},
    {"HelveticaNeue-CondensedBold", "Helvetica Neue", "Roboto Condensed", "truetype/roboto/unhinted/RobotoCondensed-Bold.ttf",
     700, false, true},
    {"Helvetica", "Helvetica", "Liberation Sans", "truetype/liberation2/LiberationSans-Regular.ttf", 400, false, false},
    {"Helvetica-Oblique", "Helvetica", "Liberation Sans", "truetype/liberation2/LiberationSans-Italic.ttf", 400, true, false},
    {"Helvetica-Bold", "Helvetica", "Liberation Sans", "truetype/liberation2/LiberationSans-Bold.ttf", 700, false, false},
    {"Helvetica-BoldOblique", "Helvetica", "Liberation Sans", "truetype/liberation2/LiberationSans-BoldItalic.ttf", 700, true,
     false},
    {"GillSans", "Gill Sans", "Cabin", "opentype/cabin/Cabin-Regular.otf", 400, false, false},
    {"GillSans-Italic", "Gill Sans", "Cabin", "opentype/cabin/Cabin-Italic.otf", 400, true, false},
    {"GillSans-SemiBold", "Gill Sans", "Cabin", "opentype/cabin/Cabin-SemiBold.otf", 600, false, false},
    {"GillSans-Bold", "Gill Sans", "Cabin", "opentype/cabin/Cabin-Bold.otf", 700, false, false},
    {"GillSans-BoldItalic", "Gill Sans", "Cabin", "opentype/cabin/Cabin-BoldItalic.otf", 700, true, false},
};

// These have no FontFace, so they cannot be asked for by name. Their paths are relative to the
// same folder as the table's, and the registry adds them after the named faces, passing over a
// file that does not exist.
const char* const kFallbackFiles[] = {
    "truetype/dejavu/DejaVuSans.ttf",
    "truetype/dejavu/DejaVuSans-Bold.ttf",
};

} // namespace

// The order is part of the contract: registry indexes follow it, and Font::fontWithSymbolicTraits
// prefers the earlier of two equally near weights.
std::span<const FontFace> fontFaces() { return kFaces; }

// Compares whole names exactly, including case, so "HelveticaNeue-light" finds nothing.
const FontFace* fontFaceNamed(std::string_view name) {
    for (const FontFace& face : kFaces)
        if (name == face.name) return &face;
    // Font::fontWithName turns this null into a null font instead of substituting another face.
    return nullptr;
}

std::span<const char* const> fallbackFontFiles() { return kFallbackFiles; }

} // namespace platform
