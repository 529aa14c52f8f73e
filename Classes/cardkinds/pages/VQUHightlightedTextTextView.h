#pragma once

#include "platform/ui/TextView.h"

#include <vector>

// A text view that paints a coloured block behind its text, one strip per laid-out line: each
// line after the first reaches up by half the padding, the wrapped lines' spacing, so the
// strips of a paragraph touch and follow each line's own width. Clear by default.
class VQUHightlightedTextTextView : public platform::TextView {
public:
    static constexpr double kDefaultTextPadding = 8.0;

    explicit VQUHightlightedTextTextView(platform::Rect frame = {});
    std::string className() const override { return "VQUHightlightedTextTextView"; }

    // Each of these restyles the text (line spacing half the padding) and repaints.
    void setText(const std::string& text) override;
    void setFont(platform::FontPtr font);
    void setTextColor(platform::ColorPtr color);
    void setTextAlignment(platform::TextAlignment alignment);

    const platform::ColorPtr& highlightColor() const { return highlightColor_; }
    void setHighlightColor(platform::ColorPtr color);
    double textPadding() const { return textPadding_; }
    void setTextPadding(double padding);

    // The strips of the highlight, in the view's coordinates.
    std::vector<platform::Rect> highlightRects() const;
    void drawRect(cairo_t* cr, const platform::Rect& rect) override;

private:
    void restyle();

    platform::ColorPtr highlightColor_;
    double textPadding_ = kDefaultTextPadding;
};
