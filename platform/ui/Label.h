#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// Read-only text: plain text in one font and colour, or attributed text whose runs fall back to
// them. Text is centred vertically and cut to the lines that fit.
class Label : public View {
public:
    explicit Label(Rect frame = {});
    std::string className() const override { return "UILabel"; }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // The attributed text when one was set, else the text in the label's font and colour.
    AttributedString attributedText() const;
    void setAttributedText(AttributedString text);
    bool hasAttributedText() const { return attributed_.has_value(); }

    // Called after the text or attributed text was set (the platform's observation of "text").
    void setTextDidChangeHandler(std::function<void()> handler) { textDidChange_ = std::move(handler); }
    // Called after the font was set (the platform's observation of "font").
    void setFontDidChangeHandler(std::function<void()> handler) { fontDidChange_ = std::move(handler); }

    const FontPtr& font() const { return font_; }
    void setFont(FontPtr font);
    const ColorPtr& textColor() const { return textColor_; }
    void setTextColor(ColorPtr color) {
        textColor_ = color ? std::move(color) : Color::blackColor();
        setNeedsDisplay();
    }
    const ColorPtr& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(ColorPtr color) {
        highlightedTextColor_ = std::move(color);
        setNeedsDisplay();
    }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) {
        alignment_ = alignment;
        setNeedsDisplay();
    }
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines) {
        numberOfLines_ = std::max(0, lines);
        setNeedsDisplay();
    }
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode) {
        lineBreakMode_ = mode;
        setNeedsDisplay();
    }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) {
        enabled_ = enabled;
        setNeedsDisplay();
    }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) {
        highlighted_ = highlighted;
        setNeedsDisplay();
    }
    // One line too wide for the bounds is drawn in smaller fonts, down to the minimum scale,
    // before it is cut.
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool value);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor) {
        minimumScaleFactor_ = std::clamp(factor, 0.0, 1.0);
        setNeedsDisplay();
    }
    // The factor the fonts are drawn at in the current bounds (1 unless shrunk to fit).
    double fontScale() const;
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width) {
        preferredMaxLayoutWidth_ = width;
        setNeedsDisplay();
    }

    // The text as laid out in the current bounds: lines shown, size, truncation.
    TextMetrics textMetrics() const;
    // Where the text goes in the bounds; the fitting size is its size. Subclasses that keep a
    // margin around the text override this and drawTextInRect together.
    virtual Rect textRectForBounds(const Rect& bounds, int numberOfLines) const;
    Size sizeThatFits(Size size) const override;

    void drawRect(cairo_t* cr, const Rect& rect) override;
    // Draws the text in the rectangle, centred vertically; drawRect passes the bounds.
    virtual void drawTextInRect(cairo_t* cr, const Rect& rect);
    std::string dumpState() const override;

private:
    TextLayoutOptions options(double width, int lines) const;
    TextMetrics fittedMetrics(const AttributedString& text, const Rect& bounds) const;
    // The text as drawn in the bounds, with the base font it falls back to: both shrunk by
    // fontScale().
    AttributedString shownText(FontPtr& baseFont) const;

    std::string text_;
    std::optional<AttributedString> attributed_;
    FontPtr font_;
    ColorPtr textColor_;
    ColorPtr highlightedTextColor_;
    TextAlignment alignment_ = TextAlignment::Natural;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::ByTruncatingTail;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool adjustsFontSizeToFitWidth_ = false;
    // Below half size a text is no longer read at a glance: cut it instead.
    double minimumScaleFactor_ = 0.5;
    double preferredMaxLayoutWidth_ = 0;
    std::function<void()> textDidChange_;
    std::function<void()> fontDidChange_;
};

} // namespace platform
