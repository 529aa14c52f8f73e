#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <string_view>

// How much room plain or attributed text needs when drawn. Multi-line measures wrap at words
// and ignore any truncation or line limit, so a label sized with them shows all of its text.
class VQFDrawing {
public:
    // Attributes that attributedStringByRemovingAttributes drops, combined as a mask.
    enum Attribute : unsigned {
        Font = 1u << 0,
        ForegroundColor = 1u << 1,
        BackgroundColor = 1u << 2,
        UnderlineStyle = 1u << 3,
        Superscript = 1u << 4,
    };

    // The text's bounding size within 1000 x 1000 points, lines wrapped; not rounded.
    static platform::Size calculateSizeWithFont(std::string_view text, const platform::FontPtr& font);
    // The height within (maxWidth, 1000), rounded up.
    static double calculateHeightForMultilineDrawing(std::string_view text, const platform::FontPtr& font, double maxWidth);
    // The font's line height, rounded up.
    static double calculateHeightForSingleLineDrawing(const platform::FontPtr& font);

    // The same text with the attributes removed from each run: a mixed string keeps its runs.
    static platform::AttributedString attributedStringByRemovingAttributes(const platform::AttributedString& text,
                                                                           unsigned attributes);
    // Width and height within (maxWidth, 1000), lines wrapped, each rounded up.
    static platform::Size calculateSizeForMultilineDrawing(const platform::AttributedString& text, double maxWidth);
    static double calculateHeightForMultilineDrawing(const platform::AttributedString& text, double maxWidth);
    // The height of the text as one line, rounded up.
    static double calculateHeightForSingleLineDrawing(const platform::AttributedString& text, double maxWidth);

    // Rounds a measure up in single precision, so a value that is whole but for a double's last
    // bits is not pushed up a point.
    static double roundedUp(double points);
};
