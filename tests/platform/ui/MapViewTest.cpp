#include "platform/ui/MapView.h"
#include "platform/ui/MapAnnotationView.h"
#include "platform/ui/MapLand.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace platform;

namespace {

struct PinMaker : MapViewDelegate {
    std::shared_ptr<MapAnnotationView> viewForAnnotation(MapView&, const std::shared_ptr<MapAnnotation>& annotation) override {
        return std::make_shared<MapAnnotationView>(annotation, std::string("pin"));
    }
};

struct PlainPin : MapAnnotation {
    LocationCoordinate2D coordinate() const override { return {48.2, 16.4}; }
};

} // namespace

TEST(MapViewTest, AFixedMapIgnoresGesturesAndALateDelegateMakesThePins) {
    TestEnvironment env;
    auto map = std::make_shared<MapView>(Rect{0, 0, 320, 160});
    map->setRegion({{48.2, 16.4}, {0.03, 0.03}}, false);
    auto pin = std::make_shared<PlainPin>();
    map->addAnnotation(pin);
    EXPECT_FALSE(map->viewForAnnotation(pin)->reuseIdentifier());
    auto maker = std::make_shared<PinMaker>();
    map->setDelegate(maker);
    EXPECT_EQ(map->viewForAnnotation(pin)->reuseIdentifier(), "pin");

    map->setScrollEnabled(false);
    map->setZoomEnabled(false);
    const auto before = map->region();
    map->panBy(50, 0);
    map->zoomBy(2);
    EXPECT_EQ(map->region(), before);
}

TEST(MapLandTest, OutlinesAreTheBlankSeparatedRunsOfAtLeastThreePoints) {
    TestEnvironment env;
    const auto file = std::filesystem::temp_directory_path() / ("land-" + std::to_string(::getpid()) + ".dat");
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::size_t> sizes; // points per outline
    };
    const Case cases[] = {
        {"two outlines", "0 0\n10 0\n10 10\n\n20 20\n30 20\n30 30\n40 40\n", {3, 4}},
        {"blank lines with spaces, CRLF", "0 0\r\n1 0\r\n1 1\r\n  \r\n\n\n5 5\n6 5\n6 6\n", {3, 3}},
        {"a short run is dropped", "0 0\n1 1\n\n0 0\n1 0\n1 1\n", {3}},
        {"lines that are no point, or out of range, are skipped", "# note\n0 0\nx y\n1 0\n500 0\n1 1\n", {3}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        std::ofstream(file, std::ios::binary) << c.text;
        const auto land = MapLand::read(file);
        std::vector<std::size_t> sizes;
        for (const auto& outline : land.outlines()) sizes.push_back(outline.size());
        EXPECT_EQ(sizes, c.sizes) << c.name;
    }
    // Longitude comes first in the file, latitude second.
    std::ofstream(file, std::ios::binary) << "-3.7 40.4\n0 0\n1 1\n";
    EXPECT_EQ(MapLand::read(file).outlines().at(0).at(0), (LocationCoordinate2D{40.4, -3.7}));
    std::filesystem::remove(file);
    EXPECT_TRUE(MapLand::read(file).outlines().empty());
}

TEST(MapLandTest, TheBundledWorldHasItsContinents) {
    TestEnvironment env;
    // A point inside each of a few land masses lies inside some outline (even-odd crossings).
    auto inside = [](const MapLand& land, LocationCoordinate2D p) {
        int crossings = 0;
        for (const auto& outline : land.outlines())
            for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
                const auto &a = outline[i], &b = outline[j];
                if ((a.latitude > p.latitude) != (b.latitude > p.latitude) &&
                    p.longitude <
                        a.longitude + (p.latitude - a.latitude) * (b.longitude - a.longitude) / (b.latitude - a.latitude))
                    ++crossings;
            }
        return crossings % 2 == 1;
    };
    const auto land = MapLand::bundled();
    ASSERT_GT(land->outlines().size(), 50u);
    EXPECT_TRUE(inside(*land, {40.4, -3.7})); // Madrid
    EXPECT_TRUE(inside(*land, {-15, -55}));   // Brazil
    EXPECT_TRUE(inside(*land, {0, 25}));      // the Congo
    EXPECT_TRUE(inside(*land, {-25, 135}));   // Australia
    EXPECT_FALSE(inside(*land, {0, -30}));    // the Atlantic
    EXPECT_FALSE(inside(*land, {-30, 80}));   // the Indian Ocean
}
