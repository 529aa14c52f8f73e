// `varnello history` over stores of 100 and 100,000 searches (found ones with a three-track result
// list, one in fifty pending with its recording): the first screen (20 lines) and the whole
// listing, beside bare SQLite selecting the same rows of the same store file in the same order,
// reading the same blob files and printing a line each. Goals: the first screen at 100,000 within
// 2x of the same at 100 and under 50 ms; the whole listing of 100,000 under 2 s, its heap growth
// (counter "heap_peak_MB") far below 100 MB.
#include "SeededHistory.h"

#include "Classes/app/VQCommandIO.h"
#include "Classes/app/VQHistoryCommand.h"
#include "platform/foundation/FileManager.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

namespace historylistingbench {

constexpr int kFirstScreenLines = 20;

// Counts the lines written; past `stopAfter` lines (when set) it ends the listing, as a reader
// that closes the pipe after the first screen does. Samples the heap every 1,000 lines.
class LineCounter : public std::streambuf {
public:
    struct Enough {};
    explicit LineCounter(long stopAfter) : stopAfter_(stopAfter), heapAtStart_(mallinfo2().uordblks) {}
    long lines = 0;
    std::chrono::steady_clock::time_point firstScreen;
    std::size_t heapPeak = 0;

protected:
    int overflow(int c) override {
        if (c == '\n') {
            if (++lines == kFirstScreenLines) firstScreen = std::chrono::steady_clock::now();
            if (lines % 1000 == 0) sampleHeap();
            if (stopAfter_ && lines >= stopAfter_) throw Enough{};
        }
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) overflow(static_cast<unsigned char>(s[i]));
        return n;
    }

public:
    void sampleHeap() {
        const std::size_t now = mallinfo2().uordblks;
        if (now > heapAtStart_ && now - heapAtStart_ > heapPeak) heapPeak = now - heapAtStart_;
    }

private:
    long stopAfter_;
    std::size_t heapAtStart_;
};

// Runs the command into `counter`; false when it failed.
bool listInto(LineCounter& counter) {
    std::ostream out(&counter);
    out.exceptions(std::ios::badbit);
    std::ostringstream err;
    VQCommandIO io{out, err, {}};
    try {
        const int code = VQHistoryCommand::run(false, false, io);
        VQDSearchHistory::standardStack()->setDownModel();
        VQDSearchHistory::standardStackDidReset();
        return code == 0;
    } catch (...) {
        VQDSearchHistory::standardStack()->setDownModel();
        VQDSearchHistory::standardStackDidReset();
        return true; // the reader had enough
    }
}

void BM_HistoryCommandFirstScreen(benchmark::State& state) {
    auto& store = seededhistory::seededHistory(static_cast<int>(state.range(0)));
    if (!store.ready) state.SkipWithError("seeding failed");
    for (auto _ : state) {
        LineCounter counter(kFirstScreenLines);
        const auto start = std::chrono::steady_clock::now();
        if (!listInto(counter) || counter.lines < kFirstScreenLines) state.SkipWithError("too few lines");
        state.SetIterationTime(std::chrono::duration<double>(counter.firstScreen - start).count());
    }
}

void BM_HistoryCommandWholeListing(benchmark::State& state) {
    auto& store = seededhistory::seededHistory(static_cast<int>(state.range(0)));
    if (!store.ready) state.SkipWithError("seeding failed");
    std::size_t peak = 0;
    for (auto _ : state) {
        LineCounter counter(0);
        if (!listInto(counter) || counter.lines != state.range(0)) state.SkipWithError("wrong line count");
        counter.sampleHeap();
        peak = std::max(peak, counter.heapPeak);
    }
    state.counters["heap_peak_MB"] = static_cast<double>(peak) / (1024 * 1024);
}

// Bare SQLite over the same store file: the same columns and order, each blob file read, a line
// printed; `stopAfter` 0 lists all.
long rawListing(const seededhistory::SeededHistory& store, long stopAfter, LineCounter& counter) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store.storeFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Z_syncID, Z_queryPerformedDate, Z_queryType, Z_queryLocationString FROM Z_QueryEntity "
                       "ORDER BY Z_queryPerformedDate DESC, Z_PK",
                       -1, &select, nullptr);
    std::ostream out(&counter);
    long rows = 0;
    while (sqlite3_step(select) == SQLITE_ROW && (!stopAfter || rows < stopAfter)) {
        const std::string id(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
        auto blob = platform::FileManager::contentsOfFile(store.blobFolder / id);
        char line[256];
        std::snprintf(line, sizeof line, "%.0f  %s  %zu bytes  @ %s  [%s]\n", sqlite3_column_double(select, 1),
                      sqlite3_column_int(select, 2) == VQDQueryTypePending ? "pending" : "found", blob ? blob->size() : 0,
                      reinterpret_cast<const char*>(sqlite3_column_text(select, 3)), id.c_str());
        out << line;
        ++rows;
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

void BM_RawSQLiteFirstScreen(benchmark::State& state) {
    auto& store = seededhistory::seededHistory(static_cast<int>(state.range(0)));
    if (!store.ready) state.SkipWithError("seeding failed");
    for (auto _ : state) {
        LineCounter counter(0);
        if (rawListing(store, kFirstScreenLines, counter) != kFirstScreenLines) state.SkipWithError("too few rows");
    }
}

void BM_RawSQLiteWholeListing(benchmark::State& state) {
    auto& store = seededhistory::seededHistory(static_cast<int>(state.range(0)));
    if (!store.ready) state.SkipWithError("seeding failed");
    for (auto _ : state) {
        LineCounter counter(0);
        if (rawListing(store, 0, counter) != state.range(0)) state.SkipWithError("wrong row count");
    }
}

// Each seeds its store and lets it go at its end.
BENCHMARK(BM_HistoryCommandFirstScreen)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Teardown(seededhistory::releaseSeededHistory);
BENCHMARK(BM_RawSQLiteFirstScreen)->Arg(100)->Unit(benchmark::kMillisecond)->Teardown(seededhistory::releaseSeededHistory);
BENCHMARK(BM_HistoryCommandFirstScreen)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Teardown(seededhistory::releaseSeededHistory);
BENCHMARK(BM_RawSQLiteFirstScreen)->Arg(100000)->Unit(benchmark::kMillisecond)->Teardown(seededhistory::releaseSeededHistory);
BENCHMARK(BM_HistoryCommandWholeListing)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->Teardown(seededhistory::releaseSeededHistory);
BENCHMARK(BM_RawSQLiteWholeListing)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->Teardown(seededhistory::releaseSeededHistory);

} // namespace historylistingbench
