#include "library/PhraseSpotter/MelFilterBank.h"

#include <cmath>

MelFilterBank::MelFilterBank(unsigned fftSize, unsigned sampleRate, float warpFactor, bool channelNormalization)
    : fftSize_(fftSize), sampleRate_(sampleRate), warp_(warpFactor, static_cast<float>(sampleRate)),
      channelNormalization_(channelNormalization) {
    smoothed_.fill(-1.0);
    for (int i = 0; i < NUM_FILTERS; ++i) smoothing_[i] = (i % 2 == 0) ? 0.015 : 0.08;
    initialize();
}

float MelFilterBank::fe_mel(float f) const {
    return static_cast<float>(2595.0 * std::log10(1.0 + warp_.unwarped_to_warped(f) / 700.0));
}

float MelFilterBank::fe_melinv(float m) const {
    return warp_.warped_to_unwarped(static_cast<float>(700.0 * std::pow(10.0, m / 2595.0) - 700.0));
}

// The single, double and fused steps below are what make the layout land on the same bins
// as the network was trained with; keep them as they are.
void MelFilterBank::initialize() {
    auto melOf = [&](float f) {
        return static_cast<float>(2595.0 *
                                  std::log10(1.0 + static_cast<double>(warp_.unwarped_to_warped(f)) * 0.0014285714285714286));
    };
    const float melMax = melOf(UPPER_EDGE);
    const float melMin = melOf(LOWER_EDGE);
    const float step = (melMax - melMin) * 0.024390243f;

    std::array<float, NUM_FILTERS + 2> edges{};
    for (int i = 0; i < NUM_FILTERS + 2; ++i) {
        const float m = std::fmaf(step, static_cast<float>(i), melMin);
        const double power = std::pow(10.0, static_cast<double>(m) * 0.0003853564547206166);
        edges[i] = warp_.warped_to_unwarped(static_cast<float>(std::fma(power, 700.0, -700.0)));
    }

    const float spacing = static_cast<float>(sampleRate_) / static_cast<float>(fftSize_);
    const float inverseSpacing = 1.0f / spacing;
    auto bin = [&](float x) { return static_cast<int>(static_cast<double>(x * inverseSpacing) + 0.5); };

    float rising = 0.0f;
    float falling = 0.0f;
    for (int i = 0; i < NUM_FILTERS; ++i) {
        const int leftBin = bin(edges[i]);
        const int rightBin = bin(edges[i + 2]);
        const float left = spacing * static_cast<float>(leftBin);
        const float centre = spacing * static_cast<float>(bin(edges[i + 1]));
        const float right = spacing * static_cast<float>(rightBin);
        leftApex_[i] = left;
        const float height = 2.0f / (static_cast<float>(rightBin - leftBin) * spacing);
        if (centre != left) rising = height / (centre - left);
        if (centre != right) falling = height / (centre - right);

        std::vector<float>& coefficients = coefficients_[i];
        coefficients.clear();
        float f = spacing * static_cast<float>(bin(left));
        while (f < centre) {
            coefficients.push_back((f - left) * rising);
            f += spacing;
        }
        if (f == centre) {
            coefficients.push_back(height);
            f += spacing;
        }
        while (f < right) {
            coefficients.push_back((f - right) * falling);
            f += spacing;
        }
        width_[i] = static_cast<int>(coefficients.size());
    }
}

int MelFilterBank::startBin(int i) const {
    const float scaled = leftApex_[i] * static_cast<float>(fftSize_) * (1.0f / static_cast<float>(sampleRate_));
    return static_cast<int>(static_cast<double>(scaled) + 0.5);
}

void MelFilterBank::mel_spectrum(const double* in, double* out) {
    for (int i = 0; i < NUM_FILTERS; ++i) {
        double energy = 0.0;
        const int start = startBin(i);
        const std::vector<float>& coefficients = coefficients_[i];
        for (int j = 0; j < width_[i]; ++j) energy += in[start + j] * coefficients[j];
        out[i] = energy;
    }
    if (!channelNormalization_) return;

    if (!(smoothed_[0] >= 0.0)) {
        for (int i = 0; i < NUM_FILTERS; ++i) smoothed_[i] = out[i];
    }
    for (int i = 0; i < NUM_FILTERS; ++i) {
        const double s = smoothing_[i];
        smoothed_[i] = std::fma(out[i], s, std::fma(-s, smoothed_[i], smoothed_[i]));
        const double normalised = out[i] / std::pow(epsilon_ + smoothed_[i], alpha_) + delta_;
        // sqrt is correctly rounded and much quicker; pow agrees with it to within an ulp.
        out[i] = (root_ == 0.5 ? std::sqrt(normalised) : std::pow(normalised, root_)) - deltaPowRoot_;
    }
}
