#pragma once

// Per-frame time-domain feature: the rate of upward zero crossings.
class TemporalFeatures {
public:
    static constexpr int numFeatures = 1;

    void computeTemporalFeatures(const double* samples, int count, double* output) const;
    static double normZeroCrossingRate(const double* samples, int count);
};
