// One frame of scrolling a page of 500 cards: the table moves by a flick's step, reports the
// rows and cards that come and go, reuses and fills cells and lays them out (nothing is drawn).
// Counters: "time_per_scroll_step" is the time of one step; "steps_per_16.7ms_frame" is how many
// such steps fit in one 60 Hz frame, so 1 or more keeps up with the screen.
#include "Classes/cards/CardTableViewScreen.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace cardtablescrollbench {

constexpr double kFrame = 1.0 / 60;
constexpr double kStep = 24; // points per frame of a brisk flick

void BM_CardTableScrollStep(benchmark::State& state) {
    fakecards::Screen screen({0, 0, 320, 568});
    for (int i = 0; i < 500; ++i) screen.page->add("card" + std::to_string(i), {1, 2}, i % 3 == 0, i % 7 == 0);
    screen.page->logCards = false;
    screen.show();
    platform::TableView& table = screen.table();
    const double end = table.maximumContentOffset().y;
    double y = 0, direction = 1;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (y + direction * kStep > end || y + direction * kStep < 0) direction = -direction;
        y += direction * kStep;
        table.dragBy({0, direction * kStep}, {}, 1);
        for (const auto& cell : table.visibleCells()) cell->layoutIfNeeded();
        screen.page->log.clear();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["time_per_scroll_step"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // A plain number: rate counters would print a unit that does not apply.
    state.counters["steps_per_16.7ms_frame"] = kFrame * double(state.iterations()) / elapsed.count();
}
BENCHMARK(BM_CardTableScrollStep)->Unit(benchmark::kMicrosecond);

} // namespace cardtablescrollbench
