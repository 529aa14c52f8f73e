#include "platform/ui/MapView.h"
#include "platform/ui/MapAnnotationView.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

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
