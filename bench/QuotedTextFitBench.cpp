// Fitting a 2,000-character biography into the two-line quote of the biography card, against a
// bare Pango layout of the same text in the same box finding the same visible part. The ratio is
// ours over Pango's (goal: within 1.5x).
#include "Classes/cardkinds/pages/VQUTwoLineQuotedTextRow.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/ui/FontRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLayout.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

namespace quotedtextfitbench {

// Two benchmarks walk the same 300 texts in each iteration, one through
// VQUTwoLineQuotedTextRow::styledDisplayStringForString, the other through a PangoLayout built and
// released for each text. Both share biographies(), built once on first use, and perText(), which
// turns the iteration's time into a time per text. This height limits only the Pango loop: the
// row's method is handed nothing but the text, so the two sides stay comparable only while this
// value matches the row's own box.
constexpr double kBoxHeight = 43;

const std::vector<std::string>& biographies() {
    static const std::vector<std::string> texts = [] {
        const char* words[] = {"harbour", "ferry",  "lantern", "tide",   "chandlery", "organ", "village", "coast",
                               "record",  "winter", "songs",   "island", "night",     "boat",  "choir",   "light"};
        std::vector<std::string> out;
        for (int i = 0; i < 300; ++i) {
            // Numbered first, and more of them than the text layout keeps, so that each is laid out anew.
            std::string text = std::to_string(i) + ".";
            // The step of 3 shares no factor with 16, so all sixteen words come up before the
            // sequence repeats. Text 1 starts "1. organ record island". The loop stops at the
            // first size of 2000 or more, so a text may run a few bytes over.
            for (int w = 0; text.size() < 2000; ++w) text += std::string(" ") + words[(i * 5 + w * 3) % 16];
            out.push_back(text);
        }
        return out;
    }();
    return texts;
}

void perText(benchmark::State& state) {
    // The inverted rate gives seconds per text: an iteration of 600 ms over 300 texts shows as 2
    // ms.
    state.counters["per_text"] = benchmark::Counter(double(biographies().size()),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_QuotedTextFitBiography(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& text : biographies())
            benchmark::DoNotOptimize(VQUTwoLineQuotedTextRow::styledDisplayStringForString(text));
    perText(state);
}
BENCHMARK(BM_QuotedTextFitBiography)->Unit(benchmark::kMillisecond);

void BM_PangoFitBiography(benchmark::State& state) {
    platform::FontPtr font = platform::Font::fontWithName("Helvetica", 12);
    const double ellipsis = platform::TextLayout::measure("...", VQUIAppearanceFactory::cardSystemFontSmallTitle()).size.width;
    // The ellipsis is taken off the width of every line, so whichever line ends up last has room
    // for it.
    const double width = platform::Screen::bounds().width() - 48 - ellipsis;
    platform::FontRegistry& registry = platform::FontRegistry::shared();
    for (auto _ : state) {
        for (const std::string& text : biographies()) {
            // Held until the end of this text's pass, because the layout works on the registry's
            // shared context up to its unref.
            auto lock = registry.lock();
            PangoLayout* layout = pango_layout_new(registry.context());
            pango_layout_set_font_description(layout, font->pangoDescription());
            pango_layout_set_text(layout, text.data(), int(text.size()));
            pango_layout_set_width(layout, int(width * PANGO_SCALE));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            PangoLayoutIter* iter = pango_layout_get_iter(layout);
            int visible = int(text.size());
            do {
                PangoRectangle logical;
                pango_layout_iter_get_line_extents(iter, nullptr, &logical);
                if (double(logical.y + logical.height) / PANGO_SCALE > kBoxHeight) {
                    // start_index counts bytes, as substr below does. The line belongs to the
                    // layout and must not be released here.
                    visible = pango_layout_iter_get_line_readonly(iter)->start_index;
                    break;
                }
            } while (pango_layout_iter_next_line(iter));
            pango_layout_iter_free(iter);
            benchmark::DoNotOptimize(text.substr(0, std::size_t(visible)) + "...");
            g_object_unref(layout);
        }
    }
    perText(state);
}
BENCHMARK(BM_PangoFitBiography)->Unit(benchmark::kMillisecond);

} // namespace quotedtextfitbench
