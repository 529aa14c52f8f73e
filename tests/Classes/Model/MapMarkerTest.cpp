/*
 * Checks map markers from attribute text to archive: how fields are read, which image a marker
 * shows, how its art is composited and what survives storage. The art path is asynchronous: a
 * marker first hands out a placeholder, queued work builds the composite, and the delegate hears
 * of it once the test drains the environment. The cache hook and the simulated device idiom
 * outlive a single marker, so the tests that change them reset them at the end.
 */
#include "Classes/Model/CLLocation+VQF.h"
#include "Classes/Model/PeravoMapMarker.h"
#include "Classes/Model/VQDMapHooks.h"
#include "Classes/map/SimpleMapAnnotation.h"
#include "Classes/net/VQDImageCache.h"
#include "Classes/net/VQDImageCacheRequest.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Device.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class MapMarkerTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so queued work is drained in the environment
    // of the test that started it.
    platform::TestEnvironment env;
};

class CountingMarkerDelegate : public PeravoMapMarkerDelegate {
public:
    void peravoMapMarkerUpdatedAnnotationImage(PeravoMapMarker&) override { ++calls; }
    // Runs on across markers when one delegate serves several, so an unwanted later notification
    // shows up as a higher total.
    int calls = 0;
};

TEST_F(MapMarkerTest, AttributesAreTrimmedAndExactReadsAsABoolean) {
    auto blank = PeravoMapMarker::initWithAttributes({{"marker_id", " m1 "}, {"title", "  \n "}, {"track_id", " 7 "}});
    EXPECT_EQ(blank->markerId(), "m1");
    EXPECT_FALSE(blank->title());
    EXPECT_EQ(blank->trackId(), " 7 "); // the track id is taken as it is
    EXPECT_EQ(blank->itemId(), "m1");   // as an item the marker is its marker id
    EXPECT_EQ(blank->itemType(), 17u);
    EXPECT_EQ(blank->coordinate(), (platform::LocationCoordinate2D{0, 0}));

    struct Case {
        std::optional<std::string> text;
        bool exact;
    };
    // Text counts as true when it starts with a yes-like letter or a nonzero number. " +007"
    // passes because the blank, the sign and the leading zeros are skipped before the 7 is
    // reached.
    for (const auto& c : std::vector<Case>{
             {"1", true}, {"true", true}, {"YES", true}, {" +007", true}, {"0", false}, {"no", false}, {std::nullopt, false}}) {
        platform::Dictionary attributes{{"lat", "1.5"}, {"lon", "x"}};
        // For nullopt the key is left out altogether, which tests a missing attribute rather than
        // an empty one.
        if (c.text) attributes["exact"] = *c.text;
        auto marker = PeravoMapMarker::initWithAttributes(attributes);
        EXPECT_EQ(marker->isExact(), c.exact) << c.text.value_or("(absent)");
        // The longitude text "x" is no number and reads as 0, without spoiling the latitude beside
        // it.
        EXPECT_EQ(marker->coordinate(), (platform::LocationCoordinate2D{1.5, 0}));
    }
}

TEST_F(MapMarkerTest, WithoutArtThePinFollowsShowExactUnderOneReuseIdentifier) {
    auto marker = PeravoMapMarker::initWithAttributes({{"marker_id", "m"}});
    ASSERT_TRUE(marker->annotationImage());
    EXPECT_EQ(marker->annotationImage()->name(), "vq-map-dot");
    EXPECT_EQ(marker->annotationReuseIdentifier(), "vq-map-dot");
    // With no art URL the image is chosen anew from the flag, and the reuse identifier has to
    // change with it; otherwise a recycled view could keep showing the dot for a marker that now
    // wants the pin.
    marker->setShowExact(true);
    EXPECT_EQ(marker->annotationImage()->name(), "vq-map-pin");
    EXPECT_EQ(marker->annotationImageNoBorder()->name(), "vq-map-pin");
    EXPECT_EQ(marker->annotationReuseIdentifier(), "vq-map-pin");
    EXPECT_FALSE(marker->compositedImage());
}

TEST_F(MapMarkerTest, ArtInTheCacheIsCompositedOffMainAndTheDelegateToldOnce) {
    auto cache = std::make_shared<VQDImageCache>();
    // The lambda holds a shared pointer, so the installed hook keeps this cache alive until the
    // reset at the end of the test.
    VQDMapHooks::install({[cache] { return cache; }});
    const std::string url = "http://art.example/cover.jpg";
    // The image is put in place before the marker exists, so the marker's own lookup can be
    // answered from the cache without a download.
    auto seeded = *VQDImageCacheRequest::requestWithURLString(cache, url, 82);
    seeded->setImage(platform::Image::filled({100, 100}, 1, 200, 10, 10));

    auto marker = PeravoMapMarker::initWithMarkerID("m", "t", "Song", "Artist", {1, 2}, "http://x", url, std::nullopt, true);
    auto delegate = std::make_shared<CountingMarkerDelegate>();
    marker->setDelegate(delegate);
    EXPECT_EQ(marker->annotationReuseIdentifier(), url);
    auto first = marker->annotationImage();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "ios7_map-art-border"); // the placeholder until the composite
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(delegate->calls, 1);
    auto composite = marker->annotationImage();
    ASSERT_TRUE(composite);
    // A different image of the same size: the swap from placeholder to composite must not change
    // the annotation's extent on the map.
    EXPECT_NE(composite, first);
    EXPECT_EQ(composite->size(), first->size());
    // The art fills the bordered window: its centre is the art's red, the frame's corner is not.
    const auto& px = composite->rgba();
    const int w = composite->pixelWidth();
    // Offset of the middle pixel in row order, at four bytes a pixel. For a 64 by 64 image that is
    // (32 * 64 + 32) * 4 = 8320; the next byte is the green channel.
    const int centre = (composite->pixelHeight() / 2 * w + w / 2) * 4;
    EXPECT_EQ(px[centre], 200);
    EXPECT_EQ(px[centre + 1], 10);
    EXPECT_TRUE(marker->compositedImageNoBorder());
    EXPECT_NE(marker->compositedImageNoBorder(), composite);

    // Art that is not on the web is never read, even when an image sits under its name.
    const std::string local = "file:///etc/cover.png";
    (*VQDImageCacheRequest::requestWithURLString(cache, local, 82))->setImage(platform::Image::filled({10, 10}, 1, 1, 2, 3));
    auto localArt = PeravoMapMarker::initWithMarkerID("n", "t", "Song", "Artist", {1, 2}, "http://x", local, std::nullopt, false);
    // Reusing the first marker's delegate means its total must stay at 1, which proves that this
    // marker sent nothing.
    localArt->setDelegate(delegate);
    EXPECT_EQ(localArt->annotationImage()->name(), "ios7_map-art-border");
    ASSERT_TRUE(env.drain());
    EXPECT_FALSE(localArt->compositedImage());
    EXPECT_EQ(delegate->calls, 1);
    VQDMapHooks::resetForTesting();
}

TEST_F(MapMarkerTest, ArchiveKeepsLatitudeAndLongitudeApart) {
    // The two coordinates differ in size and sign, so swapped archive keys would be noticed. Both
    // are exact in binary, which allows a comparison without tolerance.
    auto marker = PeravoMapMarker::initWithMarkerID("m", "t", "Song", "Artist", {40.25, -3.5}, "varnello://?t=t", "http://a",
                                                    "http://p", true);
    // Set before archiving so that the last check means something: the flag is display state and
    // comes back false, while isExact is stored.
    marker->setShowExact(true);
    const platform::Data data = platform::KeyedArchiver::archivedData(marker);
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(data, {"PeravoMapMarker"});
    ASSERT_TRUE(decoded);
    auto restored = std::dynamic_pointer_cast<PeravoMapMarker>(*decoded);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->coordinate(), (platform::LocationCoordinate2D{40.25, -3.5}));
    EXPECT_EQ(restored->markerId(), "m");
    EXPECT_EQ(restored->trackId(), "t");
    EXPECT_EQ(restored->audioPreviewUrlStr(), "http://p");
    EXPECT_TRUE(restored->isExact());
    EXPECT_FALSE(restored->showExact());
}

TEST_F(MapMarkerTest, ArtRectangleFollowsTheDevice) {
    platform::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::Pad);
    // The Pad rectangle is the Phone one doubled: 12 becomes 24 and 40 becomes 80.
    EXPECT_EQ(PeravoMapMarker::insetImageRectWithBorder(true), (platform::Rect{24, 24, 80, 80}));
    platform::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::Phone);
    EXPECT_EQ(PeravoMapMarker::insetImageRectWithBorder(true), (platform::Rect{12, 12, 40, 40}));
    // Without a border the art is larger but keeps its centre: 10 + 44 / 2 and 12 + 40 / 2 are
    // both 32.
    EXPECT_EQ(PeravoMapMarker::insetImageRectWithBorder(false), (platform::Rect{10, 10, 44, 44}));
    platform::Device::resetForTesting();
}

TEST_F(MapMarkerTest, ValidLocationIsAnyButExactlyZeroZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(isValidLocation({0, 0}));
    EXPECT_TRUE(isValidLocation({0, 0.0001}));
    EXPECT_TRUE(isValidLocation({-33.9, 0}));
    // NaN compares unequal to zero, so this pair is not exactly zero zero and counts as valid.
    EXPECT_TRUE(isValidLocation({nan, 0}));
    SimpleMapAnnotation annotation({1, 2});
    EXPECT_EQ(annotation.coordinate(), (platform::LocationCoordinate2D{1, 2}));
    EXPECT_FALSE(annotation.title());
}

} // namespace
