#pragma once

#include "Classes/ui/VQAImageColorCluster.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

// Finds representative colours of a picture by k-means in RGB space, off the main thread.
// One object serves one run.
class VQAImageColorClusteringAlgorithm : public std::enable_shared_from_this<VQAImageColorClusteringAlgorithm> {
public:
    // Draws a whole number in [0, bound) for the seeding; bound is at least 1.
    using RandomSource = std::function<std::size_t(std::size_t bound)>;

    // Passes stop when no centre moves; this bound ends a run that keeps oscillating. k-means on
    // 900 colours settles in a few dozen passes, so the bound is far from normal runs.
    static constexpr int kMaximumNumberOfPasses = 100;

    // None when k is 0 or less.
    static std::shared_ptr<VQAImageColorClusteringAlgorithm> create(std::shared_ptr<const platform::Image> image,
                                                                    long numberOfClusters);
    VQAImageColorClusteringAlgorithm(std::shared_ptr<const platform::Image> image, long numberOfClusters);

    // With no image: finished at once and the completion runs now, on this thread. Otherwise the
    // work runs on the algorithm's queue and the completion goes to the queue (main when none).
    void clusterWithCompletion(std::function<void()> completion, std::shared_ptr<platform::DispatchQueue> queue);

    // The clusters of the last pass once finished; empty before.
    std::vector<VQAImageColorCluster> colorClusters() const;
    long numberOfClusters() const { return numberOfClusters_; }
    int numberOfPasses() const { return passes_; }
    void setRandomSource(RandomSource source) { random_ = std::move(source); }

    // Up to n colours, brightest first, always answered on the main queue.
    static void dominantColorsForImage(std::shared_ptr<const platform::Image> image, long numberOfColors,
                                       std::function<void(std::vector<platform::ColorPtr>)> completion);
    // The ranking on finished clusters (exposed so it can be checked on chosen clusters).
    static std::vector<platform::ColorPtr> rankClusters(const std::vector<VQAImageColorCluster>& clusters, long numberOfColors);

private:
    void run();
    static void callbackTheCompletionBlock(std::function<void()> completion,
                                           const std::shared_ptr<platform::DispatchQueue>& queue);

    std::shared_ptr<const platform::Image> image_;
    long numberOfClusters_;
    std::shared_ptr<platform::DispatchQueue> algorithmQueue_;
    std::vector<VQAImageColorCluster> colorClustersInternal_;
    std::atomic<bool> isClusteringFinished_{false};
    int passes_ = 0;
    RandomSource random_;
};
