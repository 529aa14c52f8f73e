#pragma once

// What the view-drawing benchmarks share: drawing a view tree onto an image surface on every
// iteration, and the per-screen counter they report.
#include "platform/ui/View.h"
#include "platform/ui/ViewRenderer.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

namespace viewdrawbench {

inline void perScreen(benchmark::State& state) {
    state.counters["per_screen"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Draws the tree of width x height points at the scale once per iteration.
inline void drawEveryIteration(benchmark::State& state, platform::View& root, double width, double height, double scale) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width * scale), int(height * scale));
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
        platform::ViewRenderer::draw(root, cr);
        cairo_destroy(cr);
    }
    cairo_surface_destroy(surface);
    perScreen(state);
}

} // namespace viewdrawbench
