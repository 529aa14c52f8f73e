/*
 * Drives MapView through its own calls and through a Window's touches, wheel and taps, then checks
 * the outline reader MapLand. A delegate supplies the pin views, the map places them from its
 * region, and the tests read positions back with the map's own conversions between coordinates and
 * points. Expected values are therefore mostly relations, such as a longitude that falls or a
 * margin that is kept, not fixed pixels. The MapLand tests feed small texts through a temporary
 * file and then probe the bundled outlines with known places.
 */
#include "platform/ui/MapView.h"
#include "platform/ui/MapAnnotationView.h"
#include "platform/ui/MapLand.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace platform;

namespace {

// Marks its views with the identifier "pin", which is how the tests tell a view made by the
// delegate from the one the map makes by itself.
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
    // With no delegate the map still supplies a view, one without a reuse identifier. Asking now
    // also means a view exists before the delegate arrives, so the check after setDelegate shows
    // that the earlier view is replaced.
    EXPECT_FALSE(map->viewForAnnotation(pin)->reuseIdentifier());
    auto maker = std::make_shared<PinMaker>();
    map->setDelegate(maker);
    EXPECT_EQ(map->viewForAnnotation(pin)->reuseIdentifier(), "pin");

    map->setScrollEnabled(false);
    map->setZoomEnabled(false);
    // The reference is the region the map reports, so the comparison holds even if the map fitted
    // the requested region to its 320 by 160 frame.
    const auto before = map->region();
    map->panBy(50, 0);
    map->zoomBy(2);
    EXPECT_EQ(map->region(), before);
}

TEST(MapViewTest, TheWindowsTouchesAndWheelDragZoomAndTapTheMap) {
    TestEnvironment env;
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    window->makeKeyAndVisible();
    auto map = std::make_shared<MapView>(Rect{0, 40, 320, 400});
    window->addSubview(map);
    auto maker = std::make_shared<PinMaker>();
    map->setDelegate(maker);
    map->setRegion({{48.2, 16.4}, {2, 2}}, false);
    auto pin = std::make_shared<PlainPin>();
    map->addAnnotation(pin);
    window->layoutIfNeeded();

    // A drag to the right and down brings land from the west and north into view.
    const auto before = map->centerCoordinate();
    // Touch points are in window coordinates. The finger travels 80 points right and 60 down in
    // two moves, and the land follows it, so the centre goes west (smaller longitude) and north
    // (larger latitude).
    window->touchDown({100, 200});
    window->touchMove({140, 230});
    window->touchMove({180, 260});
    window->touchUp({180, 260});
    EXPECT_LT(map->centerCoordinate().longitude, before.longitude);
    EXPECT_GT(map->centerCoordinate().latitude, before.latitude);
    EXPECT_TRUE(map->selectedAnnotations().empty()) << "a drag is no tap";

    const double span = map->region().span.longitudeDelta;
    // The map covers y 40 to 440 of the window, so (160, 240) is its centre. A negative y delta
    // zooms in. The next call goes two notches the other way, one to undo this and one more, which
    // is why the span must end above the starting value and not merely return to it.
    EXPECT_TRUE(Window::scrollOnScreen({160, 240}, {0, -Window::kWheelNotch}));
    EXPECT_LT(map->region().span.longitudeDelta, span) << "a notch away from the user zooms in";
    EXPECT_TRUE(Window::scrollOnScreen({160, 240}, {0, 2 * Window::kWheelNotch}));
    EXPECT_GT(map->region().span.longitudeDelta, span);

    // A click on the pin, where it is drawn now, selects it; one on bare land lets it go.
    window->layoutIfNeeded();
    auto pinView = map->viewForAnnotation(pin);
    ASSERT_TRUE(pinView && !pinView->isHidden());
    // The size gives the tap something to hit: 15 points to each side of the centre.
    pinView->setBounds({0, 0, 30, 30}); // a pin's image
    // The pin's centre is in the map's coordinates while tap() takes the window's, which differ by
    // the map's 40 point offset.
    const Point at = map->convertPointToView(pinView->center(), window.get());
    // The tap is answered by the map and not by the pin's view, so selection is the map's work.
    EXPECT_EQ(window->tap(at), map);
    EXPECT_EQ(map->selectedAnnotations().size(), 1u);
    // Steps 120 points towards the side with more room. A pin at x 200 gives 80 and one at x 100
    // gives 220, both on the map and well clear of the pin's 15 point half-width.
    window->tap({at.x < 160 ? at.x + 120 : at.x - 120, at.y});
    EXPECT_TRUE(map->selectedAnnotations().empty());
}

TEST(MapViewTest, AVisibleRectangleFillsTheViewLessItsPadding) {
    TestEnvironment env;
    // Centre (20, 60) with spans 40 and 100 covers latitudes 0 to 40 and longitudes 10 to 110.
    const MapRect rect = mapRectForCoordinateRegion({{20, 60}, {40, 100}});
    struct Case {
        Size view;
        EdgeInsets padding;
    };
    // The cases vary which axis limits the zoom. Padding may differ from side to side, so the
    // rectangle is centred in the remaining area and not in the view: {10, 60, 30, 20} leaves 295
    // by 627 of 375 by 667. The 120 wide view keeps only 40 points of width.
    for (const Case& c : {Case{{375, 667}, {}}, Case{{375, 667}, {40, 40, 40, 40}}, Case{{375, 667}, {10, 60, 30, 20}},
                          Case{{600, 200}, {20, 50, 20, 50}}, Case{{120, 667}, {40, 40, 40, 40}}}) {
        MapView map(Rect{{0, 0}, c.view});
        map.setVisibleMapRect(rect, c.padding, false);
        const Point nw = map.convertCoordinateToPoint(coordinateForMapPoint(rect.origin));
        const Point se = map.convertCoordinateToPoint(coordinateForMapPoint({rect.maxX(), rect.maxY()}));
        // Each value is the gap between the rectangle's edge and the padding on that side; a
        // negative one would mean the rectangle runs into the padding.
        const double left = nw.x - c.padding.left, right = c.view.width - c.padding.right - se.x;
        const double top = nw.y - c.padding.top, bottom = c.view.height - c.padding.bottom - se.y;
        SCOPED_TRACE(testing::Message() << c.view.width << "x" << c.view.height << " padding " << c.padding.left);
        // Inside the padding, centred in what is left, touching it on one axis.
        EXPECT_GE(std::min({left, right, top, bottom}), -1e-6);
        EXPECT_NEAR(left, right, 1e-6);
        EXPECT_NEAR(top, bottom, 1e-6);
        // Equal gaps alone would also hold for a map zoomed out too far. A zero gap on one axis
        // shows that the rectangle is as large as it can be.
        EXPECT_NEAR(std::min(left, top), 0, 1e-6);
    }
}

TEST(MapViewTest, SelectingMovesAPinAndItsCalloutWhollyIntoView) {
    TestEnvironment env;
    struct CalloutPin : PinMaker {
        std::shared_ptr<MapAnnotationView> viewForAnnotation(MapView& map, const std::shared_ptr<MapAnnotation>& a) override {
            auto view = PinMaker::viewForAnnotation(map, a);
            view->setBounds({0, 0, 20, 30});
            view->setCanShowCallout(true);
            return view;
        }
    };
    struct At : MapAnnotation {
        explicit At(LocationCoordinate2D c) : where(c) {}
        LocationCoordinate2D coordinate() const override { return where; }
        LocationCoordinate2D where;
    };
    auto map = std::make_shared<MapView>(Rect{0, 0, 320, 480});
    auto maker = std::make_shared<CalloutPin>();
    map->setDelegate(maker);
    map->setRegion({{0, 0}, {20, 20}}, false);
    // Near each edge, and one in the middle, which leaves the map where it is.
    for (Point point : {Point{2, 240}, Point{318, 240}, Point{160, 5}, Point{160, 478}, Point{160, 240}}) {
        // Turns the wanted place in the view into a coordinate under the current region, so the
        // pin starts exactly at that point.
        auto pin = std::make_shared<At>(map->convertPointToCoordinate(point));
        map->addAnnotation(pin);
        const CoordinateRegion before = map->region();
        // Not animated, so the region and the frames read below are already final.
        map->selectAnnotation(pin, false);
        const auto& view = map->viewForAnnotation(pin);
        ASSERT_TRUE(view->calloutView());
        // The pin's frame is in the map's coordinates, but the callout's bounds are in its own, so
        // they are converted before the two are joined.
        const Rect shown =
            view->frame().unionWith(view->calloutView()->convertRectToView(view->calloutView()->bounds(), map.get()));
        SCOPED_TRACE(testing::Message() << "pin at " << point.x << "," << point.y);
        // The joined rectangle must keep 8 points from every edge; the 1e-6 forgives rounding.
        // Checking two opposite corners covers all four sides.
        EXPECT_TRUE(map->bounds().insetBy(8 - 1e-6, 8 - 1e-6).contains(shown.origin) &&
                    map->bounds().insetBy(8 - 1e-6, 8 - 1e-6).contains({shown.maxX(), shown.maxY()}));
        if (point.x == 160 && point.y == 240) {
            EXPECT_EQ(map->region(), before);
        }
        map->removeAnnotation(pin);
        // Selecting may have moved the map, so the region is put back before the next point is
        // converted.
        map->setRegion({{0, 0}, {20, 20}}, false);
    }
}

TEST(MapLandTest, OutlinesAreTheBlankSeparatedRunsOfAtLeastThreePoints) {
    TestEnvironment env;
    // The process id keeps test runs that go on at the same time from writing to one file.
    const auto file = std::filesystem::temp_directory_path() / ("land-" + std::to_string(::getpid()) + ".dat");
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::size_t> sizes; // points per outline
    };
    // A skipped line does not end a run: in the fourth case 0 0, 1 0 and 1 1 still form one
    // outline of three around the bad lines. The last run needs no blank line after it, since the
    // end of the file closes it.
    const Case cases[] = {
        {"two outlines", "0 0\n10 0\n10 10\n\n20 20\n30 20\n30 30\n40 40\n", {3, 4}},
        {"blank lines with spaces, CRLF", "0 0\r\n1 0\r\n1 1\r\n  \r\n\n\n5 5\n6 5\n6 6\n", {3, 3}},
        {"a short run is dropped", "0 0\n1 1\n\n0 0\n1 0\n1 1\n", {3}},
        {"lines that are no point, or out of range, are skipped", "# note\n0 0\nx y\n1 0\n500 0\n1 1\n", {3}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        // The temporary stream is closed at the end of this statement, so read() finds the whole
        // text. Binary mode keeps the line ends as written, which the CRLF case needs.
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
    // A file that does not exist reads as no outlines, just like an empty one.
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
                // Counts the edges crossed by a ray going east from the point. An edge counts only
                // if its ends lie on different sides of the latitude, which also rules out level
                // edges and so a division by zero.
                if ((a.latitude > p.latitude) != (b.latitude > p.latitude) &&
                    p.longitude <
                        a.longitude + (p.latitude - a.latitude) * (b.longitude - a.longitude) / (b.latitude - a.latitude))
                    ++crossings;
            }
        // The crossings of all outlines are added up, so a point inside two nested outlines would
        // count as outside.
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
