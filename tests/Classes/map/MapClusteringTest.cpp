/*
 * Runs the marker clustering over small sets of points and compares members, their order and
 * centroids with worked results, then checks the distance measure on its own.
 */
#include "Classes/map/SimpleMapAnnotation.h"
#include "Classes/map/VQAMapMarkerClusteringAlgorithm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Points = std::vector<platform::LocationCoordinate2D>;

// Each cluster as its members' indexes into the input, in joining order, and its centroid.
struct ClusterShape {
    std::vector<int> members;
    platform::LocationCoordinate2D centroid;
};

std::vector<ClusterShape> clusterShapes(const Points& points, double radius) {
    VQAMapMarkerClusteringAlgorithm::Annotations annotations;
    for (const auto& p : points) annotations.push_back(std::make_shared<SimpleMapAnnotation>(p));
    std::vector<ClusterShape> shapes;
    for (const auto& cluster : VQAMapMarkerClusteringAlgorithm::clusterAnnotations(annotations, radius)) {
        ClusterShape shape{{}, cluster->centroid()};
        // Members are matched by pointer, not by place, so two annotations at the same point keep
        // separate indexes.
        for (const auto& member : cluster->mapAnnotations())
            for (std::size_t i = 0; i < annotations.size(); ++i)
                if (annotations[i] == member) shape.members.push_back(static_cast<int>(i));
        shapes.push_back(shape);
    }
    return shapes;
}

TEST(MapClusteringTest, ClustersFollowTheFirstFitAndTheRunningCentroid) {
    struct Case {
        std::string name;
        Points points;
        double radius;
        std::vector<ClusterShape> expected;
    };
    // P and Q are 0.8 apart and join with centroid 0.4; R at 1.6 is then 1.2 away and stays alone.
    // In the flattening case 0 and 1.2 start apart, 1.0 joins the first, whose centroid moves to
    // 0.5, and 1.2 is now within reach, hence the order 0, 2, 1.
    const std::vector<Case> cases = {
        {"P Q R", {{0, 0}, {0, 0.8}, {0, 1.6}}, 1, {{{0, 1}, {0, 0.4}}, {{2}, {0, 1.6}}}},
        {"R Q P", {{0, 1.6}, {0, 0.8}, {0, 0}}, 1, {{{0, 1}, {0, 1.2}}, {{2}, {0, 0}}}},
        {"flattening merge", {{0, 0}, {0, 1.2}, {0, 1.0}}, 1, {{{0, 2, 1}, {0, 2.2 / 3}}}},
        {"never across 180", {{10, 179}, {10, -179}}, 5, {{{0}, {10, 179}}, {{1}, {10, -179}}}},
        {"radius 0 same point", {{5, 5}, {5, 5}}, 0, {{{0, 1}, {5, 5}}}},
        {"radius 0 apart", {{5, 5}, {5, 5.000001}}, 0, {{{0}, {5, 5}}, {{1}, {5, 5.000001}}}},
        {"equal to radius joins", {{0, 0}, {0, 0.5}}, 0.5, {{{0, 1}, {0, 0.25}}}},
        {"plain mean of longitudes", {{0, 170}, {0, 175}}, 6, {{{0, 1}, {0, 172.5}}}},
        {"empty", {}, 1, {}},
    };
    for (const auto& c : cases) {
        auto shapes = clusterShapes(c.points, c.radius);
        // Must stop the test on a mismatch, since the loop indexes both lists.
        ASSERT_EQ(shapes.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            EXPECT_EQ(shapes[i].members, c.expected[i].members) << c.name << " cluster " << i;
            EXPECT_NEAR(shapes[i].centroid.latitude, c.expected[i].centroid.latitude, 1e-12) << c.name;
            EXPECT_NEAR(shapes[i].centroid.longitude, c.expected[i].centroid.longitude, 1e-12) << c.name;
        }
    }
}

TEST(MapClusteringTest, DistanceWrapsButReportsTheMeridian) {
    // The shorter way from 179 to -179 is 2 degrees, not 358. The second call must also set the
    // flag back, as it is still true from the first.
    bool across = false;
    EXPECT_DOUBLE_EQ(VQAMapMarkerClusteringAlgorithm::degreeDistanceBetweenLocationCoordinateA({10, 179}, {10, -179}, &across),
                     2);
    EXPECT_TRUE(across);
    EXPECT_DOUBLE_EQ(VQAMapMarkerClusteringAlgorithm::degreeDistanceBetweenLocationCoordinateA({0, 0}, {3, 4}, &across), 5);
    EXPECT_FALSE(across);
}

} // namespace
