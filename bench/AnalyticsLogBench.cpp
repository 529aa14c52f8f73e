// Analytics events as screens log them: 10,000 "uiEvent" events from the event class (which also
// hands each to the in-app analytics service) to the saved log store, against bare SQLite
// inserting the rows the store keeps (an event row of seven columns under three indexes, sixteen
// parameter rows of five columns under one) in one transaction, on a file opened with the
// store's flags, journal mode and page cache; and one 1000-event upload (read, build the
// document, post to loopback, delete) against bare SQLite, YAJL and libcurl doing the same.
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/logging/VQDLogCenter.h"
#include "Classes/logging/VQDLogReporter.h"
#include "Classes/logging/VQDLogStore.h"
#include "Classes/logging/VQDLogger.h"
#include "Classes/net/VQServerHosts.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LoopbackServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sqlite3.h>
#include <yajl/yajl_gen.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace analyticslogbench {

constexpr int kEvents = 10000;
// The same number stands as the LIMIT in BM_RawUpload1000's query, so the two must change
// together.
constexpr int kBatch = 1000;
// Sixteen names in the order of the `values` array in insertRawEvents, which pairs them by index.
const char* const kKeys[] = {"pageName",     "uiElement",  "impression", "itemIDType",     "itemID",         "cardName",
                             "campaignName", "campaignID", "useContext", "positionOnPage", "positionInCard", "destination",
                             "adID",         "adPosition", "layout_id",  "extraParams"};

// Varies only the item and its positions: event 47 has item "47", position 7 on the page and 2 in
// the card. insertRawEvents writes the same values, so a change here belongs there too.
void logOne(int i) {
    LOG_GAEvent_UiEvent::logPageName("home_page", "card", "display", "track", std::to_string(i), "feedTrack", {}, {}, {}, i % 20,
                                     i % 5);
}

// A centre over a fresh store with one session whose token allows uploads.
struct LoggingWorld {
    // Declared before the centre, so it is built first and outlives it.
    platform::TestEnvironment env;
    std::shared_ptr<VQDLogCenter> center;

    // `uploadTo`: the loopback port the reporter's endpoint maps to.
    explicit LoggingWorld(int uploadTo = 0) {
        if (uploadTo) {
            (void)VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(uploadTo));
            platform::UserDefaults::standardUserDefaults().setObject(platform::Value("https://logs.varnello.net/v2/events"),
                                                                     "log_url");
        }
        center = VQDLogCenter::sharedVQDLogCenter();
        VQDLogger::installAsEntry();
        bool ready = false;
        // Enabling, session and token each report through a completion. Waiting for each flag
        // keeps the steps in order, since the later ones build on a store and a session that are
        // ready.
        center->setEnabled(true, [&] { ready = true; });
        env.runUntil([&] { return ready; });
        bool started = false;
        center->beginNewSessionCompletion([&] { started = true; });
        env.runUntil([&] { return started; });
        bool tokened = false;
        center->logStore()->setCurrentSessionGroups(std::nullopt, std::nullopt, std::string("bench"), [&] { tokened = true; });
        env.runUntil([&] { return tokened; });
    }
    // Pumps the main loop until the store reports its save, with a limit of 600, so that the
    // events logged so far are in the file when it returns.
    void saved() {
        bool done = false;
        center->logStore()->saveWithCompletion([&] { done = true; });
        env.runUntil([&] { return done; }, 600);
    }
};

void BM_LoggerUiEventsToSavedStore(benchmark::State& state) {
    double callerSeconds = 0, saveSeconds = 0;
    for (auto _ : state) {
        // Making and tearing down the world is kept out of the time. The inner block is there for
        // that: it destroys the world while the clock is stopped.
        state.PauseTiming();
        {
            LoggingWorld world;
            state.ResumeTiming();
            // A second clock splits the timed stretch in two, which the benchmark's own timer
            // cannot do: the logging calls, then the save.
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kEvents; ++i) logOne(i);
            auto logged = std::chrono::steady_clock::now();
            callerSeconds += std::chrono::duration<double>(logged - start).count();
            world.saved();
            saveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - logged).count();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    // The calls on the caller's thread, then the wait for the store's queue to catch up and save.
    state.counters["caller_us_per_event"] = callerSeconds * 1e6 / (state.iterations() * kEvents);
    // An average per iteration, not per event: 1.5 s over three iterations gives 500 ms.
    state.counters["save_ms"] = saveSeconds * 1e3 / state.iterations();
}

// Opened as the store opens its file: one connection used from one thread, without SQLite's
// per-call connection mutex.
sqlite3* openRaw(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    return db;
}

// `pk INTEGER PRIMARY KEY` is SQLite's rowid itself, so the last insert's rowid can serve directly
// as `p.event`.
void createRawTables(sqlite3* db) {
    sqlite3_exec(db,
                 "PRAGMA cache_size = 1000; PRAGMA journal_mode = TRUNCATE;"
                 "CREATE TABLE e (pk INTEGER PRIMARY KEY, session INTEGER, sid INTEGER, name TEXT, grp TEXT, level TEXT,"
                 " date REAL, seq INTEGER);"
                 "CREATE INDEX e_session ON e (session); CREATE INDEX e_sid ON e (sid); CREATE INDEX e_date ON e (date);"
                 "CREATE TABLE p (pk INTEGER PRIMARY KEY, event INTEGER, k TEXT, v TEXT, sid INTEGER, seq INTEGER);"
                 "CREATE INDEX p_event ON p (event);",
                 nullptr, nullptr, nullptr);
}

// Writes `count` events with sixteen parameters each, so 10,000 events make 160,000 parameter
// rows. The single transaction matters: without it every insert would commit on its own and the
// journal work would swamp the figure.
void insertRawEvents(sqlite3* db, int count) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* event = nullptr;
    sqlite3_stmt* parameter = nullptr;
    // The fixed sid of 0 is what BM_RawUpload1000 selects by.
    sqlite3_prepare_v2(db, "INSERT INTO e (session, sid, name, grp, level, date, seq) VALUES (1, 0, ?, ?, ?, ?, ?)", -1, &event,
                       nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO p (event, k, v, sid, seq) VALUES (?, ?, ?, 0, ?)", -1, &parameter, nullptr);
    for (int i = 0; i < count; ++i) {
        sqlite3_bind_text(event, 1, "uiEvent", -1, SQLITE_STATIC);
        sqlite3_bind_text(event, 2, "GAEvent", -1, SQLITE_STATIC);
        sqlite3_bind_text(event, 3, "info", -1, SQLITE_STATIC);
        // One second apart, so sorting by date gives the order of insertion.
        sqlite3_bind_double(event, 4, 700000000.0 + i);
        sqlite3_bind_int(event, 5, i);
        sqlite3_step(event);
        // A stepped statement must be reset before it can be bound again; its bindings survive the
        // reset.
        sqlite3_reset(event);
        // Read before the parameter rows go in, as each of those inserts changes the last rowid.
        sqlite3_int64 row = sqlite3_last_insert_rowid(db);
        // Built anew in each pass and alive until its end. SQLITE_STATIC makes no copy, so the
        // strings must last through every step that reads them.
        const std::string values[] = {"home_page",
                                      "card",
                                      "display",
                                      "track",
                                      std::to_string(i),
                                      "feedTrack",
                                      "",
                                      "",
                                      "",
                                      std::to_string(i % 20),
                                      std::to_string(i % 5),
                                      "",
                                      "",
                                      "",
                                      "",
                                      ""};
        for (int k = 0; k < 16; ++k) {
            sqlite3_bind_int64(parameter, 1, row);
            sqlite3_bind_text(parameter, 2, kKeys[k], -1, SQLITE_STATIC);
            sqlite3_bind_text(parameter, 3, values[k].c_str(), -1, SQLITE_STATIC); // as the store binds its rows
            sqlite3_bind_int(parameter, 4, i);
            sqlite3_step(parameter);
            sqlite3_reset(parameter);
        }
    }
    // Both statements are finalized here because sqlite3_close refuses to close a connection that
    // still has open ones.
    sqlite3_finalize(event);
    sqlite3_finalize(parameter);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_RawSQLiteUiEvents(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            // A fresh environment per iteration gives each run an empty file.
            platform::TestEnvironment env;
            sqlite3* db = openRaw(env.dataRoot() / "raw.sqlite");
            createRawTables(db);
            state.ResumeTiming();
            // The time covers preparing the statements, the inserts and the commit, but not
            // opening the file or creating the tables.
            insertRawEvents(db, kEvents);
            state.PauseTiming();
            sqlite3_close(db);
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}

void BM_ReporterUpload1000(benchmark::State& state) {
    // One server answers all iterations; each world is pointed at its port.
    testsupport::LoopbackServer server(30);
    server.respond("/v2/events", 200, R"({"result":"ok"})", "application/json");
    for (auto _ : state) {
        state.PauseTiming();
        {
            LoggingWorld world(server.port());
            for (int i = 0; i < kBatch - 1; ++i) logOne(i); // with "startSession": one full batch
            // The events must be in the store before the clock starts, or the upload's time would
            // include saving them.
            world.saved();
            state.ResumeTiming();
            bool done = false;
            world.center->logReporter()->forceLogReportingWithCompletion([&] { done = true; });
            world.env.runUntil([&] { return done; }, 600);
            state.PauseTiming();
            // The completion carries no result, so the reporter's last error is what tells a
            // failed upload from a quick one.
            if (world.center->logReporter()->lastError()) state.SkipWithError("upload failed");
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Returning the full size tells libcurl that the bytes were taken; a smaller number would abort
// the transfer. Without a callback, libcurl would print the answer on standard output.
std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

void BM_RawUpload1000(benchmark::State& state) {
    testsupport::LoopbackServer server(30);
    server.respond("/v2/events", 200, R"({"result":"ok"})", "application/json");
    const std::string url = server.url("/v2/events");
    // One handle for all iterations, so libcurl can keep its connection to the server open between
    // posts.
    CURL* curl = curl_easy_init();
    for (auto _ : state) {
        state.PauseTiming();
        platform::TestEnvironment env;
        sqlite3* db = openRaw(env.dataRoot() / "raw.sqlite");
        createRawTables(db);
        insertRawEvents(db, kBatch);
        state.ResumeTiming();

        yajl_gen gen = yajl_gen_alloc(nullptr);
        yajl_gen_map_open(gen);
        auto key = [&](const char* k) { yajl_gen_string(gen, reinterpret_cast<const unsigned char*>(k), std::strlen(k)); };
        // SQLite gives a null pointer for a NULL column, which is written as an empty string.
        auto text = [&](const unsigned char* t) {
            yajl_gen_string(gen, t ? t : reinterpret_cast<const unsigned char*>(""),
                            t ? std::strlen(reinterpret_cast<const char*>(t)) : 0);
        };
        key("v");
        yajl_gen_integer(gen, 3);
        key("events");
        yajl_gen_array_open(gen);
        sqlite3_stmt* events = nullptr;
        sqlite3_stmt* params = nullptr;
        sqlite3_prepare_v2(db, "SELECT pk, name, grp, level, date, seq FROM e WHERE sid = 0 ORDER BY date LIMIT 1000", -1,
                           &events, nullptr);
        sqlite3_prepare_v2(db, "SELECT k, v FROM p WHERE event = ?", -1, &params, nullptr);
        // Collects the keys of the events put in the document, so the deletion removes just those.
        std::vector<sqlite3_int64> sent;
        while (sqlite3_step(events) == SQLITE_ROW) {
            sent.push_back(sqlite3_column_int64(events, 0));
            yajl_gen_map_open(gen);
            key("event");
            text(sqlite3_column_text(events, 1));
            key("group");
            text(sqlite3_column_text(events, 2));
            key("level");
            text(sqlite3_column_text(events, 3));
            key("time");
            // Seconds become whole milliseconds: 700000005.0 gives 700000005000, which needs more
            // than 32 bits.
            yajl_gen_integer(gen, static_cast<long long>(sqlite3_column_double(events, 4) * 1000));
            key("seq");
            yajl_gen_integer(gen, sqlite3_column_int(events, 5));
            key("params");
            yajl_gen_map_open(gen);
            sqlite3_bind_int64(params, 1, sent.back());
            while (sqlite3_step(params) == SQLITE_ROW) {
                text(sqlite3_column_text(params, 0));
                text(sqlite3_column_text(params, 1));
            }
            // Makes the statement ready for the next event's key.
            sqlite3_reset(params);
            yajl_gen_map_close(gen);
            yajl_gen_map_close(gen);
        }
        sqlite3_finalize(events);
        sqlite3_finalize(params);
        yajl_gen_array_close(gen);
        yajl_gen_map_close(gen);
        // Points into the generator's own buffer, and CURLOPT_POSTFIELDS does not copy it. The
        // generator is therefore freed only after the post, and the header list likewise.
        const unsigned char* body = nullptr;
        std::size_t length = 0;
        yajl_gen_get_buf(gen, &body, &length);

        struct curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(length));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
        if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("post failed");
        curl_slist_free_all(headers);
        yajl_gen_free(gen);

        // One transaction for all deletions, as for the inserts, so the journal is committed once
        // and not per row.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* del = nullptr;
        sqlite3_stmt* delParams = nullptr;
        sqlite3_prepare_v2(db, "DELETE FROM e WHERE pk = ?", -1, &del, nullptr);
        sqlite3_prepare_v2(db, "DELETE FROM p WHERE event = ?", -1, &delParams, nullptr);
        // Parameters go before their event. The index on `p.event` finds them; without it each of
        // the thousand deletions would scan the whole table.
        for (auto pk : sent) {
            sqlite3_bind_int64(delParams, 1, pk);
            sqlite3_step(delParams);
            sqlite3_reset(delParams);
            sqlite3_bind_int64(del, 1, pk);
            sqlite3_step(del);
            sqlite3_reset(del);
        }
        sqlite3_finalize(del);
        sqlite3_finalize(delParams);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    curl_easy_cleanup(curl);
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// The count is fixed at three in place of the library's own choice, as each pass is long: 30,000
// events in the logging pair and 3,000 in the upload pair.
BENCHMARK(BM_LoggerUiEventsToSavedStore)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawSQLiteUiEvents)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReporterUpload1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawUpload1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace analyticslogbench
