/*
 * Gathers colours into a running sum and turns that sum into a mean on request. Adding a colour
 * leaves the centre alone until recalculateCentroid runs, so distances measured during a pass all
 * use the same centre.
 */
#include "Classes/ui/VQAImageColorCluster.h"

VQAImageColorCluster::VQAImageColorCluster(const Components& centroid, long totalNumberOfPixelsInImage)
    : centroid_(centroid), totalNumberOfPixelsInImage_(totalNumberOfPixelsInImage) {}

void VQAImageColorCluster::addColorWithColorComponents(const double* components) {
    if (!components) return;
    ++numberOfColorsInCluster_;
    for (int i = 0; i < 4; ++i) sum_[std::size_t(i)] += components[i];
}

void VQAImageColorCluster::addColorWithRed(double red, double green, double blue, double alpha) {
    const double components[4] = {red, green, blue, alpha};
    addColorWithColorComponents(components);
}

void VQAImageColorCluster::recalculateCentroid() {
    // Guards the division below: two members with reds 0.2 and 0.6 give 0.8 * 0.5 = 0.4.
    if (numberOfColorsInCluster_ < 1) return;
    const double reciprocal = 1.0 / double(numberOfColorsInCluster_);
    for (std::size_t i = 0; i < 4; ++i) centroid_[i] = sum_[i] * reciprocal;
}
