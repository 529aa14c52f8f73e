#include "platform/ui/Backdrop.h"

#include "platform/ui/View.h"

namespace platform {

bool Backdrop::isDark(const Color& color) {
    const Color::RGBA c = color.rgba();
    return c.alpha >= 0.5 && 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue < 0.5;
}

bool Backdrop::isDarkBehind(const View& view) {
    for (const View* v = &view; v; v = v->superview().get()) {
        const ColorPtr& color = v->backgroundColor();
        if (color && color->rgba().alpha >= 0.5) return isDark(*color);
    }
    return false;
}

} // namespace platform
