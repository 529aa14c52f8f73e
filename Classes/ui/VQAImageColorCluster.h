#pragma once

#include <array>

// One cluster of colours: the running sum of its members and its centre. A colour is red,
// green, blue and alpha, each 0...1.
class VQAImageColorCluster {
public:
    using Components = std::array<double, 4>;

    VQAImageColorCluster(const Components& centroid, long totalNumberOfPixelsInImage);

    void addColorWithColorComponents(const double* components); // null is ignored
    void addColorWithRed(double red, double green, double blue, double alpha);
    // The mean of the members; an empty cluster keeps its centre. Sums and count stay.
    void recalculateCentroid();

    const Components& centroid() const { return centroid_; }
    long numberOfColorsInCluster() const { return numberOfColorsInCluster_; }
    long totalNumberOfPixelsInImage() const { return totalNumberOfPixelsInImage_; }
    void setTotalNumberOfPixelsInImage(long count) { totalNumberOfPixelsInImage_ = count; }

private:
    Components sum_{};
    Components centroid_;
    long numberOfColorsInCluster_ = 0;
    long totalNumberOfPixelsInImage_;
};
