#include "library/PhraseSpotter/SpectralFeatures.h"

#include "library/PhraseSpotter/SpotterCheck.h"

#include <cmath>

void SpectralFeatures::computeSpectralFeatures(const double* power, int length, double* output) const {
    SPOTTER_CHECK(length == spectrumLength);
    double total = 0.0;
    for (int k = 0; k < length; ++k) total += power[k];

    double centroid = 0.0;
    for (int k = 0; k < length; ++k) centroid += k * power[k];
    if (total != 0.0) centroid /= total;

    double second = 0.0;
    for (int k = 0; k < length; ++k) second += static_cast<double>(k) * k * power[k];
    if (total != 0.0) second /= total;
    const double spread = std::sqrt(second - centroid * centroid) / length;

    const double mean = total / length;
    double slope = 0.0;
    for (int k = 0; k < length; ++k) slope += (k - 128) * (power[k] - mean);
    slope /= 1414528.0;

    int rolloff = length;
    double running = 0.0;
    for (int k = 0; k < length; ++k) {
        running += power[k];
        if (running > 0.95 * total) {
            rolloff = k;
            break;
        }
    }

    output[0] = total;
    output[1] = centroid;
    output[2] = spread;
    output[3] = slope;
    output[4] = static_cast<double>(rolloff) / length;
}
