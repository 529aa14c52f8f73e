/*
 * Draws a four-row keyboard with cairo, working out every key from the bounds on each call, so no
 * layout is kept between draws. drawRect places the letter rows, then the bottom row, and calls
 * keyCap before keyLabel so that the text lands on top of the cap. One process-wide flag, reached
 * through hardwareKeyboard(), decides for all keyboard views whether keys show.
 */
#include "platform/ui/KeyboardView.h"

#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace platform {

namespace {

constexpr std::array<std::string_view, 3> kLetterRows = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr double kSideGap = 3, kKeyGap = 6, kRowGap = 12, kTopGap = 8, kCornerRadius = 5;

void keyCap(cairo_t* cr, const Rect& r, double shade) {
    // A rectangle inset by the radius, filled and outlined with round joins: rounded corners.
    const double radius = std::min(kCornerRadius, r.height() / 2);
    cairo_rectangle(cr, r.x() + radius, r.y() + radius, r.width() - 2 * radius, r.height() - 2 * radius);
    cairo_set_source_rgb(cr, shade, shade, shade);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stroke is centred on the path, so half its width, one radius, reaches out to the edges
    // of r. A 26 by 42 cap with radius 5 fills 16 by 32 and gains 5 on each side. The fill has to
    // preserve the path for this stroke.
    cairo_set_line_width(cr, 2 * radius);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void keyLabel(cairo_t* cr, const Rect& r, std::string_view text, double size) {
    TextLayoutOptions options;
    options.width = r.width();
    options.numberOfLines = 1;
    options.alignment = TextAlignment::Center;
    options.font = Font::systemFontOfSize(size);
    options.color = Color::whiteColor();
    const AttributedString label{std::string(text)};
    // Alignment centres the text sideways only, so the height is measured to centre it vertically:
    // a 22 high line in a 42 high key starts 10 down.
    const double height = TextLayout::measure(label, options).size.height;
    TextLayout::draw(cr, label, {r.x(), r.y() + (r.height() - height) / 2, r.width(), height}, options);
}

struct HardwareKeyboard {
    bool attached = false;
    SequenceChecker sequence;
};

HardwareKeyboard& hardwareKeyboard() {
    static HardwareKeyboard keyboard;
    return keyboard;
}

} // namespace

void KeyboardView::setHardwareKeyboardAttached(bool attached) {
    HardwareKeyboard& keyboard = hardwareKeyboard();
    keyboard.sequence.checkCalledOnValidSequence();
    keyboard.attached = attached;
}

bool KeyboardView::isHardwareKeyboardAttached() { return hardwareKeyboard().attached; }

KeyboardView::KeyboardView(Rect frame, double accessoryHeight) : View(frame), accessoryHeight_(accessoryHeight) {
    setBackgroundColor(Color::colorWithRed(0.16, 0.16, 0.17, 1));
}

void KeyboardView::drawRect(cairo_t* cr, const Rect&) {
    const Rect b = bounds();
    const double top = b.y() + accessoryHeight_ + kTopGap;
    // Four rows share what the gaps leave: 216 high without an accessory gives (216 - 8 - 36 - 4)
    // / 4 = 42. A panel just as tall as its accessory gives -12, and the check below then draws no
    // keys.
    const double rowHeight = (b.maxY() - top - 3 * kRowGap - 4) / 4;
    if (isHardwareKeyboardAttached() || rowHeight <= 0) return;
    // The ten-key row sets the width of every letter key: at 320 wide, (320 - 6 - 54) / 10 = 26.
    // Shorter rows keep that width and are centred.
    const double keyWidth = (b.width() - 2 * kSideGap - 9 * kKeyGap) / 10;
    const double letter = 0.35, special = 0.24;
    for (std::size_t row = 0; row < kLetterRows.size(); ++row) {
        const std::string_view keys = kLetterRows[row];
        const double y = top + double(row) * (rowHeight + kRowGap);
        const double rowWidth = double(keys.size()) * keyWidth + double(keys.size() - 1) * kKeyGap;
        double x = b.x() + (b.width() - rowWidth) / 2;
        for (char key : keys) {
            const Rect cap{x, y, keyWidth, rowHeight};
            keyCap(cr, cap, letter);
            keyLabel(cr, cap, std::string_view(&key, 1), 22);
            x += keyWidth + kKeyGap;
        }
        if (row == 2) {
            // Shift and delete take the room beside the seven letters, less a double gap: at 320
            // wide, 51 - 3 - 12 = 36.
            const double sideWidth = (b.width() - rowWidth) / 2 - kSideGap - 2 * kKeyGap;
            keyCap(cr, {b.x() + kSideGap, y, sideWidth, rowHeight}, special);
            keyLabel(cr, {b.x() + kSideGap, y, sideWidth, rowHeight}, "\u21E7", 18);
            keyCap(cr, {b.maxX() - kSideGap - sideWidth, y, sideWidth, rowHeight}, special);
            keyLabel(cr, {b.maxX() - kSideGap - sideWidth, y, sideWidth, rowHeight}, "\u232B", 18);
        }
    }
    const double y = top + 3 * (rowHeight + kRowGap);
    const double numbers = 2 * keyWidth + kKeyGap, enter = numbers + keyWidth / 2;
    const Rect numberKey{b.x() + kSideGap, y, numbers, rowHeight};
    const Rect returnKey{b.maxX() - kSideGap - enter, y, enter, rowHeight};
    // Space takes what the outer keys leave, with one gap on each side: at 320 wide, 246 - 61 - 12
    // = 173.
    const Rect space{numberKey.maxX() + kKeyGap, y, returnKey.minX() - numberKey.maxX() - 2 * kKeyGap, rowHeight};
    keyCap(cr, numberKey, special);
    keyLabel(cr, numberKey, "123", 16);
    keyCap(cr, space, letter);
    keyLabel(cr, space, "space", 16);
    keyCap(cr, returnKey, special);
    keyLabel(cr, returnKey, "return", 16);
}

} // namespace platform
