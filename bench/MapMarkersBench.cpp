// The map's work on the main thread must fit a frame (16.7 ms): clustering 5,000 of the user's
// markers, joining a 2,000-marker answer to a map that already shows those 2,000, and one pan
// step over those 2,000 (the movement, its debounce, the answer's join and the pins' layout).
// The frame budget is the reference figure, reported beside each time. Drawing a phone's map
// with 500 pins is measured against cairo painting the same pins directly (goal: within 2x).
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoMapMarker.h"
#include "Classes/map/VQAMapMarkerClusteringAlgorithm.h"
#include "Classes/mapscreens/VQUMapLiveMarkers.h"
#include "ViewDrawBench.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDrawing.h"
#include "platform/ui/MapAnnotationView.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <map>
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

// A map of the given size showing the markers through the live markers, laid out.
struct ShownMarkers {
    std::shared_ptr<BenchMapHost> host = std::make_shared<BenchMapHost>();
    std::shared_ptr<platform::MapView> map;
    std::shared_ptr<VQUMapLiveMarkers> live;
    std::shared_ptr<PeravoItemList> list;
    ShownMarkers(platform::Size size, int count, double spread) {
        map = std::make_shared<platform::MapView>(platform::Rect{{0, 0}, size});
        map->setRegion(host->region(), false);
        live = std::make_shared<VQUMapLiveMarkers>(map, host);
        map->setDelegate(live);
        auto markers = markersAround(count, 46, 2, spread);
        list = PeravoItemList::initWithArray(PeravoItemList::Items(markers.begin(), markers.end()));
        live->updateMapWithNewMapMarkers(list);
        map->layoutIfNeeded();
    }
};

void BM_MapPanStepOverTwoThousandMarkers(benchmark::State& state) {
    platform::TestEnvironment env;
    ShownMarkers shown({375, 667}, 2000, 4);
    double step = 12;
    for (auto _ : state) {
        // A finger's move in one frame; the load it schedules is moved on by the next step.
        shown.map->panBy(step, 0);
        shown.live->updateMapWithNewMapMarkers(shown.list);
        shown.map->layoutIfNeeded();
        step = -step;
    }
    state.counters["frame_budget_ms"] = kFrameMilliseconds;
}
BENCHMARK(BM_MapPanStepOverTwoThousandMarkers)->Unit(benchmark::kMillisecond);

constexpr double kDrawScale = 2;

void BM_MapDrawFiveHundredPinsThroughViews(benchmark::State& state) {
    platform::TestEnvironment env;
    ShownMarkers shown({375, 667}, 500, 1.8);
    viewdrawbench::drawEveryIteration(state, *shown.map, 375, 667, kDrawScale);
}
BENCHMARK(BM_MapDrawFiveHundredPinsThroughViews)->Unit(benchmark::kMillisecond);

// The map's field colour and the same pin images at the same frames, each image turned into a
// cairo surface once.
void BM_MapDrawFiveHundredPinsCairo(benchmark::State& state) {
    platform::TestEnvironment env;
    ShownMarkers shown({375, 667}, 500, 1.8);
    struct Pin {
        cairo_surface_t* surface;
        platform::Rect frame;
        int width, height;
    };
    std::map<const platform::Image*, cairo_surface_t*> surfaces;
    std::vector<Pin> pins;
    for (const auto& view : shown.map->subviews()) {
        auto pin = std::dynamic_pointer_cast<platform::MapAnnotationView>(view);
        if (!pin || !pin->image() || pin->isHidden()) continue;
        auto& surface = surfaces[pin->image().get()];
        if (!surface) surface = platform::createImageSurface(*pin->image());
        pins.push_back({surface, pin->frame(), pin->image()->pixelWidth(), pin->image()->pixelHeight()});
    }
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(375 * kDrawScale), int(667 * kDrawScale));
    for (auto _ : state) {
        cairo_t* cr = cairo_create(target);
        cairo_scale(cr, kDrawScale, kDrawScale);
        cairo_set_source_rgb(cr, 0.87, 0.91, 0.86);
        cairo_paint(cr);
        for (const Pin& pin : pins) {
            cairo_save(cr);
            cairo_translate(cr, pin.frame.x(), pin.frame.y());
            cairo_scale(cr, pin.frame.width() / pin.width, pin.frame.height() / pin.height);
            cairo_set_source_surface(cr, pin.surface, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
    }
    cairo_surface_destroy(target);
    for (auto& [image, surface] : surfaces) cairo_surface_destroy(surface);
    state.counters["pins"] = static_cast<double>(pins.size());
    viewdrawbench::perScreen(state);
}
BENCHMARK(BM_MapDrawFiveHundredPinsCairo)->Unit(benchmark::kMillisecond);

} // namespace mapmarkersbench
