/*
 * Judges how light or dark colours are, either singly or by walking up the view tree to the first
 * background of at least half opacity.
 */
#include "platform/ui/Backdrop.h"

#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Pure blue weighs 0.114 and reads as dark, pure green 0.587 and reads as light.
bool Backdrop::isDark(const Color& color) {
    const Color::RGBA c = color.rgba();
    return c.alpha >= 0.5 && 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue < 0.5;
}

// White on black gives (1 + 0.05) / (0 + 0.05) = 21; the order of the arguments does not matter.
double Backdrop::contrastRatio(const Color& a, const Color& b) {
    const auto luminance = [](const Color& color) {
        const Color::RGBA c = color.rgba();
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool Backdrop::isDarkBehind(const View& view) {
    for (const View* v = &view; v; v = v->superview().get()) {
        const ColorPtr& color = v->backgroundColor();
        if (color && color->rgba().alpha >= 0.5) return isDark(*color);
    }
    return false;
}

} // namespace platform
