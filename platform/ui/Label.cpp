/*
 * Keeps a label's text and style, and lays them out anew for each measurement or draw. Plain text
 * is turned into attributed text on demand, so both kinds take the same path: shownText shrinks
 * the fonts if needed, fittedMetrics drops lines that do not fit, and drawTextInRect draws the
 * result. textMetrics follows the same steps, so what it reports for the bounds matches what
 * drawRect shows.
 */
#include "platform/ui/Label.h"

#include <cmath>

namespace platform {

Label::Label(Rect frame) : View(frame), font_(Font::systemFontOfSize(17)), textColor_(Color::blackColor()) {
    setUserInteractionEnabled(false);
}

void Label::setText(std::string text) {
    // A clock's label set to the time it shows already asks for no frame.
    const bool same = !attributed_ && text == text_;
    // The comparison has to come before this move. The handler below runs even for an unchanged
    // text; only the redraw is spared.
    text_ = std::move(text);
    attributed_.reset();
    if (!same) setNeedsDisplay();
    if (textDidChange_) textDidChange_();
}

void Label::setAttributedText(AttributedString text) {
    // The plain string is taken before the move, so text() and dumpState also work for attributed
    // text.
    text_ = text.string();
    attributed_ = std::move(text);
    setNeedsDisplay();
    if (textDidChange_) textDidChange_();
}

AttributedString Label::attributedText() const {
    if (attributed_) return *attributed_;
    TextAttributes attributes;
    attributes.font = font_;
    attributes.foregroundColor = textColor_;
    return AttributedString(text_, attributes);
}

void Label::setFont(FontPtr font) {
    font_ = font ? std::move(font) : Font::systemFontOfSize(17);
    setNeedsDisplay();
    if (fontDidChange_) fontDidChange_();
}

TextLayoutOptions Label::options(double width, int lines) const {
    TextLayoutOptions o;
    o.width = width;
    o.numberOfLines = lines;
    o.lineBreakMode = lineBreakMode_;
    o.alignment = alignment_;
    o.font = font_;
    // The highlight colour counts only if one was set. Disabling halves the alpha of whichever
    // colour was chosen, so 0.8 becomes 0.4.
    ColorPtr color = highlighted_ && highlightedTextColor_ ? highlightedTextColor_ : textColor_;
    o.color = enabled_ ? color : color->colorWithAlphaComponent(color->alpha() * 0.5);
    return o;
}

void Label::setAdjustsFontSizeToFitWidth(bool value) {
    adjustsFontSizeToFitWidth_ = value;
    setNeedsDisplay();
}

double Label::fontScale() const {
    if (!adjustsFontSizeToFitWidth_ || numberOfLines_ != 1 || bounds().width() <= 0) return 1;
    // Width 0 sets no limit, which gives the line's natural width. With 150 to fill, a natural 200
    // scales by 0.75, while 400 would need 0.375 and stops at the default minimum of 0.5, leaving
    // the rest to be cut.
    const double natural = TextLayout::measure(attributedText(), options(0, 1)).size.width;
    if (natural <= bounds().width()) return 1;
    return std::max(minimumScaleFactor_, bounds().width() / natural);
}

AttributedString Label::shownText(FontPtr& baseFont) const {
    AttributedString text = attributedText();
    // Callers compare this font with font_ to learn whether the text was shrunk, so at scale 1 it
    // must stay the same pointer.
    baseFont = font_;
    const double scale = fontScale();
    if (scale == 1) return text;
    baseFont = font_->fontWithSize(font_->pointSize() * scale);
    AttributedString shrunk;
    for (const auto& run : text.runs()) {
        TextAttributes attributes = run.attributes;
        // Runs without a font of their own are left alone here, as they fall back to baseFont,
        // which is already scaled.
        if (attributes.font) attributes.font = attributes.font->fontWithSize(attributes.font->pointSize() * scale);
        shrunk.append(run.text, attributes);
    }
    return shrunk;
}

TextMetrics Label::fittedMetrics(const AttributedString& text, const Rect& bounds) const {
    TextMetrics m = TextLayout::measure(text, options(bounds.width(), numberOfLines_));
    if (m.lineCount > 1 && m.size.height > bounds.height() + 0.5) {
        // Only the lines that fit the height are shown.
        int fit = std::max(1, int(std::floor(m.lineCount * bounds.height() / m.size.height)));
        m = TextLayout::measure(text, options(bounds.width(), fit));
    }
    return m;
}

TextMetrics Label::textMetrics() const {
    FontPtr font;
    AttributedString text = shownText(font);
    TextLayoutOptions o = options(bounds().width(), numberOfLines_);
    if (font == font_) return fittedMetrics(text, bounds());
    o.font = font;
    return TextLayout::measure(text, o);
}

Rect Label::textRectForBounds(const Rect& bounds, int numberOfLines) const {
    TextMetrics m = TextLayout::measure(attributedText(), options(bounds.width(), numberOfLines));
    // Rounding up keeps a fractional width such as 40.2 from giving a frame slightly too narrow
    // for its own text.
    return {bounds.x(), bounds.y(), std::ceil(m.size.width), std::ceil(m.size.height)};
}

Size Label::sizeThatFits(Size size) const {
    // Without an offered width the preferred one applies, and if that is 0 too, lines are not
    // wrapped by width. The virtual call below lets a subclass's margins count in the size.
    double width = size.width > 0 ? size.width : preferredMaxLayoutWidth_;
    if (numberOfLines_ == 1) width = 0; // one line takes the width it needs
    return textRectForBounds({0, 0, width, 0}, numberOfLines_).size;
}

void Label::drawRect(cairo_t* cr, const Rect&) { drawTextInRect(cr, bounds()); }

void Label::drawTextInRect(cairo_t* cr, const Rect& rect) {
    FontPtr font;
    const AttributedString text = shownText(font);
    TextLayoutOptions shrunk = options(rect.width(), numberOfLines_);
    shrunk.font = font;
    const TextMetrics m = font == font_ ? fittedMetrics(text, rect) : TextLayout::measure(text, shrunk);
    // A 20 high text in a 50 high rectangle starts 15 down. Text taller than the rectangle starts
    // at its top instead of above it.
    double top = rect.y() + std::max(0.0, (rect.height() - m.size.height) / 2);
    // The measured line count is passed on, so the lines drawn are those whose height was used for
    // centring.
    TextLayoutOptions o = options(rect.width(), m.lineCount);
    o.font = font;
    TextLayout::draw(cr, text, {rect.x(), top, rect.width(), m.size.height}, o);
}

std::string Label::dumpState() const {
    std::string out = "text='" + text_ + "'";
    TextMetrics m = textMetrics();
    if (m.lineCount > 1) out += " lines=" + std::to_string(m.lineCount);
    if (m.truncated) out += " truncated";
    if (font_) out += " font=" + font_->description();
    if (highlighted_) out += " highlighted";
    if (!enabled_) out += " disabled";
    return out;
}

} // namespace platform
