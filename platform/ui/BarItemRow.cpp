/*
 * Lays out, draws and hit-tests a row of bar items without keeping any state of its own. The
 * caller gets one frame per item from frames and passes the same item list and frames to draw and
 * itemAt, which match them by index. Widths come from naturalWidth, which measures titles with the
 * font that draw uses, so the two must change together.
 */
#include "platform/ui/BarItemRow.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageDrawing.h"
#include "platform/ui/TextLayout.h"

#include <cairo.h>

namespace platform {

FontPtr BarItemRow::fontFor(const BarButtonItem& item) {
    return item.style() == BarButtonItem::Style::Done ? Font::boldSystemFontOfSize(kFontSize) : Font::systemFontOfSize(kFontSize);
}

// The checks run in order of precedence. A width that was set is taken as it is, without padding,
// while a title measuring 40 points gives 40 + 2 * 8 = 56.
double BarItemRow::naturalWidth(const BarButtonItem& item) {
    if (item.width() > 0) return item.width();
    if (item.customView()) return item.customView()->frame().width();
    if (item.image()) return item.image()->size().width + 2 * kTitlePadding;
    if (item.title().empty()) return 0;
    return TextLayout::measure(item.title(), fontFor(item), 0, 1).size.width + 2 * kTitlePadding;
}

// Works in two passes, because the share of a flexible space is known only once every other width
// has been added up. With 300 points, buttons of 60 and 40 and two flexible spaces, each space
// gets (300 - 100) / 2 = 100.
std::vector<Rect> BarItemRow::frames(const BarButtonItems& items, double x, double width, double height) {
    double taken = 0;
    int flexible = 0;
    std::vector<double> widths;
    widths.reserve(items.size());
    for (const auto& item : items) {
        const bool isFlexible = item->space() == BarButtonItem::Space::Flexible;
        widths.push_back(isFlexible ? 0 : naturalWidth(*item));
        taken += widths.back();
        flexible += isFlexible ? 1 : 0;
    }
    // When the fixed widths already fill the row the share is 0, never negative, and later frames
    // run on past the given width instead of shrinking.
    const double share = flexible && width > taken ? (width - taken) / flexible : 0;
    std::vector<Rect> result;
    result.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const double w = items[i]->space() == BarButtonItem::Space::Flexible ? share : widths[i];
        result.emplace_back(x, 0, w, height);
        x += w;
    }
    return result;
}

void BarItemRow::draw(cairo_t* cr, const BarButtonItems& items, const std::vector<Rect>& frames, const ColorPtr& tint) {
    // Stops at the shorter list, so frames computed before an item was added cannot be read past
    // their end.
    for (std::size_t i = 0; i < items.size() && i < frames.size(); ++i) {
        const BarButtonItem& item = *items[i];
        if (item.space() != BarButtonItem::Space::None || item.customView()) continue;
        ColorPtr color = item.tintColor() ? item.tintColor() : tint;
        // Scales the colour's own alpha, so a tint at 0.5 goes to 0.175 when disabled.
        if (!item.isEnabled()) color = color->colorWithAlphaComponent(color->rgba().alpha * 0.35);
        const Rect& f = frames[i];
        if (item.image()) {
            drawImage(cr, *item.image(), f, ContentMode::Center);
            continue;
        }
        TextLayoutOptions options;
        options.font = fontFor(item);
        options.color = color;
        options.numberOfLines = 1;
        options.alignment = TextAlignment::Center;
        // The text height is needed to centre the line: 20 points of text in a 44-point bar starts
        // at y = 12.
        const double h = TextLayout::measure(item.title(), options.font, 0, 1).size.height;
        options.width = f.width();
        TextLayout::draw(cr, AttributedString(item.title()), {f.x(), f.midY() - h / 2, f.width(), h}, options);
    }
}

void BarItemRow::drawBarBackground(cairo_t* cr, const Rect& rect, bool black, bool translucent, const ColorPtr& barTint) {
    const ColorPtr tint = barTint ? barTint : Color::colorWithWhite(black ? 0.1 : 0.97, 1);
    const Color::RGBA c = tint->rgba();
    // Translucency multiplies the tint's alpha, so a bar tint that is already see-through becomes
    // more so.
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, translucent ? 0.92 * c.alpha : c.alpha);
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_fill(cr);
}

// Items with a custom view count as buttons here too, and where frames meet or overlap the earlier
// item wins.
std::shared_ptr<BarButtonItem> BarItemRow::itemAt(const BarButtonItems& items, const std::vector<Rect>& frames, Point point) {
    for (std::size_t i = 0; i < items.size() && i < frames.size(); ++i)
        if (items[i]->space() == BarButtonItem::Space::None && items[i]->isEnabled() && frames[i].contains(point))
            return items[i];
    return nullptr;
}

std::string BarItemRow::describe(const BarButtonItems& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const BarButtonItem& item = *items[i];
        if (i) out += "|";
        // Spaces are tested first, so a title or view on a space item never shows; fixed widths
        // are cut to whole points.
        if (item.space() == BarButtonItem::Space::Flexible)
            out += "<flexible>";
        else if (item.space() == BarButtonItem::Space::Fixed)
            out += "<" + std::to_string(static_cast<long>(item.width())) + ">";
        else
            out += item.customView() ? std::string("<view>") : item.image() ? std::string("<image>") : item.title();
        if (item.space() == BarButtonItem::Space::None && !item.isEnabled()) out += "(off)";
    }
    return out + "]";
}

} // namespace platform
