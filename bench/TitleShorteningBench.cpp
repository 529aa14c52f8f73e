// Shortening a track row's title to end in "..." within the room left of the player switcher
// (the row bisects prefix widths through the UI text layout) against Pango ellipsizing the same
// title to the same width on one line. The ratio is ours over Pango's, per title.
#include "Classes/cardkinds/item/VQUTrackWithPreviewCardRow.h"
#include "platform/ui/FontRegistry.h"
#include "platform/ui/Label.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

namespace titleshorteningbench {

constexpr double kRoom = 150;

const std::vector<std::string>& rowTitles() {
    static const std::vector<std::string> titles = [] {
        const char* words[] = {"Harbour", "Lights", "Night", "Ferry",   "Copper", "Rain",    "Slow",  "Tide",     "Paper",
                               "Moons",   "Last",   "Shift", "Lantern", "Season", "Morning", "Glass", "Crossing", "Home"};
        std::vector<std::string> out;
        for (int i = 0; i < 500; ++i) {
            std::string title;
            const int count = 3 + i % 6;
            for (int w = 0; w < count; ++w) title += std::string(w ? " " : "") + words[(i * 5 + w * 7) % 18];
            // Numbered, so no title repeats in the text layout's cache.
            out.push_back(title + " " + std::to_string(i));
        }
        return out;
    }();
    return titles;
}

platform::FontPtr titleFont() { return platform::Font::fontWithName("HelveticaNeue-Light", 16); }

void perTitle(benchmark::State& state) {
    state.counters["per_title"] = benchmark::Counter(double(rowTitles().size()),
                                                     benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TrackRowTitleShortening(benchmark::State& state) {
    auto label = std::make_shared<platform::Label>();
    label->setFont(titleFont());
    for (auto _ : state)
        for (const std::string& title : rowTitles()) {
            label->setText(title);
            benchmark::DoNotOptimize(VQUTrackWithPreviewCardRow::truncatedLabel(*label, kRoom));
        }
    perTitle(state);
}
BENCHMARK(BM_TrackRowTitleShortening)->Unit(benchmark::kMillisecond);

void BM_PangoEllipsizeTitle(benchmark::State& state) {
    const platform::FontPtr font = titleFont();
    platform::FontRegistry& registry = platform::FontRegistry::shared();
    for (auto _ : state)
        for (const std::string& title : rowTitles()) {
            auto lock = registry.lock();
            PangoLayout* layout = pango_layout_new(registry.context());
            pango_layout_set_font_description(layout, font->pangoDescription());
            pango_layout_set_text(layout, title.data(), int(title.size()));
            pango_layout_set_width(layout, int(kRoom * PANGO_SCALE));
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            PangoRectangle logical;
            pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, 0), nullptr, &logical);
            benchmark::DoNotOptimize(logical);
            g_object_unref(layout);
        }
    perTitle(state);
}
BENCHMARK(BM_PangoEllipsizeTitle)->Unit(benchmark::kMillisecond);

} // namespace titleshorteningbench
