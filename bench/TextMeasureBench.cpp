// Measuring card titles through the UI text layout against Pango doing the same work directly
// on the same fonts. Compare the per-string times of the two; the ratio is ours over Pango's.
#include "platform/ui/FontRegistry.h"
#include "platform/ui/TextLayout.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

namespace textmeasurebench {

// A thousand generated titles are measured one at a time, once through TextLayout::measure and
// once by building, configuring and discarding a Pango layout for each. Both benchmarks take the
// same font, width and line limit, so a change to one setup has to be made in the other. The
// titles are built on first use and shared, and perString turns the time of a whole pass into the
// time of one title.
constexpr double kWidth = 280;
constexpr int kLines = 2;

const std::vector<std::string>& cardTitles() {
    static const std::vector<std::string> titles = [] {
        const char* words[] = {"Summer", "Nights", "Blue",  "Electric", "Love",   "Heart", "River",  "Midnight", "Dancing",
                               "Golden", "Stars",  "Ocean", "Fire",     "Dreams", "City",  "Lights", "Wild",     "Forever"};
        std::vector<std::string> out;
        for (int i = 0; i < 1000; ++i) {
            std::string title;
            // Two to ten words. Title 1 starts at word 7 and steps by 5, giving "Midnight Fire
            // Forever 1"; since 5 and 18 share no factor, no word repeats within a title.
            int count = 2 + i % 9;
            for (int w = 0; w < count; ++w) title += std::string(w ? " " : "") + words[(i * 7 + w * 5) % 18];
            if (i % 3 == 0) title += " (Live at the Hall, " + std::to_string(1970 + i % 50) + ")";
            // Numbered, so every title is new to the text layout's cache and is shaped each time.
            out.push_back(title + " " + std::to_string(i));
        }
        return out;
    }();
    return titles;
}

void perString(benchmark::State& state) {
    // The rate is titles times iterations over time, and inverting it gives time per title: a pass
    // of 5 ms shows as 5 microseconds.
    state.counters["per_string"] = benchmark::Counter(double(cardTitles().size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                                       benchmark::Counter::kInvert);
}

void BM_TextLayoutMeasureCardTitles(benchmark::State& state) {
    platform::FontPtr font = platform::Font::fontWithName("HelveticaNeue-Light", 21);
    for (auto _ : state)
        for (const std::string& title : cardTitles())
            benchmark::DoNotOptimize(
                platform::TextLayout::measure(title, font, kWidth, kLines, platform::LineBreakMode::ByTruncatingTail));
    perString(state);
}
BENCHMARK(BM_TextLayoutMeasureCardTitles)->Unit(benchmark::kMillisecond);

void BM_PangoMeasureCardTitles(benchmark::State& state) {
    platform::FontPtr font = platform::Font::fontWithName("HelveticaNeue-Light", 21);
    platform::FontRegistry& registry = platform::FontRegistry::shared();
    for (auto _ : state) {
        for (const std::string& title : cardTitles()) {
            // Taken anew for each title, so locking is part of the measured time, and released
            // only after the layout is freed.
            auto lock = registry.lock();
            PangoLayout* layout = pango_layout_new(registry.context());
            pango_layout_set_font_description(layout, font->pangoDescription());
            pango_layout_set_text(layout, title.data(), int(title.size()));
            pango_layout_set_width(layout, int(kWidth * PANGO_SCALE));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            // Negative means lines rather than Pango units, so -2 allows two lines before the
            // ellipsis.
            pango_layout_set_height(layout, -kLines);
            PangoRectangle logical;
            // Only the logical rectangle is asked for; it is in Pango units, 1024 to the point.
            pango_layout_get_extents(layout, nullptr, &logical);
            benchmark::DoNotOptimize(logical);
            benchmark::DoNotOptimize(pango_layout_get_line_count(layout));
            g_object_unref(layout);
        }
    }
    perString(state);
}
BENCHMARK(BM_PangoMeasureCardTitles)->Unit(benchmark::kMillisecond);

} // namespace textmeasurebench
