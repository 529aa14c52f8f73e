// The map's work on the main thread must fit a frame (16.7 ms): clustering 5,000 of the user's
// markers, and joining a 2,000-marker answer to a map that already shows those 2,000. The
// frame budget is the reference figure, reported beside each time.
#include "Classes/Model/PeravoItemList.h"
#include "Classes/map/PeravoMapMarker.h"
#include "Classes/map/VQAMapMarkerClusteringAlgorithm.h"
#include "Classes/mapscreens/VQUMapLiveMarkers.h"
#include "platform/foundation/TestEnvironment.h"

#include <benchmark/benchmark.h>

#include <random>

namespace mapmarkersbench {

constexpr double kFrameMilliseconds = 16.7;

std::vector<std::shared_ptr<PeravoMapMarker>> markersAround(int count, double lat, double lon, double spread) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> offset(-spread, spread);
    std::vector<std::shared_ptr<PeravoMapMarker>> markers;
    for (int i = 0; i < count; ++i)
        markers.push_back(PeravoMapMarker::initWithMarkerID("M" + std::to_string(i), "T", "Song", "Artist",
                                                            {lat + offset(random), lon + offset(random)}, "varnello://?t=T",
                                                            std::nullopt, std::nullopt, false));
    return markers;
}

void BM_MapClusterFiveThousandMarkers(benchmark::State& state) {
    platform::TestEnvironment env;
    // A country's worth of searches seen at a zoom whose radius gathers them into cities.
    auto markers = markersAround(5000, 46, 2, 4);
    VQAMapMarkerClusteringAlgorithm::Annotations annotations(markers.begin(), markers.end());
    for (auto _ : state) benchmark::DoNotOptimize(VQAMapMarkerClusteringAlgorithm::clusterAnnotations(annotations, 0.4));
    state.counters["frame_budget_ms"] = kFrameMilliseconds;
}
BENCHMARK(BM_MapClusterFiveThousandMarkers)->Unit(benchmark::kMillisecond);

class BenchMapHost : public VQUMapLiveMarkersHost {
public:
    std::optional<std::string> liveMapId() const override { return "recent"; }
    std::uint64_t mapType() const override { return 0; }
    platform::CoordinateRegion region() const override { return {{46, 2}, {8, 8}}; }
    void setRegion(platform::CoordinateRegion) override {}
    std::optional<platform::LocationCoordinate2D> location() const override { return std::nullopt; }
    bool exact() const override { return false; }
    std::vector<std::string> visibleFilterNames() const override { return {"all"}; }
    bool adjustRegionToFitMarkers() const override { return false; }
    void setAdjustRegionToFitMarkers(bool) override {}
    void logAction(const std::string&, const std::optional<std::string>&) override {}
    bool shouldLogEventDisplay(const std::string&, const std::optional<std::string>&) override { return false; }
};

void BM_MapJoinTwoThousandMarkerAnswer(benchmark::State& state) {
    platform::TestEnvironment env;
    auto host = std::make_shared<BenchMapHost>();
    auto map = std::make_shared<platform::MapView>(platform::Rect{0, 0, 375, 667});
    map->setRegion(host->region(), false);
    auto live = std::make_shared<VQUMapLiveMarkers>(map, host);
    map->setDelegate(live);
    auto markers = markersAround(2000, 46, 2, 4);
    auto list = PeravoItemList::initWithArray(PeravoItemList::Items(markers.begin(), markers.end()));
    live->updateMapWithNewMapMarkers(list);
    // The same answer again: every marker is looked up among those shown, none is added.
    for (auto _ : state) live->updateMapWithNewMapMarkers(list);
    state.counters["frame_budget_ms"] = kFrameMilliseconds;
}
BENCHMARK(BM_MapJoinTwoThousandMarkerAnswer)->Unit(benchmark::kMillisecond);

} // namespace mapmarkersbench
