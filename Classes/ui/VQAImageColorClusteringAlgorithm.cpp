/*
 * Reduces a picture to a small grid of pixels, groups their colours by k-means and turns the
 * groups into a short list of colours. clusterWithCompletion puts run on the object's own queue;
 * run samples the pixels, seeds the clusters and repeats passes until the centres rest, then sets
 * isClusteringFinished_, which lets colorClusters give out the result. dominantColorsForImage
 * drives the whole path for callers: it clusters, ranks on a global queue and answers on the main
 * queue.
 */
#include "Classes/ui/VQAImageColorClusteringAlgorithm.h"

#include "platform/ui/ImageDrawing.h"

#include <cairo.h>

#include <cmath>
#include <random>

using namespace platform;

namespace {

// Fixes the work at 900 pixels for each pass, however large the picture is.
constexpr int kSide = 30;

// The image drawn over 30 x 30 premultiplied pixels; empty when drawing fails.
std::vector<std::uint8_t> samplePixels(const Image& image) {
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(target);
        return {};
    }
    cairo_t* cr = cairo_create(target);
    // A picture without width or height would make the scale divide by zero. The target then keeps
    // cairo's initial transparent black, so the result is 900 zero pixels rather than an empty
    // vector.
    if (image.pixelWidth() > 0 && image.pixelHeight() > 0) {
        cairo_surface_t* source = createImageSurface(image);
        // Scaled to fill, the aspect ratio not kept.
        cairo_scale(cr, double(kSide) / image.pixelWidth(), double(kSide) / image.pixelHeight());
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        // Padding repeats the edge pixels, so filtering at the border does not blend in the
        // transparent area outside the picture.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_surface_destroy(source);
    }
    cairo_destroy(cr);
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(target);
    std::vector<std::uint8_t> rgba(std::size_t(kSide * kSide * 4));
    const unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // ARGB32 is one native-endian 32-bit word with alpha in the top byte, so shifts work
            // on either byte order: 0xFF336699 becomes 51, 102, 153, 255. Rows are addressed
            // through the stride, which cairo chooses.
            std::uint32_t pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
            std::uint8_t* out = &rgba[std::size_t((y * kSide + x) * 4)];
            out[0] = std::uint8_t(pixel >> 16);
            out[1] = std::uint8_t(pixel >> 8);
            out[2] = std::uint8_t(pixel);
            out[3] = std::uint8_t(pixel >> 24);
        }
    cairo_surface_destroy(target);
    return rgba;
}

// Ignores the stored alpha and reports 1. As the channels are premultiplied, transparency darkens
// a colour: half-transparent white is stored as 128, 128, 128 and reads as a grey of about 0.5.
VQAImageColorCluster::Components colorAt(const std::vector<std::uint8_t>& pixels, std::size_t index) {
    const float s = 1.0f / 255.0f;
    const std::uint8_t* p = &pixels[index * 4];
    return {double(float(p[0]) * s), double(float(p[1]) * s), double(float(p[2]) * s), 1.0};
}

// Euclidean distance over red, green and blue, summed in double and rounded to float before the
// root. Alpha takes no part.
double distance(const VQAImageColorCluster::Components& a, const VQAImageColorCluster::Components& b) {
    const double dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return std::sqrt(float(dr * dr + dg * dg + db * db));
}

// The same measure with each difference already rounded to float, so that rankClusters compares it
// with its float threshold in one precision.
float rankingDistance(const VQAImageColorCluster::Components& a, const VQAImageColorCluster::Components& b) {
    const float dr = float(a[0] - b[0]), dg = float(a[1] - b[1]), db = float(a[2] - b[2]);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

} // namespace

std::shared_ptr<VQAImageColorClusteringAlgorithm> VQAImageColorClusteringAlgorithm::create(std::shared_ptr<const Image> image,
                                                                                           long numberOfClusters) {
    // run divides the pixel count by the number of clusters, so 0 must not get that far. Ownership
    // by a shared_ptr is needed as well, because clusterWithCompletion calls shared_from_this.
    if (numberOfClusters <= 0) return nullptr;
    return std::make_shared<VQAImageColorClusteringAlgorithm>(std::move(image), numberOfClusters);
}

VQAImageColorClusteringAlgorithm::VQAImageColorClusteringAlgorithm(std::shared_ptr<const Image> image, long numberOfClusters)
    : image_(std::move(image)), numberOfClusters_(numberOfClusters),
      algorithmQueue_(DispatchQueue::create("varnello.varnello.image_color_clustering_queue")) {
    // The constructor can be called directly with a negative count, which would turn into a huge
    // size without the max.
    colorClustersInternal_.reserve(std::size_t(std::max(0L, numberOfClusters)));
    // Each thread seeds its own engine once, so no lock is needed. A bound of 0 would wrap around
    // in bound - 1; run avoids the call in that case.
    random_ = [](std::size_t bound) {
        thread_local std::mt19937 engine{std::random_device{}()};
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(engine);
    };
}

void VQAImageColorClusteringAlgorithm::clusterWithCompletion(std::function<void()> completion,
                                                             std::shared_ptr<DispatchQueue> queue) {
    if (!image_) {
        isClusteringFinished_ = true;
        if (completion) completion();
        return;
    }
    if (!queue) queue = DispatchQueue::main();
    // The queued work keeps this object alive until the completion has been handed on.
    auto self = shared_from_this();
    // The completion is handed on only after run returns, so it finds the clusters finished, also
    // when sampling failed and there are none.
    algorithmQueue_->async([self, completion = std::move(completion), queue] {
        self->run();
        callbackTheCompletionBlock(completion, queue);
    });
}

void VQAImageColorClusteringAlgorithm::run() {
    const std::vector<std::uint8_t> pixels = samplePixels(*image_);
    if (pixels.empty()) {
        isClusteringFinished_ = true;
        return;
    }
    const std::size_t count = std::size_t(kSide * kSide);
    const std::size_t k = std::size_t(numberOfClusters_);
    // One random seed from each of k consecutive strips of the pixels.
    const std::size_t strip = count / k;
    std::vector<VQAImageColorCluster::Components> previous;
    for (std::size_t i = 0; i < k; ++i) {
        const std::size_t r = strip == 0 ? 0 : random_(strip);
        const std::size_t index = std::min(i * strip + r, count - 1);
        VQAImageColorCluster::Components seed = colorAt(pixels, index);
        // previous and the cluster list are filled side by side and compared by index later, so
        // the list has to be empty when seeding starts.
        colorClustersInternal_.emplace_back(seed, long(count));
        previous.push_back(seed);
    }
    // One pass assigns every pixel to its nearest centre and then moves each centre to the mean of
    // its members.
    for (passes_ = 1;; ++passes_) {
        for (std::size_t p = 0; p < count; ++p) {
            const VQAImageColorCluster::Components color = colorAt(pixels, p);
            std::size_t nearest = 0;
            double best = 0;
            for (std::size_t c = 0; c < colorClustersInternal_.size(); ++c) {
                const double d = distance(color, colorClustersInternal_[c].centroid());
                if (c == 0 || d < best) { // on equal distances the lower index keeps it
                    best = d;
                    nearest = c;
                }
            }
            colorClustersInternal_[nearest].addColorWithColorComponents(color.data());
        }
        bool moved = false;
        for (std::size_t c = 0; c < colorClustersInternal_.size(); ++c) {
            colorClustersInternal_[c].recalculateCentroid();
            // Alpha is left out of the test, and changes within 1e-7 count as rest, so rounding
            // noise does not keep the loop going. A cluster that received no pixel keeps its
            // centre and so does not count as moved.
            for (std::size_t i = 0; i < 3; ++i) {
                const double change = previous[c][i] - colorClustersInternal_[c].centroid()[i];
                if (change < -1e-7 || change > 1e-7) moved = true;
            }
        }
        // The loop has to end before the clusters are replaced below: the last pass keeps its
        // member counts, which rankClusters uses to tell empty clusters from filled ones.
        if (!moved || passes_ >= kMaximumNumberOfPasses) break;
        // recalculateCentroid leaves sums and counts in place, so the next pass needs new clusters
        // that start at zero with the centres just found.
        std::vector<VQAImageColorCluster> fresh;
        for (std::size_t c = 0; c < colorClustersInternal_.size(); ++c) {
            previous[c] = colorClustersInternal_[c].centroid();
            fresh.emplace_back(previous[c], long(count));
        }
        colorClustersInternal_ = std::move(fresh);
    }
    // Set last, after the clusters have their final values, because colorClusters may be called
    // from another thread and relies on this flag alone.
    isClusteringFinished_ = true;
}

void VQAImageColorClusteringAlgorithm::callbackTheCompletionBlock(std::function<void()> completion,
                                                                  const std::shared_ptr<DispatchQueue>& queue) {
    if (!completion) return;
    queue->async(std::move(completion));
}

std::vector<VQAImageColorCluster> VQAImageColorClusteringAlgorithm::colorClusters() const {
    if (!isClusteringFinished_) return {};
    return colorClustersInternal_;
}

std::vector<ColorPtr> VQAImageColorClusteringAlgorithm::rankClusters(const std::vector<VQAImageColorCluster>& clusters,
                                                                     long numberOfColors) {
    std::vector<const VQAImageColorCluster*> chosen;
    // Picks greedily in cluster order: a centre must be more than 0.1 away from those already
    // taken. After a grey of 0.5, a grey of 0.55 is about 0.087 away and is passed over, while 0.6
    // is about 0.173 away and is taken.
    for (const auto& cluster : clusters) {
        if (cluster.numberOfColorsInCluster() < 1) continue;
        bool distinct = true;
        for (const auto* taken : chosen)
            if (rankingDistance(taken->centroid(), cluster.centroid()) <= 0.1f) distinct = false;
        if (distinct) chosen.push_back(&cluster);
    }
    // Fill up to n with the remaining non-empty clusters.
    for (const auto& cluster : clusters) {
        if (long(chosen.size()) >= numberOfColors) break;
        if (cluster.numberOfColorsInCluster() < 1) continue;
        // Compares addresses, not colours, so a similar cluster passed over above can still be
        // added here.
        if (std::find(chosen.begin(), chosen.end(), &cluster) == chosen.end()) chosen.push_back(&cluster);
    }
    std::vector<ColorPtr> colors;
    for (const auto* cluster : chosen)
        colors.push_back(Color::colorWithRed(cluster->centroid()[0], cluster->centroid()[1], cluster->centroid()[2], 1.0));
    // The max matters for a negative count: with 5 colours and -1 the offset is 5, which clears
    // the list, instead of 6, which would lie past its end.
    if (long(colors.size()) > numberOfColors)
        colors.erase(colors.begin(), colors.begin() + (long(colors.size()) - std::max(0L, numberOfColors)));
    // Being stable, the sort leaves colours of equal brightness in their cluster order.
    std::stable_sort(colors.begin(), colors.end(),
                     [](const ColorPtr& a, const ColorPtr& b) { return a->brightness() > b->brightness(); });
    return colors;
}

void VQAImageColorClusteringAlgorithm::dominantColorsForImage(std::shared_ptr<const Image> image, long numberOfColors,
                                                              std::function<void(std::vector<ColorPtr>)> completion) {
    if (!completion) return;
    // clusterWithCompletion would answer a missing image on the calling thread, so that case is
    // handled here to keep the answer on the main queue.
    if (!image) {
        DispatchQueue::main()->async([completion] { completion({}); });
        return;
    }
    // Seven clusters whatever n is: enough spread for the distinctness test to choose from.
    auto algorithm = create(std::move(image), 7);
    // The completion holds the algorithm, so its clusters are still there when the ranking reads
    // them on the global queue.
    algorithm->clusterWithCompletion(
        [algorithm, numberOfColors, completion] {
            std::vector<ColorPtr> colors = rankClusters(algorithm->colorClusters(), numberOfColors);
            DispatchQueue::main()->async([completion, colors = std::move(colors)] { completion(colors); });
        },
        DispatchQueue::global());
}
