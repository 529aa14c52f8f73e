// One phone screen of card cells (rounded, bordered card pieces with an image and two lines of
// text each) drawn through the view tree, against cairo and Pango drawing the same shapes, image
// and texts directly, with the same fonts, at the places and widths the views use. The ratio of
// the per-screen times is the cost of the view layer. The direct side lays its texts out on every
// draw, as a program drawing them would; the "kept layouts" form makes them once, its floor.
#include "CardCellsScreen.h"
#include "ViewDrawBench.h"
#include "platform/foundation/TestEnvironment.h"

#include <benchmark/benchmark.h>

namespace cardcellrenderbench {

constexpr double kWidth = 320, kHeight = 568;
constexpr int kRows = int(kHeight / cardcells::kRow) + 1;
using cardcells::kScale;
using viewdrawbench::perScreen;

void BM_CardCellsThroughViews(benchmark::State& state) {
    platform::TestEnvironment env;
    cardcells::Screen screen = cardcells::screenOfCells(kRows, kWidth);
    viewdrawbench::drawEveryIteration(state, *screen.root, kWidth, kHeight, kScale);
}
BENCHMARK(BM_CardCellsThroughViews)->Unit(benchmark::kMillisecond);

// The cards' outlines, the images and the texts, straight onto the surface. With keptLayouts the
// texts are laid out before the first draw; otherwise on every draw.
void drawDirectly(benchmark::State& state, bool keptLayouts) {
    platform::TestEnvironment env;
    const cardcells::Screen screen = cardcells::screenOfCells(kRows, kWidth);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth * kScale), int(kHeight * kScale));
    cairo_surface_t* image = platform::createImageSurface(*cardcells::artwork());
    auto& registry = platform::FontRegistry::shared();
    auto lock = registry.lock(); // the fonts' context is shared with the views
    std::vector<PangoLayout*> kept;
    if (keptLayouts)
        for (const cardcells::Text& text : screen.texts) kept.push_back(cardcells::newLayout(text));
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, kScale, kScale);
        cardcells::drawDirectly(cr, screen, image, 0, kRows * cardcells::kRow, keptLayouts ? &kept : nullptr);
        cairo_destroy(cr);
    }
    for (PangoLayout* layout : kept) g_object_unref(layout);
    cairo_surface_destroy(image);
    cairo_surface_destroy(surface);
    perScreen(state);
}

void BM_CardCellsCairoPango(benchmark::State& state) { drawDirectly(state, false); }
BENCHMARK(BM_CardCellsCairoPango)->Unit(benchmark::kMillisecond);

void BM_CardCellsCairoPangoKeptLayouts(benchmark::State& state) { drawDirectly(state, true); }
BENCHMARK(BM_CardCellsCairoPangoKeptLayouts)->Unit(benchmark::kMillisecond);

} // namespace cardcellrenderbench
