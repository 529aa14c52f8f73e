// The history page's first screen: a list source limited to 20 rows over a store of 20,000
// searches loads and hands out its 20 rows (each with its blob read), compared with bare SQLite
// selecting the same 20 rows in the same order and reading the same blob files. Goal: within 3x.
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/history/VQUPUSAsyncCoreDataDataSource.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>

namespace historylistbench {

// Two benchmarks share one seeded fixture, built when the first of them asks for it, before its
// timed loop. The fixture writes the same searches twice: as entries saved through the app's own
// stack, and as rows of a plain SQLite table with one blob file per row. Each iteration then loads
// a first screen from its own side and counts the rows that really arrived, so a short or empty
// load is reported as an error and not as a fast time.
constexpr int kStoredSearches = 20000;
constexpr int kFirstScreenRows = 20;
const platform::Data kListAudio(2048, 0x3c);

// Builds an ID that is unique per index and also serves as the raw side's blob file name. For i =
// 12345 the number prints as 0700012345.000000, padded to 17 characters, and i % 10000 adds 2345,
// giving 0700012345.0000002345. That is 21 characters, well inside the buffer. The last four
// digits repeat every 10,000 rows; the leading number keeps IDs apart.
std::string listBenchSyncID(int i) {
    char text[32];
    std::snprintf(text, sizeof text, "%017.6f%04d", 700000000.0 + i, i % 10000);
    return text;
}

// One environment and store for the whole run; the raw side gets its own copy of the rows.
struct ListBenchStores {
    // Declared first, so it is destroyed last: the database and the stack are closed while the
    // environment still exists.
    platform::TestEnvironment env;
    std::filesystem::path rawFolder;
    sqlite3* raw = nullptr;
    // Becomes true only at the constructor's last line; each early return leaves it false, with
    // raw still null.
    bool ready = false;

    ListBenchStores() {
        VQDSearchHistory::standardStackDidReset();
        auto stack = VQDSearchHistory::standardStack();
        if (!stack->setUpModel()) return;
        auto context = stack->modelMOC();
        auto root = VQDSearchHistory::insertInManagedObjectContext(*context);
        for (int i = 0; i < kStoredSearches; ++i) {
            auto entry = VQDQuery::insertInManagedObjectContext(*context);
            root->addSearchhistoryQueriesObject(entry);
            entry->setSyncID(listBenchSyncID(i));
            entry->setQueryTypeValue(VQDQueryTypePending);
            entry->setQueryPerformedDate(platform::Date(700000000.0 + i));
            if (!entry->setBlobItem(kListAudio, false)) return;
        }
        if (!context->save()) return;

        rawFolder = env.dataRoot() / "raw";
        (void)platform::FileManager::createDirectory(rawFolder / "blobs");
        // SQLite creates the file but not its folder, so the directory call has to come first.
        sqlite3_open((rawFolder / "raw.sqlite").c_str(), &raw);
        sqlite3_exec(raw,
                     "CREATE TABLE q (pk INTEGER PRIMARY KEY, syncID TEXT, type INTEGER, performed REAL, grp REAL);"
                     "CREATE INDEX q_grp ON q (grp);",
                     nullptr, nullptr, nullptr);
        // One transaction around all inserts; otherwise each row would be committed by itself and
        // seeding would take far longer.
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO q VALUES (?,?,?,?,?)", -1, &insert, nullptr);
        for (int i = 0; i < kStoredSearches; ++i) {
            const std::string id = listBenchSyncID(i);
            sqlite3_bind_int64(insert, 1, i + 1);
            // SQLITE_TRANSIENT makes SQLite copy the text, because a binding outlives
            // sqlite3_reset while id ends with this pass.
            sqlite3_bind_text(insert, 2, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 3, 8);
            sqlite3_bind_double(insert, 4, 700000000.0 + i);
            // The same value in every row, so sorting by grp leaves all rows tied and performed
            // decides: the first screen is i = 19999 down to 19980.
            sqlite3_bind_double(insert, 5, 63113904000.0);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            (void)platform::FileManager::writeAtomically(rawFolder / "blobs" / id, kListAudio);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        ready = true;
    }
    ~ListBenchStores() {
        if (raw) sqlite3_close(raw);
        VQDSearchHistory::standardStack()->setDownModel();
        VQDSearchHistory::standardStackDidReset();
    }
};

ListBenchStores& listBenchStores() {
    static ListBenchStores stores;
    return stores;
}

void BM_HistoryListSourceFirstScreen(benchmark::State& state) {
    auto& stores = listBenchStores();
    // An error set before the loop gives it no iterations, so the body never runs on a half-built
    // store.
    if (!stores.ready) state.SkipWithError("seeding failed");
    for (auto _ : state) {
        auto source = VQUPUSAsyncCoreDataDataSource::initWithDataSourceType(VQUPUSAsyncCoreDataDataSourceTypeSearchHistory,
                                                                            kFirstScreenRows);
        (void)source->reloadDataSourceWithCallbackBlock(nullptr);
        (void)stores.env.drain();
        long rows = 0;
        // The limit counts rows over all sections together, and a row without an object is left
        // out of the count.
        for (long s = 0; s < source->numberOfSections(); ++s)
            for (long r = 0; r < source->numberOfRowsInSection(s); ++r)
                if (!std::holds_alternative<std::monostate>(source->dataObjectForRowAtIndexPath({s, r}))) ++rows;
        if (rows != kFirstScreenRows) state.SkipWithError("wrong row count");
    }
}

void BM_RawSQLiteFirstScreen(benchmark::State& state) {
    auto& stores = listBenchStores();
    if (!stores.ready) state.SkipWithError("seeding failed");
    for (auto _ : state) {
        sqlite3_stmt* select = nullptr;
        // Prepared and finalized in each iteration, so compiling the statement is part of the
        // measured time.
        sqlite3_prepare_v2(stores.raw, "SELECT pk, syncID, type, performed, grp FROM q ORDER BY grp DESC, performed DESC LIMIT ?",
                           -1, &select, nullptr);
        sqlite3_bind_int(select, 1, kFirstScreenRows);
        int rows = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            // Copied at once, since SQLite's pointer is valid only until the next step or
            // finalize.
            const std::string id(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
            auto blob = platform::FileManager::contentsOfFile(stores.rawFolder / "blobs" / id);
            if (blob) ++rows;
        }
        sqlite3_finalize(select);
        if (rows != kFirstScreenRows) state.SkipWithError("wrong row count");
    }
}

BENCHMARK(BM_HistoryListSourceFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSQLiteFirstScreen)->Unit(benchmark::kMillisecond);

} // namespace historylistbench
