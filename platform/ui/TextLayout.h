#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;

namespace platform {

enum class LineBreakMode {
    ByWordWrapping = 0,
    ByCharWrapping = 1,
    ByClipping = 2,
    ByTruncatingHead = 3,
    ByTruncatingTail = 4,
    ByTruncatingMiddle = 5,
};

enum class TextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

struct TextLayoutOptions {
    double width = 0;      // 0 or less: no limit, lines break only at line feeds
    int numberOfLines = 0; // 0: as many as the text needs
    LineBreakMode lineBreakMode = LineBreakMode::ByWordWrapping;
    TextAlignment alignment = TextAlignment::Left;
    FontPtr font;           // for runs without a font of their own
    ColorPtr color;         // for runs without a colour of their own (drawing only)
    double lineSpacing = 0; // points between the lines of a paragraph
};

// One laid-out line: the rectangle its glyphs use (relative to the layout's top left) and the
// characters it holds, counted as the platform counts them (UTF-16 code units).
struct TextLineFragment {
    Rect usedRect;
    std::size_t location = 0;
    std::size_t length = 0;
};

struct TextMetrics {
    Size size;                      // of the lines kept, in points
    int lineCount = 0;              // lines kept
    bool truncated = false;         // text was cut off or shortened with an ellipsis
    std::vector<std::string> lines; // the text of each kept line as shown ("…" where elided)
};

// Line breaking, truncation, measurement and drawing of attributed text through Pango and
// HarfBuzz on the fonts of the face table. Wrapping lines break at words, and a word wider
// than the line breaks between characters. With a line limit, the truncating modes put an
// ellipsis in the last line; the others cut the text off after it. One line is never wrapped.
class TextLayout {
public:
    static TextMetrics measure(const AttributedString& text, const TextLayoutOptions& options);
    static TextMetrics measure(std::string_view text, const FontPtr& font, double width = 0, int numberOfLines = 0,
                               LineBreakMode mode = LineBreakMode::ByWordWrapping);

    // Draws the text with its first line at the top of rect, aligned within rect's width, clipped to rect.
    static void draw(cairo_t* cr, const AttributedString& text, const Rect& rect, const TextLayoutOptions& options);
    // Every line of the text, top down (none for an empty text).
    static std::vector<TextLineFragment> lineFragments(const AttributedString& text, const TextLayoutOptions& options);
    // The caret before a byte of the text, relative to the layout's top left (zero width).
    static Rect caretRect(const AttributedString& text, const TextLayoutOptions& options, std::size_t byteIndex);
    // The byte where a tap at the point puts the caret (the nearer edge of the character hit).
    static std::size_t byteIndexAtPoint(const AttributedString& text, const TextLayoutOptions& options, Point point);
    // The bytes of the text, from its start, on the whole lines that fit in the height at the
    // options' width: where the first line that does not fit starts, or the whole length.
    static std::size_t visibleLength(const AttributedString& text, const TextLayoutOptions& options, double height);
};

} // namespace platform
