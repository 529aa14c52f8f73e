#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <optional>

// A compact appearance vocabulary: a font by font class (a face) and size class (a point size),
// a colour by colour class. Callers store and pass the raw values, so the numbering is fixed.
class VQUIAppearanceFontColorClass {
public:
    enum class FontClass : long {
        HelveticaNeue = 0,
        HelveticaNeueLight = 1,
        HelveticaNeueItalic = 2,
        HelveticaNeueUltraLight = 3,
        HelveticaNeueUltraLightItalic = 4,
        HelveticaNeueThin = 5,
        HelveticaNeueCondensedBold = 6,
        HelveticaNeueMedium = 7,
        HelveticaNeueBold = 8,
    };
    enum class FontSizeClass : long { Size14 = 0, Size15, Size13, Size26, Size22, Size20, Size16, Size12, Size32, Size10 };
    enum class ColorClass : long {
        Orange = 0,
        OrangeRed,
        Gold,
        Brown,
        OrangeAlternate,
        Black15,
        Black22,
        Black33,
        Black40,
        Grey204,
        Grey153,
        Grey186,
        White,
        Green,
        Black,
        Black0D,
        Red,
        Grey242,
        Grey153Alternate,
        Grey102,
    };

    // An enumeration value from a raw value; none outside the tables.
    static std::optional<FontClass> fontClassFromRawValue(long raw);
    static std::optional<FontSizeClass> fontSizeClassFromRawValue(long raw);
    static std::optional<ColorClass> colorClassFromRawValue(long raw);

    static const char* faceName(FontClass fontClass);
    static double pointSize(FontSizeClass sizeClass);
    static const char* hexText(ColorClass colorClass);

    // Through the process-wide font cache; none for raw values outside the tables.
    static platform::FontPtr font(long fontClass, long sizeClass);
    // Through the process-wide colour cache; none for a raw value outside the table.
    static platform::ColorPtr color(long colorClass);
};
