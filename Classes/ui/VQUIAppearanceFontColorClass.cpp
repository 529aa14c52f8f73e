/*
 * Turns raw class numbers into fonts and colours. A number is checked against the length of its
 * table, cast to the enumeration and used as an index, and the entry found is passed to the shared
 * font or colour cache. A number outside its table ends as a null result before any cache is
 * touched.
 */
#include "Classes/ui/VQUIAppearanceFontColorClass.h"

#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQUIAppearanceFontCache.h"

#include <array>
#include <string>

namespace {

// Indexed by FontClass, so the order here must match the enumeration's values.
constexpr std::array<const char*, 9> kFaces = {
    "HelveticaNeue",
    "HelveticaNeue-Light",
    "HelveticaNeue-Italic",
    "HelveticaNeue-UltraLight",
    "HelveticaNeue-UltraLightItalic",
    "HelveticaNeue-Thin",
    "HelveticaNeue-CondensedBold",
    "HelveticaNeue-Medium",
    "HelveticaNeue-Bold",
};

// Not in ascending order: the raw values are part of the interface.
constexpr std::array<double, 10> kSizes = {14, 15, 13, 26, 22, 20, 16, 12, 32, 10};

// Indexed by ColorClass. The same text may stand twice: 999999 is at both 10 and 18, and each
// number stays valid.
constexpr std::array<const char*, 20> kColors = {
    "fb9a34", "fb6134", "cc9955", "66553d", "FB9834", "151515", "222222", "333333", "404040", "cccccc",
    "999999", "bababa", "ffffff", "2ebd59", "000000", "0D0E0F", "AC0820", "F2F2F2", "999999", "666666",
};

template <typename Enum, std::size_t N>
std::optional<Enum> fromRaw(long raw) {
    // The bound is the table's own length: with ten sizes, 9 passes while 10 and -1 give none.
    if (raw < 0 || raw >= long(N)) return std::nullopt;
    return static_cast<Enum>(raw);
}

} // namespace

std::optional<VQUIAppearanceFontColorClass::FontClass> VQUIAppearanceFontColorClass::fontClassFromRawValue(long raw) {
    return fromRaw<FontClass, kFaces.size()>(raw);
}
std::optional<VQUIAppearanceFontColorClass::FontSizeClass> VQUIAppearanceFontColorClass::fontSizeClassFromRawValue(long raw) {
    return fromRaw<FontSizeClass, kSizes.size()>(raw);
}
std::optional<VQUIAppearanceFontColorClass::ColorClass> VQUIAppearanceFontColorClass::colorClassFromRawValue(long raw) {
    return fromRaw<ColorClass, kColors.size()>(raw);
}

// An enumeration value cast from a number outside the table makes at() throw, so raw numbers go
// through the checked conversions first.
const char* VQUIAppearanceFontColorClass::faceName(FontClass fontClass) { return kFaces.at(std::size_t(fontClass)); }
double VQUIAppearanceFontColorClass::pointSize(FontSizeClass sizeClass) { return kSizes.at(std::size_t(sizeClass)); }
const char* VQUIAppearanceFontColorClass::hexText(ColorClass colorClass) { return kColors.at(std::size_t(colorClass)); }

platform::FontPtr VQUIAppearanceFontColorClass::font(long fontClass, long sizeClass) {
    auto face = fontClassFromRawValue(fontClass);
    auto size = fontSizeClassFromRawValue(sizeClass);
    if (!face || !size) return nullptr;
    const double points = pointSize(*size);
    // The size text is the whole number of points: size class 3 is 26 points and gives "26". A
    // fractional size would be cut here and share its key with the whole one.
    return appearanceFontCache()->fontWithName(faceName(*face), points, std::to_string(long(points)));
}

platform::ColorPtr VQUIAppearanceFontColorClass::color(long colorClass) {
    auto value = colorClassFromRawValue(colorClass);
    if (!value) return nullptr;
    return appearanceColorCache()->colorWithRGBAHex(hexText(*value));
}
