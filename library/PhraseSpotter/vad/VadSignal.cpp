#include "library/PhraseSpotter/vad/VadSignal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void medianFilter(const float* input, float* output, int n) {
    for (int i = 0; i + 2 < n; ++i) {
        const float a = input[i];
        const float b = input[i + 1];
        const float c = input[i + 2];
        output[i] = std::max(std::min(a, b), std::min(std::max(a, b), c));
    }
}

void hamming(float* window, int n) {
    for (int i = 0; i < n; ++i) {
        const double phase = n > 1 ? 2.0 * std::numbers::pi * i / (n - 1) : 0.0;
        window[i] = static_cast<float>(0.54 - 0.46 * std::cos(phase));
    }
}

void rectw(float* window, int n) { std::fill(window, window + std::max(n, 0), 1.0f); }
