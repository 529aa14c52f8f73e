#pragma once

#include "library/PhraseSpotter/WarpPiecewiseLinear.h"

#include <array>
#include <vector>

// 40 triangular mel filters over a power spectrum, optionally followed by per-channel energy
// normalisation (a smoothed gain control and root compression) in place of a logarithm.
// The smoother carries state from frame to frame: one bank serves one audio stream.
class MelFilterBank {
public:
    static constexpr int NUM_FILTERS = 40;
    static constexpr float LOWER_EDGE = 133.33334f;
    static constexpr float UPPER_EDGE = 6855.4976f;

    MelFilterBank(unsigned fftSize, unsigned sampleRate, float warpFactor, bool channelNormalization);

    void initialize();
    float fe_mel(float f) const;
    float fe_melinv(float m) const;

    // in: fftSize/2 + 1 powers; out: NUM_FILTERS energies.
    void mel_spectrum(const double* in, double* out);

    bool channelNormalization() const { return channelNormalization_; }
    void setChannelNormalization(bool on) { channelNormalization_ = on; }

    float leftApex(int i) const { return leftApex_[i]; }
    int width(int i) const { return width_[i]; }
    const std::vector<float>& coefficients(int i) const { return coefficients_[i]; }
    // The first bin each filter weights.
    int startBin(int i) const;

private:
    unsigned fftSize_;
    unsigned sampleRate_;
    WarpPiecewiseLinear warp_;
    std::array<std::vector<float>, NUM_FILTERS> coefficients_;
    std::array<float, NUM_FILTERS> leftApex_{};
    std::array<int, NUM_FILTERS> width_{};
    bool channelNormalization_;
    std::array<double, NUM_FILTERS> smoothed_;
    std::array<double, NUM_FILTERS> smoothing_;
    double epsilon_ = 1e-6;
    double alpha_ = 0.98;
    double delta_ = 2.0;
    double root_ = 0.5;
    double deltaPowRoot_ = 1.4142135623730951;
};
