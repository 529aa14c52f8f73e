/*
 * Checks how an image is reduced to a few dominant colours, from single clusters up to the ranked
 * list handed to the caller. Clustering runs asynchronously when there is an image, so the tests
 * pump the environment's run loop until a flag set by the completion turns true. Cluster results
 * are read only after that. Ranking and the cluster's own arithmetic are plain calls and are
 * tested without a run loop.
 */
#include "Classes/ui/VQAImageColorClusteringAlgorithm.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace platform;

namespace {

// Vertical stripes of the given colours, equally wide.
std::shared_ptr<const Image> stripes(const std::vector<std::array<std::uint8_t, 3>>& colors, int width = 60, int height = 30) {
    std::vector<std::uint8_t> rgba(std::size_t(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer division maps the column to a colour: with 9 colours over 60 columns, x = 6
            // gives 54 / 60 = 0 and x = 7 gives 63 / 60 = 1. Stripes can therefore differ by one
            // column when the width doesn't divide evenly. The list must hold at least one colour.
            const auto& c = colors[std::size_t(x * int(colors.size()) / width)];
            std::uint8_t* p = &rgba[std::size_t((y * width + x) * 4)];
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
    return std::make_shared<const Image>(width, height, 1.0, std::move(rgba));
}

// Turns the callback form into a plain return value by running the loop until the answer has come.
// The image may be null, since that case is answered through the callback too.
std::vector<ColorPtr> dominantColors(TestEnvironment& environment, std::shared_ptr<const Image> image, long n) {
    std::vector<ColorPtr> result;
    std::atomic<bool> done{false};
    VQAImageColorClusteringAlgorithm::dominantColorsForImage(std::move(image), n, [&](std::vector<ColorPtr> colors) {
        EXPECT_TRUE(RunLoop::isMainThread());
        // The result is stored before the flag is raised, so a loop that sees the flag also finds
        // the colours in place.
        result = std::move(colors);
        done = true;
    });
    EXPECT_TRUE(environment.runUntil([&] { return done.load(); }));
    return result;
}

} // namespace

TEST(VQAImageColorClusteringTest, SingleColourImageGivesOneColourEvenWhenThreeAreAsked) {
    TestEnvironment environment;
    // Three are asked for, but with one colour in the image there is only one to report; the list
    // is not padded with repeats.
    std::vector<ColorPtr> colors = dominantColors(environment, Image::filled({40, 40}, 1, 200, 40, 40), 3);
    ASSERT_EQ(colors.size(), 1u);
    Color::RGBA c = colors[0]->rgba();
    // A centroid is a mean of many added fractions, so the channels are compared with a small
    // tolerance.
    EXPECT_NEAR(c.red, 200 / 255.0, 1e-6);
    EXPECT_NEAR(c.green, 40 / 255.0, 1e-6);
    EXPECT_EQ(c.alpha, 1.0);
}

TEST(VQAImageColorClusteringTest, ManyColoursGiveAtMostTheAskedNumberBrightestFirstAndNeverMoreThanSeven) {
    TestEnvironment environment;
    auto image = stripes({{255, 255, 255},
                          {0, 0, 0},
                          {255, 0, 0},
                          {0, 255, 0},
                          {0, 0, 255},
                          {128, 128, 0},
                          {0, 128, 128},
                          {60, 60, 60},
                          {200, 100, 50}});
    for (long n : {2L, 3L, 12L}) {
        std::vector<ColorPtr> colors = dominantColors(environment, image, n);
        // Seeds are not fixed here, so only bounds are checked. Asking for 12 is capped at 7, and
        // asking for 2 or more must give at least 2 from an image this varied.
        EXPECT_LE(long(colors.size()), std::min(n, 7L)) << n;
        EXPECT_GE(colors.size(), std::size_t(std::min(n, 2L))) << n;
        // Neighbours may be equally bright; only a rise in brightness along the list is an error.
        for (std::size_t i = 1; i < colors.size(); ++i) EXPECT_GE(colors[i - 1]->brightness(), colors[i]->brightness());
    }
}

TEST(VQAImageColorClusteringTest, TransparentImageReadsAsBlackAndMissingImageAnswersEmpty) {
    TestEnvironment environment;
    // The pixels are white with alpha 0, yet red comes out as 0: the colour under full
    // transparency does not count.
    std::vector<ColorPtr> colors = dominantColors(environment, Image::filled({20, 20}, 1, 255, 255, 255, 0), 3);
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_EQ(colors[0]->rgba().red, 0);
    EXPECT_TRUE(dominantColors(environment, nullptr, 3).empty());
}

TEST(VQAImageColorClusteringTest, AlgorithmRunsOnceOnItsQueueAndReportsItsClustersOnlyWhenFinished) {
    TestEnvironment environment;
    // Zero clusters can't be formed, so creation itself gives null.
    EXPECT_EQ(VQAImageColorClusteringAlgorithm::create(Image::filled({4, 4}, 1, 0, 0, 0), 0), nullptr);

    // Without an image it finishes at once, on this thread.
    auto empty = VQAImageColorClusteringAlgorithm::create(nullptr, 3);
    bool called = false;
    empty->clusterWithCompletion([&] { called = true; }, nullptr);
    // Read straight after the call with no run loop turned, which is why a plain bool will do here
    // while the later waits use an atomic.
    EXPECT_TRUE(called);
    EXPECT_TRUE(empty->colorClusters().empty());

    auto algorithm = VQAImageColorClusteringAlgorithm::create(stripes({{255, 0, 0}, {0, 0, 255}}), 2);
    // Seeds from the first pixel of each strip of the buffer.
    algorithm->setRandomSource([](std::size_t) { return std::size_t(0); });
    // Before clustering has begun there are no clusters to read, not even the seeds.
    EXPECT_TRUE(algorithm->colorClusters().empty());
    std::atomic<bool> done{false};
    algorithm->clusterWithCompletion([&] { done = true; }, nullptr);
    ASSERT_TRUE(environment.runUntil([&] { return done.load(); }));
    std::vector<VQAImageColorCluster> clusters = algorithm->colorClusters();
    ASSERT_EQ(clusters.size(), 2u);
    // The stripes hold 60 * 30 = 1800 pixels but the counts add up to 900, so clustering works on
    // a reduced buffer. Each pixel of that buffer is counted in exactly one cluster, and the total
    // reported by a cluster refers to the buffer as well.
    EXPECT_EQ(clusters[0].numberOfColorsInCluster() + clusters[1].numberOfColorsInCluster(), 900);
    EXPECT_EQ(clusters[0].totalNumberOfPixelsInImage(), 900);
    // Passes are bounded, so clustering ends even if pixels keep moving between clusters.
    EXPECT_LE(algorithm->numberOfPasses(), VQAImageColorClusteringAlgorithm::kMaximumNumberOfPasses);
}

TEST(VQAImageColorClusteringTest, EqualDistanceJoinsTheLowerClusterAndTiesAreBrokenInSeedOrder) {
    TestEnvironment environment;
    // Every seed is the same grey: all pixels join cluster 0, the rest stay empty.
    auto algorithm = VQAImageColorClusteringAlgorithm::create(Image::filled({30, 30}, 1, 90, 90, 90), 4);
    std::atomic<bool> done{false};
    algorithm->clusterWithCompletion([&] { done = true; }, nullptr);
    ASSERT_TRUE(environment.runUntil([&] { return done.load(); }));
    std::vector<VQAImageColorCluster> clusters = algorithm->colorClusters();
    // Clusters left without pixels stay in this list, with a count of 0. The ranking is what
    // leaves them out.
    ASSERT_EQ(clusters.size(), 4u);
    EXPECT_EQ(clusters[0].numberOfColorsInCluster(), 900);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(clusters[i].numberOfColorsInCluster(), 0);
}

TEST(VQAImageColorClusteringTest, RankingKeepsDistinctColoursFillsUpAndDropsTheFirst) {
    // Builds a finished cluster with a known centre and size. The members all have the centre's
    // colour, so the mean lands on it again, and the member count is what sets the clusters apart
    // in size.
    auto cluster = [](double r, double g, double b, int members) {
        VQAImageColorCluster c({r, g, b, 1}, 900);
        for (int i = 0; i < members; ++i) c.addColorWithRed(r, g, b, 1);
        c.recalculateCentroid();
        return c;
    };
    // Two near greys (0.05 apart) and one far white; an empty cluster never counts.
    std::vector<VQAImageColorCluster> clusters{cluster(0.5, 0.5, 0.5, 3), cluster(0.55, 0.5, 0.5, 2), cluster(0, 0, 0, 0),
                                               cluster(1, 1, 1, 4)};
    std::vector<ColorPtr> two = VQAImageColorClusteringAlgorithm::rankClusters(clusters, 2);
    ASSERT_EQ(two.size(), 2u);
    // White with 4 members and the grey with 3 are taken. The grey at 0.55 is passed over as too
    // close to the one at 0.5, although it has members of its own.
    EXPECT_EQ(two[0]->rgba().red, 1);
    EXPECT_EQ(two[1]->rgba().red, 0.5);
    // Three asked: the near grey comes back through the fill-up.
    std::vector<ColorPtr> three = VQAImageColorClusteringAlgorithm::rankClusters(clusters, 3);
    // Exactly three clusters have members, so reaching three means that both greys are in and the
    // empty black one is not used as a filler.
    ASSERT_EQ(three.size(), 3u);
    // One asked: the first chosen are dropped, the last kept.
    std::vector<ColorPtr> one = VQAImageColorClusteringAlgorithm::rankClusters(clusters, 1);
    ASSERT_EQ(one.size(), 1u);
    // The one kept is white, which has the most members.
    EXPECT_EQ(one[0]->rgba().red, 1);
}

TEST(VQAImageColorClusterTest, CentroidIsTheMeanAndAnEmptyClusterKeepsItsCentre) {
    VQAImageColorCluster cluster({0.2, 0.2, 0.2, 1}, 10);
    // With no members there is no mean to take, and dividing by the count would be 0 / 0, so the
    // starting centre of 0.2 stays.
    cluster.recalculateCentroid();
    EXPECT_EQ(cluster.centroid()[0], 0.2);
    // Null components are ignored and don't raise the count, which would otherwise pull the mean.
    cluster.addColorWithColorComponents(nullptr);
    EXPECT_EQ(cluster.numberOfColorsInCluster(), 0);
    cluster.addColorWithRed(0, 0.5, 1, 1);
    cluster.addColorWithRed(1, 0.5, 0, 1);
    cluster.recalculateCentroid();
    // (0 + 1) / 2 = 0.5. The starting centre is not a member: had it counted, the mean would be
    // (0.2 + 0 + 1) / 3 = 0.4.
    EXPECT_EQ(cluster.centroid()[0], 0.5);
    EXPECT_EQ(cluster.centroid()[2], 0.5);
    // Taking the mean does not empty the cluster; the two members are still counted.
    EXPECT_EQ(cluster.numberOfColorsInCluster(), 2);
}
