/*
 * Measures text for layout. Plain text is turned into an attributed string and then takes the same
 * path as attributed text, so the limits, wrapping and fallback font agree between the two. The
 * height of one line for a bare font is the exception: it comes from the font itself, with no text
 * laid out.
 */
#include "Classes/ui/VQFDrawing.h"

#include "platform/ui/TextLayout.h"

#include <cmath>

using namespace platform;

namespace {

constexpr double kLimit = 1000;

// Runs without a font of their own draw in the attributed string's default font.
FontPtr defaultFont() { return Font::fontWithName("Helvetica", 12); }

TextMetrics measure(const AttributedString& text, double width, int lines) {
    TextLayoutOptions options;
    // Multi-line text allowed more than 1000 points of width still wraps at 1000.
    options.width = std::min(width, kLimit);
    options.numberOfLines = lines;
    // Callers pass 1 for a single clipped line, or 0 for as many wrapped lines as the text needs.
    options.lineBreakMode = lines == 1 ? LineBreakMode::ByClipping : LineBreakMode::ByWordWrapping;
    options.font = defaultFont();
    TextMetrics metrics = TextLayout::measure(text, options);
    metrics.size.height = std::min(metrics.size.height, kLimit);
    return metrics;
}

} // namespace

// The cast drops a tiny tail: 12.0000000001 becomes 12 and stays 12, while 12.01 becomes 13.
double VQFDrawing::roundedUp(double points) { return std::ceil(static_cast<float>(points)); }

Size VQFDrawing::calculateSizeWithFont(std::string_view text, const FontPtr& font) {
    return measure(AttributedString(std::string(text), {font ? font : defaultFont()}), kLimit, 0).size;
}

double VQFDrawing::calculateHeightForMultilineDrawing(std::string_view text, const FontPtr& font, double maxWidth) {
    return VQFDrawing::roundedUp(
        measure(AttributedString(std::string(text), {font ? font : defaultFont()}), maxWidth, 0).size.height);
}

double VQFDrawing::calculateHeightForSingleLineDrawing(const FontPtr& font) {
    return VQFDrawing::roundedUp((font ? font : defaultFont())->lineHeight());
}

AttributedString VQFDrawing::attributedStringByRemovingAttributes(const AttributedString& text, unsigned attributes) {
    AttributedString out;
    for (const TextRun& run : text.runs()) {
        TextAttributes kept = run.attributes;
        // Inside this class Font is the mask bit, not the platform type. A run that loses its font
        // here is later measured in the default one.
        if (attributes & Font) kept.font.reset();
        if (attributes & ForegroundColor) kept.foregroundColor.reset();
        if (attributes & BackgroundColor) kept.backgroundColor.reset();
        if (attributes & UnderlineStyle) kept.underlineStyle.reset();
        if (attributes & Superscript) kept.superscript.reset();
        out.append(run.text, kept);
    }
    return out;
}

Size VQFDrawing::calculateSizeForMultilineDrawing(const AttributedString& text, double maxWidth) {
    const Size size = measure(text, maxWidth, 0).size;
    return {VQFDrawing::roundedUp(size.width), VQFDrawing::roundedUp(size.height)};
}

double VQFDrawing::calculateHeightForMultilineDrawing(const AttributedString& text, double maxWidth) {
    return calculateSizeForMultilineDrawing(text, maxWidth).height;
}

double VQFDrawing::calculateHeightForSingleLineDrawing(const AttributedString& text, double maxWidth) {
    return VQFDrawing::roundedUp(measure(text, maxWidth, 1).size.height);
}
