// The data cache's index is loaded at every launch and saved every minute while in use; it
// grows with years of use. Time per entry must stay flat from 1k to 100k entries.
// BM_PlistToBin is the library's own binary writer over the same tree, for comparison.
// "faults" counts the page faults per entry in the timed loop: memory the allocator handed back
// to the system between runs and takes again. On a virtual machine each costs microseconds and
// can dominate the largest size while the work itself stays linear: the archiver keeps its
// tables between saves, and the cache keeps the output buffer.
// Each case runs once untimed first and for at least a second: the figures are the steady state
// of a program that saves every minute, not the heap's first growth.
#include "Classes/net/VQDDataCacheRecord.h"

#include "platform/foundation/ArchiveNode.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/PropertyList.h"

#include <benchmark/benchmark.h>
#include <plist/plist.h>
#include <sys/resource.h>

#include <map>
#include <memory>
#include <string>

namespace datacacheindexbench {

platform::ArchiveNode index(int entries) {
    std::map<std::string, std::shared_ptr<VQDDataCacheRecord>> records;
    for (int i = 0; i < entries; ++i) {
        auto record = std::make_shared<VQDDataCacheRecord>();
        record->setFilePath("5A0C" + std::to_string(1000000 + i) + "-8E1B-4C5F-9D7A-2F3E4B5C6D7E");
        record->setExpirationDate(platform::Date(800000000.0 + i));
        record->setLastAccessDate(platform::Date(790000000.0 + i * 0.5));
        records.emplace("https://images.example.net/artwork/" + std::to_string(i) + "/300x300.jpg", record);
    }
    return platform::ArchiveNode::fromObjectMap(records);
}

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

void setCounters(benchmark::State& state, long faultsBefore) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["faults"] = double(minorFaults() - faultsBefore) / (double(state.range(0)) * double(state.iterations()));
    state.counters["per_entry"] = benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// As the cache saves: into the one buffer it keeps for the index.
void BM_DataCacheIndexSave(benchmark::State& state) {
    const platform::ArchiveNode root = index(int(state.range(0)));
    platform::Data bytes;
    platform::KeyedArchiver::archive(root, bytes);
    const long faults = minorFaults();
    for (auto _ : state) {
        platform::KeyedArchiver::archive(root, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    setCounters(state, faults);
}

// A save into fresh memory each time, as callers that keep no buffer make.
void BM_DataCacheIndexSaveFresh(benchmark::State& state) {
    const platform::ArchiveNode root = index(int(state.range(0)));
    benchmark::DoNotOptimize(platform::KeyedArchiver::archivedData(root));
    const long faults = minorFaults();
    for (auto _ : state) benchmark::DoNotOptimize(platform::KeyedArchiver::archivedData(root));
    setCounters(state, faults);
}

void BM_DataCacheIndexLoad(benchmark::State& state) {
    const platform::Data bytes = platform::KeyedArchiver::archivedData(index(int(state.range(0))));
    state.counters["bytes"] = double(bytes.size());
    benchmark::DoNotOptimize(platform::KeyedUnarchiver::unarchivedRoot(bytes, {VQDDataCacheRecord::kClassName}));
    const long faults = minorFaults();
    for (auto _ : state) {
        auto root = platform::KeyedUnarchiver::unarchivedRoot(bytes, {VQDDataCacheRecord::kClassName});
        if (!root || !root->isMap() || root->map().size() != std::size_t(state.range(0)))
            state.SkipWithError("the index did not load whole");
        benchmark::DoNotOptimize(root);
    }
    setCounters(state, faults);
}

void BM_PlistToBin(benchmark::State& state) {
    const platform::Data bytes = platform::KeyedArchiver::archivedData(index(int(state.range(0))));
    platform::PlistPtr tree = platform::PropertyList::parse(bytes);
    const long faults = minorFaults();
    for (auto _ : state) {
        char* out = nullptr;
        std::uint32_t length = 0;
        plist_to_bin(tree.get(), &out, &length);
        benchmark::DoNotOptimize(out);
        plist_to_bin_free(out);
    }
    setCounters(state, faults);
}

BENCHMARK(BM_DataCacheIndexSave)->Arg(1000)->Arg(10000)->Arg(100000)->MinTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataCacheIndexSaveFresh)->Arg(1000)->Arg(10000)->Arg(100000)->MinTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataCacheIndexLoad)->Arg(1000)->Arg(10000)->Arg(100000)->MinTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlistToBin)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace datacacheindexbench
