#pragma once

// Per-frame spectral features of a 257-bin power spectrum: total power, centroid, spread,
// slope and the 95 % roll-off.
class SpectralFeatures {
public:
    static constexpr int numFeatures = 5;
    static constexpr int spectrumLength = 257;

    void computeSpectralFeatures(const double* power, int length, double* output) const;
};
