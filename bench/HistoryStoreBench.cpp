// Every search is stored as a history entry with its blob file; 10,000 searches saved at once
// through the history store are compared with bare SQLite inserting the same rows in one
// transaction and writing the same blob files.
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace historystorebench {

// Both benchmarks insert this many rows, so their items per second compare directly.
constexpr int kSearches = 10000;
const platform::Data kAudio(2048, 0x5a); // a short failed search's audio

// Seconds padded to 17 characters, then four digits of the index: i = 42 gives
// "0700000042.0000000042", 21 characters, well inside the buffer. The seconds part differs for
// each i, so no two searches share an ID; the bare side also uses the ID as its blob's file name.
std::string syncID(int i) {
    char text[32];
    std::snprintf(text, sizeof text, "%017.6f%04d", 700000000.0 + i, i % 10000);
    return text;
}

// Only the inserts and the save are timed. The clock stops before the inner block opens and starts
// again after it closes, so setting up and tearing down the environment stay out of the result.
void BM_HistoryStoreInsertSearches(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            // Declared first in the block, so it is destroyed last, after the handles on the
            // stack, the context and the root entry have gone.
            platform::TestEnvironment env;
            VQDSearchHistory::standardStackDidReset();
            auto stack = VQDSearchHistory::standardStack();
            if (!stack->setUpModel()) state.SkipWithError("set-up failed");
            auto context = stack->modelMOC();
            state.ResumeTiming();

            // One root takes all the entries, which the bare side mirrors with the same owner
            // value in each row.
            auto root = VQDSearchHistory::insertInManagedObjectContext(*context);
            for (int i = 0; i < kSearches; ++i) {
                auto entry = VQDQuery::insertInManagedObjectContext(*context);
                root->addSearchhistoryQueriesObject(entry);
                entry->setSyncID(syncID(i));
                entry->setQueryTypeValue(VQDQueryTypePending);
                entry->setQueryPerformedDate(platform::Date(700000000.0 + i));
                entry->setQueryLocationLat(48.85);
                entry->setQueryLocationLong(2.35);
                entry->setListSearchID(std::string("S") + std::to_string(i));
                if (!entry->setBlobItem(kAudio, false)) state.SkipWithError("blob failed");
            }
            // A single save after the loop is the counterpart of the bare side's one COMMIT;
            // saving per entry would measure something else.
            if (!context->save()) state.SkipWithError("save failed");

            state.PauseTiming();
            stack->setDownModel();
            VQDSearchHistory::standardStackDidReset();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSearches);
}

void BM_RawSQLiteInsertSearches(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            platform::TestEnvironment env;
            // The folder must be there before the open: SQLite creates a missing database file but
            // not a missing directory.
            const auto folder = env.dataRoot() / "raw";
            (void)platform::FileManager::createDirectory(folder / "blobs");
            sqlite3* db = nullptr;
            sqlite3_open((folder / "raw.sqlite").c_str(), &db);
            sqlite3_exec(db,
                         "PRAGMA journal_mode = TRUNCATE; PRAGMA cache_size = 1000;"
                         "CREATE TABLE q (pk INTEGER PRIMARY KEY, owner INTEGER, syncID TEXT, type INTEGER,"
                         " performed REAL, grp REAL, lat REAL, lon REAL, searchID TEXT, tz INTEGER, device TEXT,"
                         " onServer INTEGER);"
                         "CREATE INDEX q_owner ON q (owner); CREATE INDEX q_sync ON q (syncID); CREATE INDEX q_grp ON q (grp);",
                         nullptr, nullptr, nullptr);
            state.ResumeTiming();

            // Without an explicit transaction SQLite would commit, and sync, after each insert.
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt* insert = nullptr;
            // Prepared once and reused for all rows; the twelve placeholders follow the column
            // order of the table.
            sqlite3_prepare_v2(db, "INSERT INTO q VALUES (?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
            for (int i = 0; i < kSearches; ++i) {
                const std::string id = syncID(i);
                const std::string search = "S" + std::to_string(i);
                sqlite3_bind_int64(insert, 1, i + 1);
                sqlite3_bind_int64(insert, 2, 1);
                // The string dies at the end of this pass while the binding outlasts the reset, so
                // SQLite is told to take its own copy.
                sqlite3_bind_text(insert, 3, id.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(insert, 4, 8);
                sqlite3_bind_double(insert, 5, 700000000.0 + i);
                // The group is the same in each row, so entries in q_grp differ only by their row
                // key.
                sqlite3_bind_double(insert, 6, 63113904000.0);
                sqlite3_bind_double(insert, 7, 48.85);
                sqlite3_bind_double(insert, 8, 2.35);
                sqlite3_bind_text(insert, 9, search.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(insert, 10, 3600);
                // A literal lives as long as the program, so no copy is needed here.
                sqlite3_bind_text(insert, 11, "phone", -1, SQLITE_STATIC);
                sqlite3_bind_int64(insert, 12, 0);
                sqlite3_step(insert);
                // A stepped statement refuses new bindings until it is reset.
                sqlite3_reset(insert);
                (void)platform::FileManager::writeAtomically(folder / "blobs" / id, kAudio);
            }
            // The statement has to be finalized before the close below, which otherwise fails as
            // busy and leaves the connection open.
            sqlite3_finalize(insert);
            // The commit stays on the clock because this is where the journalled pages reach the
            // database file.
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

            state.PauseTiming();
            sqlite3_close(db);
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSearches);
}

// The round count is fixed because the library would otherwise choose it from timed work alone,
// and each round also carries untimed set-up.
BENCHMARK(BM_HistoryStoreInsertSearches)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawSQLiteInsertSearches)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace historystorebench
