/*
 * Checks how map art is fetched, scaled to a rectangle and drawn into a placeholder image. Asking
 * a coordinator for its fetched image returns the art or starts a fetch, and a later pass makes
 * the composite; the delegate is told of both. Tests therefore drain the environment before they
 * read the delegate's counts.
 */
#include "Classes/Model/VQDMapHooks.h"
#include "Classes/map/VQDMapAnnotationAppearanceCoordinator.h"
#include "Classes/net/VQDImageCache.h"
#include "Classes/net/VQDImageCacheRequest.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Image.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

namespace {

class CountingCoordinatorDelegate : public VQDMapAnnotationAppearanceCoordinatorDelegate {
public:
    void annotationAppearanceCoordinatorDidGenerateCompositeImage(VQDMapAnnotationAppearanceCoordinator&) override {
        ++composites;
    }
    // As the map does: each ended fetch asks for the art again.
    void annotationAppearanceCoordinatorDidFetchImage(VQDMapAnnotationAppearanceCoordinator& coordinator) override {
        // If a failed fetch were started again by this question, fetches and callbacks would
        // follow each other without end.
        ++fetches;
        (void)coordinator.fetchedImage();
    }
    int composites = 0, fetches = 0;
};

class MapAnnotationAppearanceCoordinatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A lambda cannot capture a member by its bare name, so the pointer is copied into a
        // capture of its own, and the hook shares ownership of the cache.
        VQDMapHooks::install({[cache = cache] { return cache; }});
        // The art is in the cache's memory, at the size a 40-point rectangle asks for.
        auto seeded = *VQDImageCacheRequest::requestWithURLString(cache, url, 80);
        seeded->setImage(platform::Image::filled({200, 200}, 1, 10, 200, 10));
    }
    // The hooks outlast a single test, so they are reset for the next one.
    void TearDown() override { VQDMapHooks::resetForTesting(); }

    // Declared before the cache, so it is destroyed after it.
    platform::TestEnvironment env;
    std::shared_ptr<VQDImageCache> cache = std::make_shared<VQDImageCache>();
    const std::string url = "http://art.example/cluster.png";
};

TEST_F(MapAnnotationAppearanceCoordinatorTest, ArtInMemoryIsReadAtOnceAndCompositedIntoThePlaceholder) {
    auto frame = platform::Image::filled({64, 64}, 2, 0, 0, 0);
    auto coordinator = std::make_shared<VQDMapAnnotationAppearanceCoordinator>(frame, url, platform::Rect{12, 12, 40, 40});
    auto delegate = std::make_shared<CountingCoordinatorDelegate>();
    coordinator->setDelegate(delegate);
    auto art = coordinator->fetchedImage();
    ASSERT_TRUE(art);
    // The seeded art is 200 wide and has to fit the 40-point rectangle.
    EXPECT_LE(art->size().width, 40); // scaled down to the rectangle
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(delegate->composites, 1);
    // Nothing is forced: the composite made during the drain is what is asked for.
    auto composite = coordinator->compositeImageForceRegenerate(false);
    ASSERT_TRUE(composite);
    // The result has the placeholder's size, 64 by 64, not the art's.
    EXPECT_EQ(composite->size(), frame->size());
}

TEST_F(MapAnnotationAppearanceCoordinatorTest, WithoutPlaceholderTheArtIsTheCompositeAndWithoutURLNothingIsFetched) {
    auto bare = std::make_shared<VQDMapAnnotationAppearanceCoordinator>(nullptr, url, platform::Rect{0, 0, 40, 40});
    auto delegate = std::make_shared<CountingCoordinatorDelegate>();
    bare->setDelegate(delegate);
    ASSERT_TRUE(bare->fetchedImage());
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(delegate->composites, 1); // the background pass ran and told, with no composite
    EXPECT_EQ(bare->compositeImageForceRegenerate(false), bare->fetchedImage());

    auto none = std::make_shared<VQDMapAnnotationAppearanceCoordinator>(nullptr, std::nullopt, platform::Rect{0, 0, 40, 40});
    EXPECT_FALSE(none->fetchedImage());
    // Forcing makes no difference when there is neither a placeholder nor art.
    EXPECT_FALSE(none->compositeImageForceRegenerate(true));
}

TEST_F(MapAnnotationAppearanceCoordinatorTest, ArtThatCannotBeFetchedIsAskedForOnce) {
    // Art the server no longer has (a search's art kept from another run).
    VQDNetworkCenter::sharedVQDNetworkCenter().startNetwork();
    testsupport::LoopbackServer server;
    server.respond("/art.png", 404);
    auto coordinator =
        std::make_shared<VQDMapAnnotationAppearanceCoordinator>(nullptr, server.url("/art.png"), platform::Rect{0, 0, 40, 40});
    auto delegate = std::make_shared<CountingCoordinatorDelegate>();
    coordinator->setDelegate(delegate);
    EXPECT_FALSE(coordinator->fetchedImage());
    EXPECT_FALSE(coordinator->fetchedImage()); // on its way: not asked twice
    ASSERT_TRUE(env.runUntil([&] { return delegate->fetches > 0; }));
    // After the first fetch has ended, the drain gives a second one the chance to show itself
    // before the count is checked.
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(delegate->fetches, 1);
    EXPECT_FALSE(coordinator->fetchedImage());
}

} // namespace
