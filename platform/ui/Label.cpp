#include "platform/ui/Label.h"

#include <cmath>

namespace platform {

Label::Label(Rect frame) : View(frame), font_(Font::systemFontOfSize(17)), textColor_(Color::blackColor()) {
    setUserInteractionEnabled(false);
}

void Label::setText(std::string text) {
    text_ = std::move(text);
    attributed_.reset();
    setNeedsDisplay();
    if (textDidChange_) textDidChange_();
}

void Label::setAttributedText(AttributedString text) {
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

void Label::setFont(FontPtr font) { font_ = font ? std::move(font) : Font::systemFontOfSize(17); }

TextLayoutOptions Label::options(double width, int lines) const {
    TextLayoutOptions o;
    o.width = width;
    o.numberOfLines = lines;
    o.lineBreakMode = lineBreakMode_;
    o.alignment = alignment_;
    o.font = font_;
    ColorPtr color = highlighted_ && highlightedTextColor_ ? highlightedTextColor_ : textColor_;
    o.color = enabled_ ? color : color->colorWithAlphaComponent(color->alpha() * 0.5);
    return o;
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

TextMetrics Label::textMetrics() const { return fittedMetrics(attributedText(), bounds()); }

Rect Label::textRectForBounds(const Rect& bounds, int numberOfLines) const {
    TextMetrics m = TextLayout::measure(attributedText(), options(bounds.width(), numberOfLines));
    return {bounds.x(), bounds.y(), std::ceil(m.size.width), std::ceil(m.size.height)};
}

Size Label::sizeThatFits(Size size) const {
    double width = size.width > 0 ? size.width : preferredMaxLayoutWidth_;
    if (numberOfLines_ == 1) width = 0; // one line takes the width it needs
    TextMetrics m = TextLayout::measure(attributedText(), options(width, numberOfLines_));
    return {std::ceil(m.size.width), std::ceil(m.size.height)};
}

void Label::drawRect(cairo_t* cr, const Rect& rect) {
    const AttributedString text = attributedText();
    TextMetrics m = fittedMetrics(text, bounds());
    double top = bounds().y() + std::max(0.0, (bounds().height() - m.size.height) / 2);
    TextLayoutOptions o = options(bounds().width(), m.lineCount);
    TextLayout::draw(cr, text, {bounds().x(), top, bounds().width(), m.size.height}, o);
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
