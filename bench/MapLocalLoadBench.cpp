// The user's map reads its searches of the visible region from the search history: 10,000
// located searches loaded through the local map data source, against bare SQLite selecting the
// same rows in the same order and reading the same blob files; for comparison, the rows read as
// registered objects, as the load did before it fetched plain rows.
#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoMapMarker.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/map/VQDAsyncUserLocalMapDataSource.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/TestEnvironment.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <string>

namespace maplocalloadbench {

// Fills a store with rows that all lie inside one fixed region, then times reading them back; the
// seeding runs before the timed loop and is not counted. The three benchmarks over the history's
// store share one seeding function and call it with a TestEnvironment already alive, while the
// SQLite one builds its own table and blob folder from the same coordinate and result formulas.
// Each leaves the size of its last pass in the "markers" counter, which shows whether the compared
// runs handled the same number of rows.
constexpr int kSearches = 10000;
const platform::CoordinateRegion kRegion{{46, 2}, {8, 8}};

// Steps through 700 latitudes from 42.5 to 49.49, inside the region's 42 to 50. As 700 and the 691
// used for longitudes share no factor, no coordinate pair repeats within 10,000 rows: row 700 is
// back at latitude 42.5, but at longitude -1.41 instead of -1.5.
double latitudeOf(int i) { return 42.5 + (i % 700) * 0.01; }
// Runs from -1.5 to 5.4, inside the region's -2 to 6, so the bounds filter rejects no seeded row.
double longitudeOf(int i) { return -1.5 + (i % 691) * 0.01; }
std::shared_ptr<PeravoItemList> resultOf(int i) {
    auto track = PeravoTrack::initWithTrackId("T" + std::to_string(i), "Song", "Artist", std::nullopt, std::nullopt,
                                              "https://img.example/a.jpg", std::nullopt);
    return PeravoItemList::initWithArray({track});
}

// The searches stored through the history's own stack; none when the store refused them. Decoded
// results stay cached by sync ID for the process, so a load that must decode them needs IDs of its own.
std::shared_ptr<VQDCoreDataStack> seedTenThousandSearches(const std::string& idPrefix = "S") {
    VQDSearchHistory::standardStackDidReset();
    auto stack = VQDSearchHistory::standardStack();
    if (!stack->setUpModel()) return nullptr;
    auto context = stack->modelMOC();
    auto root = VQDSearchHistory::insertInManagedObjectContext(*context);
    for (int i = 0; i < kSearches; ++i) {
        auto entry = VQDQuery::insertInManagedObjectContext(*context);
        root->addSearchhistoryQueriesObject(entry);
        entry->setSyncID(idPrefix + std::to_string(i));
        entry->setQueryTypeValue(1);
        // Dates lie one second apart, so sorting newest first has no ties and puts row 9999 at the
        // front. The raw table stores the same values.
        entry->setQueryPerformedDate(platform::Date(700000000.0 + i));
        entry->setQueryLocationLatValue(latitudeOf(i));
        entry->setQueryLocationLongValue(longitudeOf(i));
        if (!entry->setBlobItem(std::shared_ptr<platform::Archivable>(resultOf(i)), false)) return nullptr;
    }
    // One save covers all the entries. A failure here gives null, as a refused set-up or blob
    // does, and the callers turn null into a skipped benchmark.
    return context->save() ? stack : nullptr;
}

void loadThroughTheDataSource(benchmark::State& state, const std::string& idPrefix) {
    // Declared before the stack so that it is destroyed after it; the store lives inside this
    // environment.
    platform::TestEnvironment env;
    auto stack = seedTenThousandSearches(idPrefix);
    if (!stack) return state.SkipWithError("seeding failed");

    platform::Dictionary request{
        {VQDAsyncUserLocalMapDataSource::kCenterKey, VQDAsyncUserLocalMapDataSource::valueWithCoordinate(kRegion.center)},
        {VQDAsyncUserLocalMapDataSource::kSpanKey, VQDAsyncUserLocalMapDataSource::valueWithSpan(kRegion.span)}};
    std::size_t loaded = 0;
    for (auto _ : state) {
        // A new source for each pass, so no pass can be answered from markers an earlier source
        // object holds.
        auto source = std::make_shared<VQDAsyncUserLocalMapDataSource>();
        bool done = false;
        // The callback writes to a local by reference, which works because the pass waits for it
        // below before that local goes out of scope. It ignores the success flag and the error, so
        // the marker count is what shows the outcome.
        if (!source->requestMapDataWithRequestObject(request, [&](bool, std::optional<platform::Error>) { done = true; }))
            return state.SkipWithError("refused");
        if (!env.runUntil([&] { return done; })) return state.SkipWithError("no answer");
        // Having no map data counts as zero markers. The value is overwritten in each pass, so the
        // counter reports the last one and not a sum.
        loaded = source->mapData() ? source->mapData()->size() : 0;
    }
    state.counters["markers"] = static_cast<double>(loaded);
    stack->setDownModel();
    VQDSearchHistory::standardStackDidReset();
}

// The first load after launch decodes every stored result list; the later ones find them cached.
// Each repetition seeds IDs of its own, so every one is a first load.
void BM_MapLocalFirstLoadTenThousandSearches(benchmark::State& state) {
    static int run = 0;
    // The dash keeps the IDs of different runs apart: without it, run 1 with row 23 and run 12
    // with row 3 would both be "F123", and the later run could find a result already decoded.
    loadThroughTheDataSource(state, "F" + std::to_string(run++) + "-");
}
void BM_MapLocalLoadTenThousandSearches(benchmark::State& state) { loadThroughTheDataSource(state, "S"); }

// The same rows as registered objects, faulted after use: how the load read them before it
// fetched plain rows (kept to show what that costs).
void BM_MapLocalLoadThroughObjectsTenThousandSearches(benchmark::State& state) {
    platform::TestEnvironment env;
    auto stack = seedTenThousandSearches();
    if (!stack) return state.SkipWithError("seeding failed");
    const auto& c = kRegion.center;
    const auto& s = kRegion.span;
    // Each BETWEEN takes one two-element array, lower bound first: 42 to 50 for latitude and -2 to
    // 6 for longitude, the same bounds the SQLite query binds.
    const platform::Array arguments{platform::Array{c.latitude - s.latitudeDelta * 0.5, c.latitude + s.latitudeDelta * 0.5},
                                    platform::Array{c.longitude - s.longitudeDelta * 0.5, c.longitude + s.longitudeDelta * 0.5}};
    std::size_t loaded = 0;
    for (auto _ : state) {
        // A new context starts with no registered objects, so each pass pays for creating them
        // again. Its work has to go through performAndWait, which blocks until the block ends and
        // so lets it capture locals by reference.
        auto context = platform::ManagedObjectContext::create(platform::ManagedObjectContext::ConcurrencyType::PrivateQueue);
        context->performAndWait([&] {
            context->setPersistentStoreCoordinator(stack->modelPSC());
            auto fetched = fetchObjectsForEntityNameAndSortDescriptor(
                *context, "QueryEntity", {{"queryPerformedDate", false}},
                VQFPredicateArgument("(queryType == 1 OR queryType == 2) AND queryLocationLat BETWEEN %@ AND "
                                     "queryLocationLong BETWEEN %@",
                                     arguments));
            std::vector<std::shared_ptr<PeravoMapMarker>> markers;
            // A fetch without a result is treated as an empty list and shows up as zero markers.
            for (const auto& object : fetched ? *fetched : VQFObjects{}) {
                auto query = std::static_pointer_cast<VQDQuery>(object);
                const VQDQueryBlob blob = query->blobItem();
                std::shared_ptr<PeravoTrack> first;
                // The blob can hold another alternative, a null list or an empty one; in each case
                // the track stays null and the marker is built with empty optionals and a link
                // that ends in "t=".
                if (auto* list = std::get_if<std::shared_ptr<PeravoItemList>>(&blob); list && *list && (*list)->count())
                    first = std::dynamic_pointer_cast<PeravoTrack>((*list)->objectAtIndex(0));
                const auto trackId = first ? first->trackId() : std::nullopt;
                markers.push_back(PeravoMapMarker::initWithMarkerID(
                    query->syncID(), trackId, first ? first->title() : std::nullopt, first ? first->artistName() : std::nullopt,
                    {query->queryLocationLatValue(), query->queryLocationLongValue()},
                    "varnello://?t=" + urlFullEncode(trackId.value_or("")), first ? first->albumImageUrl() : std::nullopt,
                    first ? first->previewUrl() : std::nullopt, false));
                // Has to follow the last read of the query, since reading a faulted object would
                // fetch its row again.
                context->refreshObject(object, false);
            }
            loaded = markers.size();
        });
    }
    state.counters["markers"] = static_cast<double>(loaded);
    stack->setDownModel();
    VQDSearchHistory::standardStackDidReset();
}

void BM_RawSQLiteReadTenThousandSearches(benchmark::State& state) {
    platform::TestEnvironment env;
    const auto folder = env.dataRoot() / "raw";
    (void)platform::FileManager::createDirectory(folder / "blobs");
    sqlite3* db = nullptr;
    sqlite3_open((folder / "raw.sqlite").c_str(), &db);
    // The journal mode is set before BEGIN because SQLite cannot switch to WAL inside a
    // transaction. The open transaction then takes in all the inserts, sparing a commit per row.
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL;"
                 "CREATE TABLE q (pk INTEGER PRIMARY KEY, syncID TEXT, type INTEGER, performed REAL, lat REAL, lon REAL);"
                 "BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO q VALUES (?,?,?,?,?,?)", -1, &insert, nullptr);
    for (int i = 0; i < kSearches; ++i) {
        const std::string id = "S" + std::to_string(i);
        sqlite3_bind_int64(insert, 1, i + 1);
        // SQLITE_TRANSIENT makes SQLite keep its own copy. The reset below leaves bindings in
        // place, so a borrowed pointer would outlive the string, which ends with this iteration.
        sqlite3_bind_text(insert, 2, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 3, 1);
        sqlite3_bind_double(insert, 4, 700000000.0 + i);
        sqlite3_bind_double(insert, 5, latitudeOf(i));
        sqlite3_bind_double(insert, 6, longitudeOf(i));
        sqlite3_step(insert);
        // A stepped statement must be reset before new values can be bound to it.
        sqlite3_reset(insert);
        (void)platform::FileManager::writeAtomically(folder / "blobs" / id,
                                                     platform::KeyedArchiver::archivedData(platform::ArchiveNode(resultOf(i))));
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

    std::size_t loaded = 0;
    for (auto _ : state) {
        sqlite3_stmt* select = nullptr;
        // Prepared inside the loop, so compiling the query is timed too. The table has no index on
        // the filtered or sorted columns, so each pass scans and sorts all its rows.
        sqlite3_prepare_v2(db,
                           "SELECT syncID, lat, lon FROM q WHERE (type = 1 OR type = 2) AND lat BETWEEN ? AND ?"
                           " AND lon BETWEEN ? AND ? ORDER BY performed DESC",
                           -1, &select, nullptr);
        sqlite3_bind_double(select, 1, kRegion.center.latitude - kRegion.span.latitudeDelta / 2);
        sqlite3_bind_double(select, 2, kRegion.center.latitude + kRegion.span.latitudeDelta / 2);
        sqlite3_bind_double(select, 3, kRegion.center.longitude - kRegion.span.longitudeDelta / 2);
        sqlite3_bind_double(select, 4, kRegion.center.longitude + kRegion.span.longitudeDelta / 2);
        loaded = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            // The column's text is valid only until the next step, hence the copy.
            const std::string id(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
            auto bytes = platform::FileManager::contentsOfFile(folder / "blobs" / id);
            // Adds one for each blob file that could be read, so a missing file lowers the counter
            // even though its row matched. The bytes are not decoded here.
            loaded += bytes.ok();
            benchmark::DoNotOptimize(bytes);
        }
        sqlite3_finalize(select);
    }
    state.counters["markers"] = static_cast<double>(loaded);
    // The connection closes only once its statements are finalized; with one left open,
    // sqlite3_close would refuse as busy.
    sqlite3_close(db);
}

// Fixed at one iteration because a second pass in the same run would find the results already
// decoded.
BENCHMARK(BM_MapLocalFirstLoadTenThousandSearches)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapLocalLoadTenThousandSearches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapLocalLoadThroughObjectsTenThousandSearches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSQLiteReadTenThousandSearches)->Unit(benchmark::kMillisecond);

} // namespace maplocalloadbench
