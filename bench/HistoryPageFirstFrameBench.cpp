// The History page's first frame over stores of 100 and 100,000 searches: the page shown in a
// window of the phone's size, its first load done (a first appearance loads every search, then
// the favourites) and the window drawn once. Goal: at 100,000 within 1.5x of the same at 100.
// Each store's home goes at its benchmark's end, while the statics its reset touches are alive.
#include "SeededHistory.h"
#include "ViewDrawBench.h"

#include "Classes/history/ProfileViewControllerNew.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

namespace historypagebench {

void BM_HistoryPageFirstFrame(benchmark::State& state) {
    auto& store = seededhistory::seededHistory(static_cast<int>(state.range(0)));
    if (!store.ready) state.SkipWithError("seeding failed");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 375, 667);
    for (auto _ : state) {
        auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
        auto page = std::make_shared<ProfileViewControllerNew>(false, false);
        window->setRootViewController(platform::NavigationController::withRootViewController(page));
        window->makeKeyAndVisible();
        (void)store.env.drain();
        auto table = page->searchHistoryTableView();
        if (!table || page->numberOfSectionsInTableView(*table) == 0) state.SkipWithError("no rows shown");
        cairo_t* cr = cairo_create(surface);
        platform::ViewRenderer::draw(*window, cr);
        cairo_destroy(cr);
        state.PauseTiming();
        window->setRootViewController(nullptr);
        page.reset();
        (void)store.env.drain();
        VQDSearchHistory::standardStack()->setDownModel();
        VQDSearchHistory::standardStackDidReset();
        state.ResumeTiming();
    }
    cairo_surface_destroy(surface);
}

BENCHMARK(BM_HistoryPageFirstFrame)->Arg(100)->Unit(benchmark::kMillisecond)->Teardown(seededhistory::releaseSeededHistory);
BENCHMARK(BM_HistoryPageFirstFrame)->Arg(100000)->Unit(benchmark::kMillisecond)->Teardown(seededhistory::releaseSeededHistory);

} // namespace historypagebench
