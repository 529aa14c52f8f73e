// The History page's first frame over stores of 100 and 100,000 searches: the page shown in a
// window of the phone's size, its first load done (a first appearance loads the searches, then
// the favourites) and the window drawn once. Goal: at 100,000 within 1.5x of the same at 100.
// Beside it, bare SQLite on the same store file asks what the first screen needs: the rows of
// each day and the first 50 rows. Each store's home goes at its benchmark's end, while the
// statics its reset touches are alive.
#include "SeededHistory.h"
#include "ViewDrawBench.h"

#include "Classes/history/ProfileViewControllerNew.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <sqlite3.h>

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

void BM_BareSQLiteHistoryFirstScreen(benchmark::State& state) {
    auto& store = seededhistory::seededHistory(static_cast<int>(state.range(0)));
    if (!store.ready) state.SkipWithError("seeding failed");
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store.storeFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        state.SkipWithError("open failed");
    for (auto _ : state) {
        sqlite3_stmt* counts = nullptr;
        sqlite3_prepare_v2(
            db, "SELECT \"Z_queryPerformedDateDisplayGroup\", COUNT(*) FROM \"Z_QueryEntity\" GROUP BY 1 ORDER BY 1 DESC", -1,
            &counts, nullptr);
        std::int64_t rows = 0;
        while (sqlite3_step(counts) == SQLITE_ROW) rows += sqlite3_column_int64(counts, 1);
        sqlite3_finalize(counts);
        sqlite3_stmt* first = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT * FROM \"Z_QueryEntity\" ORDER BY \"Z_queryPerformedDateDisplayGroup\" DESC, "
                           "\"Z_queryPerformedDate\" DESC, Z_PK LIMIT 50",
                           -1, &first, nullptr);
        int read = 0;
        while (sqlite3_step(first) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(first); ++c) read += sqlite3_column_bytes(first, c) > 0;
        sqlite3_finalize(first);
        benchmark::DoNotOptimize(read);
        if (rows != state.range(0)) state.SkipWithError("wrong row count");
    }
    sqlite3_close(db);
}

BENCHMARK(BM_HistoryPageFirstFrame)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSQLiteHistoryFirstScreen)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryPageFirstFrame)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSQLiteHistoryFirstScreen)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Teardown(seededhistory::releaseSeededHistory);

} // namespace historypagebench
