#pragma once

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <vector>

typedef struct _cairo cairo_t;

namespace platform {

// A row of bar items across a stretch of a bar: buttons take their content's width (their own
// width when set), fixed spaces theirs, and the flexible spaces share what is left evenly (none
// when the buttons overflow). Toolbars and navigation bars place and draw their items with it.
class BarItemRow {
public:
    static constexpr double kTitlePadding = 8; // each side of a title or image
    static constexpr double kFontSize = 17;

    // A button's width: its own, else its custom view's, else its title's or image's plus padding.
    static double naturalWidth(const BarButtonItem& item);
    // One frame per item, spaces included, from x across width, the full height.
    static std::vector<Rect> frames(const BarButtonItems& items, double x, double width, double height);
    // Titles (bold for the done style) or images in the tint, dimmed while disabled; spaces and
    // custom views draw nothing here.
    static void draw(cairo_t* cr, const BarButtonItems& items, const std::vector<Rect>& frames, const ColorPtr& tint);
    // The enabled button whose frame holds the point.
    static std::shared_ptr<BarButtonItem> itemAt(const BarButtonItems& items, const std::vector<Rect>& frames, Point point);
    // "[Previous|Next|<flexible>|Done(off)]" for the text dump.
    static std::string describe(const BarButtonItems& items);

    static FontPtr fontFor(const BarButtonItem& item);
    // A bar's fill: its tint, else dark for the black style and light otherwise; see-through a
    // little when translucent.
    static void drawBarBackground(cairo_t* cr, const Rect& rect, bool black, bool translucent, const ColorPtr& barTint);
};

} // namespace platform
