/*
 * Paints a coloured block behind text, one strip per laid-out line. Setters that alter the layout
 * go through restyle(), which sets the spacing, remeasures the content and asks for a repaint; the
 * two colour setters ask for a repaint alone. At paint time drawRect() has highlightRects() work
 * the strips out from the current line fragments, fills them, then lets the base class draw the
 * text on top.
 */
#include "Classes/cardkinds/pages/VQUHightlightedTextTextView.h"

#include "platform/foundation/UTF16Units.h"

#include <cairo.h>

VQUHightlightedTextTextView::VQUHightlightedTextTextView(platform::Rect frame)
    : TextView(frame), highlightColor_(platform::Color::clearColor()) {
    setTextContainerInset({kDefaultTextPadding, kDefaultTextPadding, kDefaultTextPadding, kDefaultTextPadding});
    restyle();
}

void VQUHightlightedTextTextView::setText(const std::string& text) {
    TextView::setText(text);
    restyle();
}

void VQUHightlightedTextTextView::setFont(platform::FontPtr font) {
    TextView::setFont(std::move(font));
    restyle();
}

void VQUHightlightedTextTextView::setTextColor(platform::ColorPtr color) {
    TextView::setTextColor(std::move(color));
    setNeedsDisplay();
}

void VQUHightlightedTextTextView::setTextAlignment(platform::TextAlignment alignment) {
    TextView::setTextAlignment(alignment);
    restyle();
}

void VQUHightlightedTextTextView::setHighlightColor(platform::ColorPtr color) {
    // A null colour becomes clear, so drawRect() can read the colour without a null check.
    highlightColor_ = color ? std::move(color) : platform::Color::clearColor();
    setNeedsDisplay();
}

void VQUHightlightedTextTextView::setTextPadding(double padding) {
    textPadding_ = padding;
    restyle();
}

void VQUHightlightedTextTextView::restyle() {
    setLineSpacing(textPadding_ * 0.5);
    updateContentSize();
    setNeedsDisplay();
}

std::vector<platform::Rect> VQUHightlightedTextTextView::highlightRects() const {
    std::vector<platform::Rect> rects;
    const platform::EdgeInsets inset = textContainerInset();
    // Counted in UTF-16 units to match the fragments' locations. A UTF-8 byte count is larger for
    // non-ASCII text, and the last line would then miss its bottom inset.
    const std::size_t textEnd = platform::utf16FromUTF8(text()).size();
    for (const platform::TextLineFragment& fragment : lineFragments()) {
        const platform::Rect& used = fragment.usedRect;
        // With insets and padding of 8, a later line at y 24 and 16 high gets a strip from 28 to
        // 48; the line after it, at y 44 with the spacing of 4, starts its strip at 48.
        const double topExtra = fragment.location == 0 ? inset.top : textPadding_ * 0.5;
        const double bottomExtra = fragment.location + fragment.length >= textEnd ? inset.bottom : 0;
        rects.push_back({used.x(), inset.top + used.y() - topExtra, used.width() + inset.left + inset.right,
                         used.height() + topExtra + bottomExtra});
    }
    return rects;
}

void VQUHightlightedTextTextView::drawRect(cairo_t* cr, const platform::Rect& rect) {
    // Behind the text, so the strips never cover it.
    const platform::Color::RGBA c = highlightColor_->rgba();
    if (cr && c.alpha > 0) {
        cairo_save(cr);
        // The strips form one path filled once, so where two overlap a translucent colour is not
        // laid down twice.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        for (const platform::Rect& strip : highlightRects())
            cairo_rectangle(cr, strip.x(), strip.y(), strip.width(), strip.height());
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    TextView::drawRect(cr, rect);
}
