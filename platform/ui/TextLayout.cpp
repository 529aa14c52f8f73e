/*
 * Shapes attributed text with Pango and answers from the result: its size, its lines, the caret,
 * the position under a point, how much fits a height, and the drawing itself. A public call with
 * text to lay out takes the FontRegistry lock, gets an entry from LayoutCache, which builds and
 * measures it on a miss, and finishes with the entry before the lock goes. Offsets are UTF-8 bytes
 * in the layout's own text, except that lineFragments converts to UTF-16. Pango's integer units
 * are divided by PANGO_SCALE on the way out, and lineShifts adds the paragraph spacing.
 */
#include "platform/ui/TextLayout.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UTF16Units.h"
#include "platform/ui/FontRegistry.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// Pango layouts are reference counted objects, so the handle gives up its reference instead of
// deleting.
struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutHandle = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Pango expects valid UTF-8. Replacing a bad byte can lengthen the text, as one byte may become
// the three bytes of U+FFFD, so offsets in the result need not match the caller's string.
std::string validUtf8(std::string_view text) {
    if (g_utf8_validate(text.data(), gssize(text.size()), nullptr)) return std::string(text);
    gchar* valid = g_utf8_make_valid(text.data(), gssize(text.size()));
    std::string out(valid);
    // GLib allocated this string, so GLib must free it.
    g_free(valid);
    return out;
}

// Maps 0..1 to Pango's 16-bit range, with 0.5 giving 32768. Without the clamp, a component
// slightly above 1 would wrap round to a dark value.
guint16 channel(double v) { return guint16(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

void addColor(PangoAttrList* list, const ColorPtr& color, bool background, guint start, guint end) {
    Color::RGBA c = color->rgba();
    PangoAttribute* rgb = background ? pango_attr_background_new(channel(c.red), channel(c.green), channel(c.blue))
                                     : pango_attr_foreground_new(channel(c.red), channel(c.green), channel(c.blue));
    // Pango's colour attributes carry no alpha, so the opacity needs an attribute of its own over
    // the same range.
    PangoAttribute* alpha =
        background ? pango_attr_background_alpha_new(channel(c.alpha)) : pango_attr_foreground_alpha_new(channel(c.alpha));
    for (PangoAttribute* a : {rgb, alpha}) {
        a->start_index = start;
        a->end_index = end;
        pango_attr_list_insert(list, a);
    }
}

// Offsets are bytes and the end is exclusive. The list takes ownership of the attribute, so the
// caller must not free it or insert it again.
void addAttribute(PangoAttrList* list, PangoAttribute* a, guint start, guint end) {
    a->start_index = start;
    a->end_index = end;
    pango_attr_list_insert(list, a);
}

PangoEllipsizeMode ellipsizeMode(LineBreakMode mode) {
    switch (mode) {
    case LineBreakMode::ByTruncatingHead: return PANGO_ELLIPSIZE_START;
    case LineBreakMode::ByTruncatingTail: return PANGO_ELLIPSIZE_END;
    case LineBreakMode::ByTruncatingMiddle: return PANGO_ELLIPSIZE_MIDDLE;
    // The wrapping and clipping modes show no ellipsis.
    default: return PANGO_ELLIPSIZE_NONE;
    }
}

// Builds the layout; the caller holds the registry lock.
LayoutHandle makeLayout(const AttributedString& text, const TextLayoutOptions& options) {
    FontRegistry& registry = FontRegistry::shared();
    // The context belongs to the shared registry, which is why the lock must be held here and
    // while the layout is used.
    LayoutHandle layout(pango_layout_new(registry.context()));
    FontPtr baseFont = options.font ? options.font : Font::systemFontOfSize(17);

    std::string joined;
    PangoAttrList* list = pango_attr_list_new();
    for (const TextRun& run : text.runs()) {
        // Each run is made valid before it is joined, so the ranges count the bytes Pango will
        // see: runs "ab" and "é" get 0 to 2 and 2 to 4.
        std::string part = validUtf8(run.text);
        auto start = guint(joined.size());
        joined += part;
        auto end = guint(joined.size());
        const TextAttributes& a = run.attributes;
        // The base font stands in when a run has none, since the superscript step below needs a
        // point size either way.
        const FontPtr& font = a.font ? a.font : baseFont;
        if (a.font) addAttribute(list, pango_attr_font_desc_new(font->pangoDescription()), start, end);
        // A pattern colour adds no attribute, so such a run takes the source colour that draw
        // sets.
        if (a.foregroundColor && a.foregroundColor->space() != Color::Space::Pattern)
            addColor(list, a.foregroundColor, false, start, end);
        if (a.backgroundColor && a.backgroundColor->space() != Color::Space::Pattern)
            addColor(list, a.backgroundColor, true, start, end);
        if (a.underlineStyle && *a.underlineStyle != 0)
            addAttribute(list, pango_attr_underline_new(*a.underlineStyle >= 9 ? PANGO_UNDERLINE_DOUBLE : PANGO_UNDERLINE_SINGLE),
                         start, end);
        // Each step raises the text by a third of the point size, and a negative value lowers it.
        // One step at 18 points is 6 points, or 6 * 1024 = 6144 Pango units.
        if (a.superscript && *a.superscript != 0)
            addAttribute(list, pango_attr_rise_new(int(*a.superscript * font->pointSize() / 3 * PANGO_SCALE)), start, end);
    }
    if (baseFont) pango_layout_set_font_description(layout.get(), baseFont->pangoDescription());
    pango_layout_set_text(layout.get(), joined.data(), int(joined.size()));
    pango_layout_set_attributes(layout.get(), list);
    // The layout holds its own reference to the list, so this drops only the one made here.
    pango_attr_list_unref(list);

    const bool singleLine = options.numberOfLines == 1;
    if (options.width > 0) {
        pango_layout_set_width(layout.get(), int(options.width * PANGO_SCALE));
        // Even word wrapping may break inside a word, but only where the word alone is wider than
        // the line.
        pango_layout_set_wrap(layout.get(),
                              options.lineBreakMode == LineBreakMode::ByCharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
        PangoEllipsizeMode ellipsize = ellipsizeMode(options.lineBreakMode);
        if (ellipsize != PANGO_ELLIPSIZE_NONE && options.numberOfLines > 0) {
            pango_layout_set_ellipsize(layout.get(), ellipsize);
            // A negative height tells Pango a number of lines, counted for each paragraph. A text
            // with several paragraphs can still have more lines in total, so metricsOf applies the
            // limit again.
            pango_layout_set_height(layout.get(), -options.numberOfLines);
        } else if (singleLine) {
            pango_layout_set_width(layout.get(), -1); // cut off at the edge, never wrapped
        }
    }
    // Pango puts this between all lines of the layout; the extra space after a paragraph is
    // handled by lineShifts.
    if (options.lineSpacing > 0) pango_layout_set_spacing(layout.get(), int(options.lineSpacing * PANGO_SCALE));
    switch (options.alignment) {
    case TextAlignment::Center: pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER); break;
    case TextAlignment::Right: pango_layout_set_alignment(layout.get(), PANGO_ALIGN_RIGHT); break;
    case TextAlignment::Justified: pango_layout_set_justify(layout.get(), TRUE); break;
    default: break;
    }
    return layout;
}

// Rebuilds a line from its runs and not from its byte range, so an ellipsized line reads as it is
// drawn, with the ellipsis in place of the characters it hides.
std::string lineText(PangoLayoutLine* line, const char* text) {
    std::string out;
    for (GSList* node = line->runs; node; node = node->next) {
        auto* run = static_cast<PangoGlyphItem*>(node->data);
        if (run->item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS)
            out += "\u2026";
        else
            out.append(text + run->item->offset, std::size_t(run->item->length));
    }
    // A line that ends at a line feed or a break keeps no trailing white space in its text.
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ' || out.back() == '\r')) out.pop_back();
    return out;
}

// One value serves the whole text: the first run that sets a spacing decides, and a negative one
// counts as zero.
double paragraphSpacingOf(const AttributedString& text) {
    for (const TextRun& run : text.runs())
        if (run.attributes.paragraphSpacing) return std::max(0.0, *run.attributes.paragraphSpacing);
    return 0;
}

// How far each line moves down for the paragraphs that end above it (Pango has no paragraph spacing).
std::vector<double> lineShifts(PangoLayout* layout, double spacing) {
    std::vector<double> shifts;
    const char* text = pango_layout_get_text(layout);
    double shift = 0;
    for (GSList* node = pango_layout_get_lines_readonly(layout); node; node = node->next) {
        const int start = static_cast<PangoLayoutLine*>(node->data)->start_index;
        // A line starts a paragraph when the byte before it is a line feed; a wrapped line is not
        // preceded by one and keeps the shift so far. With a spacing of 10, "a\nb\nc" gives 0, 10
        // and 20.
        if (start > 0 && text[start - 1] == '\n') shift += spacing;
        shifts.push_back(shift);
    }
    return shifts;
}

// Measures the layout, keeping at most numberOfLines lines. Caller holds the lock.
TextMetrics metricsOf(PangoLayout* layout, const TextLayoutOptions& options, double paragraphSpacing) {
    TextMetrics m;
    const int total = pango_layout_get_line_count(layout);
    const int kept = options.numberOfLines > 0 ? std::min(total, options.numberOfLines) : total;
    const char* text = pango_layout_get_text(layout);
    double width = 0, bottom = 0;
    const std::vector<double> shifts = lineShifts(layout, paragraphSpacing);
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    for (int i = 0; i < kept; ++i) {
        PangoRectangle logical;
        // The logical rectangle covers the full line height, so lines stack evenly whatever their
        // glyphs; the ink rectangle is not needed.
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        width = std::max(width, double(logical.width) / PANGO_SCALE);
        // Overwritten by each line, so the bottom of the last kept line becomes the height.
        bottom = double(logical.y + logical.height) / PANGO_SCALE + shifts[std::size_t(i)];
        m.lines.push_back(lineText(pango_layout_iter_get_line_readonly(iter), text));
        if (!pango_layout_iter_next_line(iter)) break;
    }
    pango_layout_iter_free(iter);
    m.lineCount = kept;
    m.size = {width, bottom};
    m.truncated = kept < total || pango_layout_is_ellipsized(layout);
    // A single clipped line is laid out without a width, so it can come out wider than asked: 300
    // points in a width of 200 is reported as 200 and truncated.
    if (options.numberOfLines == 1 && options.width > 0 && width > options.width) {
        m.truncated = true;
        m.size.width = options.width;
    }
    return m;
}

// Laid-out texts by what shapes them (the colour is not part of it: it is set when drawing).
// Views measure a text and then draw it, frame after frame, so each layout is shaped once and
// kept while it is in use. Caller holds the registry lock.
class LayoutCache {
public:
    // Keeps copies of the text and options, both to tell apart entries with equal hashes and to
    // find the index slot again when the entry is dropped.
    struct Entry {
        AttributedString text;
        TextLayoutOptions options;
        LayoutHandle layout;
        TextMetrics metrics; // with the lines' texts
    };

    static LayoutCache& shared() {
        // Kept to the end of the process; tests empty it through the reset registry.
        static LayoutCache* cache = new LayoutCache;
        return *cache;
    }

    // The reference holds until the entry is evicted or the cache is emptied, so callers use it
    // under the lock and copy out what must outlive it.
    const Entry& entryFor(const AttributedString& text, const TextLayoutOptions& options) {
        const std::size_t hash = hashOf(text, options);
        auto [first, last] = index_.equal_range(hash);
        for (auto it = first; it != last; ++it) {
            if (!sameShaping(*it->second, text, options)) continue;
            // Splicing moves the node without invalidating iterators, so the index still points at
            // it.
            entries_.splice(entries_.begin(), entries_, it->second); // most recent first
            return entries_.front();
        }
        LayoutHandle layout = makeLayout(text, options);
        TextMetrics metrics = metricsOf(layout.get(), options, paragraphSpacingOf(text));
        entries_.push_front(Entry{text, options, std::move(layout), std::move(metrics)});
        index_.emplace(hash, entries_.begin());
        // The entry just added is at the front, so with the capacity above one the entry dropped
        // at the back is always another, the least recently used.
        if (entries_.size() > kCapacity) {
            auto oldest = std::prev(entries_.end());
            // The index slot goes before the list node: the hash is worked out from the node's
            // text, and a slot left behind would point at a destroyed entry. Several entries can
            // share a hash, so the iterators are compared to find the right one.
            auto [from, to] = index_.equal_range(hashOf(oldest->text, oldest->options));
            for (auto it = from; it != to; ++it)
                if (it->second == oldest) {
                    index_.erase(it);
                    break;
                }
            entries_.erase(oldest);
        }
        return entries_.front();
    }

    // Tests start from fresh fonts: layouts made with an earlier registry's fonts go with it.
    static void resetForTesting() {
        auto lock = FontRegistry::shared().lock();
        shared().index_.clear();
        shared().entries_.clear();
    }

private:
    // Enough for the texts of a few screens of cells.
    static constexpr std::size_t kCapacity = 256;
    using Entries = std::list<Entry>;

    // Covers only part of what sameShaping compares. Texts that differ just in font or alignment
    // share a bucket and are told apart there, at the cost of a longer search.
    static std::size_t hashOf(const AttributedString& text, const TextLayoutOptions& options) {
        std::size_t h = std::hash<std::string>()(text.string());
        h = h * 31 + std::hash<double>()(options.width);
        h = h * 31 + std::size_t(options.numberOfLines);
        return h;
    }
    // Two font objects with equal contents count as one, so a caller that makes its font anew each
    // time still finds the layout.
    static bool sameFont(const FontPtr& a, const FontPtr& b) { return a == b || (a && b && *a == *b); }
    // The options' colour is left out, so a found entry may hold the colour of an earlier caller.
    // That is why draw reads the colour from its own options and not from the entry.
    static bool sameShaping(const Entry& e, const AttributedString& text, const TextLayoutOptions& options) {
        const TextLayoutOptions& o = e.options;
        return o.width == options.width && o.numberOfLines == options.numberOfLines && o.lineBreakMode == options.lineBreakMode &&
               o.alignment == options.alignment && o.lineSpacing == options.lineSpacing && sameFont(o.font, options.font) &&
               e.text == text;
    }

    Entries entries_;
    std::unordered_multimap<std::size_t, Entries::iterator> index_;
};

// The initializer registers the reset during start-up; the constant exists only to run it.
[[maybe_unused]] const bool kLayoutCacheResetRegistered = ResetRegistry::add(&LayoutCache::resetForTesting);

} // namespace

TextMetrics TextLayout::measure(const AttributedString& text, const TextLayoutOptions& options) {
    // An empty text has zero size and no lines, so a caller that needs a line's height uses
    // caretRect instead.
    if (text.empty()) return {};
    FontRegistry& registry = FontRegistry::shared();
    auto lock = registry.lock();
    // The metrics are copied into the result before the lock is released.
    return LayoutCache::shared().entryFor(text, options).metrics;
}

TextMetrics TextLayout::measure(std::string_view text, const FontPtr& font, double width, int numberOfLines, LineBreakMode mode) {
    TextLayoutOptions options;
    options.font = font;
    options.width = width;
    options.numberOfLines = numberOfLines;
    options.lineBreakMode = mode;
    return measure(AttributedString(std::string(text)), options);
}

void TextLayout::draw(cairo_t* cr, const AttributedString& text, const Rect& rect, const TextLayoutOptions& options) {
    if (text.empty() || !cr) return;
    TextLayoutOptions laid = options;
    // Without a width the rect's own is used, so the text wraps to the space it is drawn in. The
    // width is part of the cache key, so this can be a different entry from one measured with no
    // width.
    if (laid.width <= 0) laid.width = rect.width();
    FontRegistry& registry = FontRegistry::shared();
    auto lock = registry.lock();
    const auto& entry = LayoutCache::shared().entryFor(text, laid);
    PangoLayout* layout = entry.layout.get();
    const TextMetrics& m = entry.metrics;
    cairo_save(cr);
    // The layout may hold more lines than numberOfLines allows. Clipping to the measured height
    // hides them: five lines of 20 with a limit of two are cut at 40.
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), std::min(rect.height(), m.size.height));
    cairo_clip(cr);
    ColorPtr color = options.color ? options.color : Color::blackColor();
    Color::RGBA c = color->rgba();
    // This is the colour for text without a foreground attribute; runs with their own colour
    // override it.
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    double x = rect.x();
    if (pango_layout_get_width(layout) < 0) { // one unwrapped line: align it by hand
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        // Pango has no width to align within here, so the free space is shared out by hand. A line
        // of 120 in a rect of 200 moves 40 to be centred and 80 to end at the right. For a line
        // wider than the rect the slack is negative, and right alignment then shows the end of the
        // text.
        double slack = rect.width() - double(logical.width) / PANGO_SCALE;
        if (options.alignment == TextAlignment::Center)
            x += slack / 2;
        else if (options.alignment == TextAlignment::Right)
            x += slack;
    }
    if (const double spacing = paragraphSpacingOf(text); spacing > 0) {
        // Line by line, each moved down past the paragraphs above it.
        const std::vector<double> shifts = lineShifts(layout, spacing);
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        std::size_t i = 0;
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            const double baseline = double(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
            // Drawing one line starts from its baseline, while drawing a whole layout starts from
            // its top left corner, hence the baseline here and the plain rect origin in the other
            // branch. The counter must advance once for each line to stay in step with the shifts.
            cairo_move_to(cr, x + double(logical.x) / PANGO_SCALE, rect.y() + baseline + shifts[i++]);
            pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
    } else {
        cairo_move_to(cr, x, rect.y());
        pango_cairo_show_layout(cr, layout);
    }
    cairo_restore(cr);
}

std::vector<TextLineFragment> TextLayout::lineFragments(const AttributedString& text, const TextLayoutOptions& options) {
    std::vector<TextLineFragment> fragments;
    if (text.empty()) return fragments;
    FontRegistry& registry = FontRegistry::shared();
    auto lock = registry.lock();
    const auto& entry = LayoutCache::shared().entryFor(text, options);
    const char* base = pango_layout_get_text(entry.layout.get());
    const std::vector<double> shifts = lineShifts(entry.layout.get(), paragraphSpacingOf(text));
    PangoLayoutIter* iter = pango_layout_get_iter(entry.layout.get());
    std::size_t line = 0;
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        const PangoLayoutLine* laid = pango_layout_iter_get_line_readonly(iter);
        // Both ends are converted by counting the units of all text before them. In "a😀b\nc" the
        // first line ends at byte 6, which is unit 4, and the second starts at byte 7, which is
        // unit 5.
        const std::size_t start = utf16FromUTF8(std::string_view(base, std::size_t(laid->start_index))).size();
        const std::size_t end = utf16FromUTF8(std::string_view(base, std::size_t(laid->start_index + laid->length))).size();
        // A line feed ending the line belongs to it, as the platform counts.
        std::size_t length = end - start;
        // The layout's text ends in a zero byte, so on the last line this reads the terminator and
        // adds nothing. In the example the first line's length grows from 4 to 5, and the ranges
        // meet without a gap.
        if (base[laid->start_index + laid->length] == '\n') ++length;
        fragments.push_back({{double(logical.x) / PANGO_SCALE, double(logical.y) / PANGO_SCALE + shifts[line++],
                              double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE},
                             start,
                             length});
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return fragments;
}

// An empty text measures as one space for its caret.
Rect TextLayout::caretRect(const AttributedString& text, const TextLayoutOptions& options, std::size_t byteIndex) {
    const bool empty = text.empty();
    // The space gives an empty field a caret with the height of the font in use.
    const AttributedString measured = empty ? AttributedString(" ") : text;
    FontRegistry& registry = FontRegistry::shared();
    auto lock = registry.lock();
    const auto& entry = LayoutCache::shared().entryFor(measured, options);
    PangoRectangle strong;
    // The strong cursor is where text of the layout's base direction would go in; the weak one,
    // which differs only where directions meet, is not asked for.
    pango_layout_get_cursor_pos(entry.layout.get(), empty ? 0 : int(byteIndex), &strong, nullptr);
    return {double(strong.x) / PANGO_SCALE, double(strong.y) / PANGO_SCALE, 0, double(strong.height) / PANGO_SCALE};
}

std::size_t TextLayout::byteIndexAtPoint(const AttributedString& text, const TextLayoutOptions& options, Point point) {
    if (text.empty()) return 0;
    FontRegistry& registry = FontRegistry::shared();
    auto lock = registry.lock();
    const auto& entry = LayoutCache::shared().entryFor(text, options);
    int index = 0, trailing = 0;
    // The index is the start of the cluster under the point, and trailing is non-zero when the
    // point is in its far half. Points outside the text give the nearest position, so the
    // function's own yes or no is not used.
    pango_layout_xy_to_index(entry.layout.get(), int(point.x * PANGO_SCALE), int(point.y * PANGO_SCALE), &index, &trailing);
    const char* base = pango_layout_get_text(entry.layout.get());
    // Steps over trailing characters to land behind the cluster: a tap on the far half of a
    // two-byte letter at byte 0 gives 2. The test for the terminator keeps the walk inside the
    // text.
    const char* at = base + index;
    while (trailing-- > 0 && *at) at = g_utf8_next_char(at);
    return std::size_t(at - base);
}

// Finds the first line whose bottom passes the height and returns the byte where it starts. With
// lines of 20 and a height of 50, the third line ends at 60, so its start is the answer. A line
// that ends exactly at the height still fits, and if the first line is too tall the result is 0.
std::size_t TextLayout::visibleLength(const AttributedString& text, const TextLayoutOptions& options, double height) {
    if (text.empty()) return 0;
    FontRegistry& registry = FontRegistry::shared();
    auto lock = registry.lock();
    const auto& entry = LayoutCache::shared().entryFor(text, options);
    const std::vector<double> shifts = lineShifts(entry.layout.get(), paragraphSpacingOf(text));
    PangoLayoutIter* iter = pango_layout_get_iter(entry.layout.get());
    // The answer when no line passes the height: the whole text, in bytes of the caller's string.
    std::size_t visible = text.string().size();
    std::size_t line = 0;
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        if (double(logical.y + logical.height) / PANGO_SCALE + shifts[line++] > height) {
            // Made-valid text can differ in length from the caller's: never past its end.
            visible = std::min(visible, std::size_t(pango_layout_iter_get_line_readonly(iter)->start_index));
            break;
        }
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return visible;
}

} // namespace platform
