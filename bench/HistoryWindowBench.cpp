// The History page's window over a store of 100,000 searches (its request, batches of 50): a
// batch read deep in the list, scrolling on from the batch before it, beside the first batch and
// beside bare SQLite reading the same rows from the same index; and a save of one read row seen
// by the window, beside bare SQLite updating that row. Goals: the deep batch costs about what the
// first one does; the save costs what the rows it names cost, not what the store holds.
#include "SeededHistory.h"

#include "platform/data/FetchedResultsController.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>

namespace historywindowbench {

constexpr std::size_t kBatch = 50;

std::unique_ptr<platform::FetchedResultsController>
historyWindow(const std::shared_ptr<platform::ManagedObjectContext>& context) {
    platform::FetchRequest request(VQDQuery::kEntityName);
    request.sortDescriptors = {{"queryPerformedDateDisplayGroup", false}, {"queryPerformedDate", false}};
    auto window = std::make_unique<platform::FetchedResultsController>(
        request, context, std::string("searchHistorySectionName"),
        [](platform::ManagedObject& object) { return static_cast<VQDQuery&>(object).searchHistorySectionName(); });
    window->setFetchBatchSize(kBatch);
    window->setSectionGrouping("queryPerformedDateDisplayGroup", [](const platform::Value& group) {
        return VQDQuery::searchHistorySectionNameForDisplayGroup(group.dateValue().value_or(platform::Date::distantPast()));
    });
    return window;
}

// The row at a flat position of the window's list.
std::shared_ptr<platform::ManagedObject> rowAt(platform::FetchedResultsController& window, std::size_t flat) {
    const auto& sections = window.sections();
    for (std::size_t s = 0; s < sections.size(); ++s) {
        if (flat < sections[s].count) return window.objectAtIndexPath({static_cast<long>(s), static_cast<long>(flat)});
        flat -= sections[s].count;
    }
    return nullptr;
}

std::shared_ptr<platform::ManagedObjectContext> openHistory() {
    auto stack = VQDSearchHistory::standardStack();
    return stack->setUpModel() ? stack->modelMOC() : nullptr;
}

void closeHistory(const benchmark::State&) {
    VQDSearchHistory::standardStack()->setDownModel();
    VQDSearchHistory::standardStackDidReset();
}

// The seeded store's file opened bare (a benchmark that cannot have it is skipped).
sqlite3* openStoreFile(benchmark::State& state, int flags) {
    auto& store = seededhistory::seededHistory(100000);
    sqlite3* db = nullptr;
    if (!store.ready || sqlite3_open_v2(store.storeFile.c_str(), &db, flags, nullptr) != SQLITE_OK)
        state.SkipWithError("no store file");
    return db;
}

// Range 0: the row the batch starts at; 1: whether the batch before it is read first (as
// scrolling does) or not (as a jump does).
void BM_HistoryWindowBatch(benchmark::State& state) {
    auto& store = seededhistory::seededHistory(100000);
    if (!store.ready) state.SkipWithError("seeding failed");
    auto context = openHistory();
    if (!context) state.SkipWithError("no store");
    const auto first = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        auto window = historyWindow(context);
        if (!window->performFetch()) state.SkipWithError("fetch failed");
        if (state.range(1) && !rowAt(*window, first - kBatch)) state.SkipWithError("no batch before");
        const auto start = std::chrono::steady_clock::now();
        auto row = rowAt(*window, first);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!row) state.SkipWithError("no row");
        window.reset();
        context->reset();
    }
}

// Bare SQLite: the same 50 rows, every column, read on from the row before them through the index.
void BM_BareSQLiteWindowBatch(benchmark::State& state) {
    sqlite3* db = openStoreFile(state, SQLITE_OPEN_READONLY);
    const char* order = " ORDER BY \"Z_queryPerformedDateDisplayGroup\" DESC, \"Z_queryPerformedDate\" DESC, Z_PK DESC";
    sqlite3_stmt* anchor = nullptr;
    sqlite3_prepare_v2(db,
                       (std::string("SELECT \"Z_queryPerformedDateDisplayGroup\", \"Z_queryPerformedDate\", Z_PK FROM "
                                    "\"Z_QueryEntity\"") +
                        order + " LIMIT 1 OFFSET ?")
                           .c_str(),
                       -1, &anchor, nullptr);
    sqlite3_bind_int64(anchor, 1, state.range(0) - 1);
    if (sqlite3_step(anchor) != SQLITE_ROW) state.SkipWithError("no anchor");
    sqlite3_stmt* batch = nullptr;
    sqlite3_prepare_v2(db,
                       (std::string("SELECT * FROM \"Z_QueryEntity\" WHERE (\"Z_queryPerformedDateDisplayGroup\", "
                                    "\"Z_queryPerformedDate\", Z_PK) < (?, ?, ?)") +
                        order + " LIMIT 50")
                           .c_str(),
                       -1, &batch, nullptr);
    for (int i = 0; i < 3; ++i) sqlite3_bind_value(batch, i + 1, sqlite3_column_value(anchor, i));
    for (auto _ : state) {
        int rows = 0, read = 0;
        while (sqlite3_step(batch) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(batch); ++c) read += sqlite3_column_bytes(batch, c) > 0;
        }
        sqlite3_reset(batch);
        benchmark::DoNotOptimize(read);
        if (rows != static_cast<int>(kBatch)) state.SkipWithError("wrong row count");
    }
    sqlite3_finalize(batch);
    sqlite3_finalize(anchor);
    sqlite3_close(db);
}

// Told of each changed row, as the page's table is.
struct ChangeCounter : platform::FetchedResultsControllerDelegate {
    void controllerDidChangeObject(platform::FetchedResultsController&, const std::shared_ptr<platform::ManagedObject>&,
                                   std::optional<platform::FetchedResultsIndexPath>, platform::FetchedResultsChangeType,
                                   std::optional<platform::FetchedResultsIndexPath>) override {
        ++changes;
    }
    long changes = 0;
};

// A read row of the first batch is changed and saved; the window places what the save names.
void BM_HistoryWindowSave(benchmark::State& state) {
    auto& store = seededhistory::seededHistory(100000);
    if (!store.ready) state.SkipWithError("seeding failed");
    auto context = openHistory();
    if (!context) state.SkipWithError("no store");
    auto window = historyWindow(context);
    auto counter = std::make_shared<ChangeCounter>();
    window->setDelegate(counter);
    if (!window->performFetch()) state.SkipWithError("fetch failed");
    auto row = std::dynamic_pointer_cast<VQDQuery>(rowAt(*window, 10));
    if (!row) state.SkipWithError("no row");
    int round = 0;
    for (auto _ : state) {
        row->setQueryLocationString(std::string("Porto ") + std::to_string(++round));
        if (!context->save()) state.SkipWithError("save failed");
    }
    if (counter->changes < static_cast<long>(state.iterations())) state.SkipWithError("a save was not reported");
}

void BM_BareSQLiteUpdateRow(benchmark::State& state) {
    sqlite3* db = openStoreFile(state, SQLITE_OPEN_READWRITE);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db, "UPDATE \"Z_QueryEntity\" SET \"Z_queryLocationString\" = ? WHERE Z_PK = 11", -1, &update, nullptr);
    int round = 0;
    for (auto _ : state) {
        const std::string place = "Porto " + std::to_string(++round);
        sqlite3_bind_text(update, 1, place.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(update) != SQLITE_DONE) state.SkipWithError("update failed");
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    sqlite3_close(db);
}

BENCHMARK(BM_HistoryWindowBatch)
    ->Args({0, 0})
    ->Args({99900, 1})
    ->Args({99900, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Teardown(closeHistory);
BENCHMARK(BM_BareSQLiteWindowBatch)->Arg(99900)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryWindowSave)->Unit(benchmark::kMillisecond)->Teardown(closeHistory);
BENCHMARK(BM_BareSQLiteUpdateRow)->Unit(benchmark::kMillisecond)->Teardown(seededhistory::releaseSeededHistory);

} // namespace historywindowbench
