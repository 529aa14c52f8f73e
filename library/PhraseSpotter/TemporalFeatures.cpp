#include "library/PhraseSpotter/TemporalFeatures.h"

void TemporalFeatures::computeTemporalFeatures(const double* samples, int count, double* output) const {
    output[0] = normZeroCrossingRate(samples, count);
}

double TemporalFeatures::normZeroCrossingRate(const double* samples, int count) {
    if (count <= 0) return 0.0;
    int crossings = 0;
    for (int i = 1; i < count; ++i) {
        if (samples[i] > 0.0 && !(samples[i - 1] > 0.0)) {
            ++crossings;
            ++i; // the sample after a crossing is not examined
        }
    }
    return static_cast<double>(crossings) / count;
}
