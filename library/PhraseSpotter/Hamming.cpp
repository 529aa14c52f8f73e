#include "library/PhraseSpotter/Hamming.h"

#include <cmath>
#include <numbers>

Hamming::Hamming(unsigned n) : coefficients_(n) {
    for (unsigned i = 0; i < n; ++i) {
        const double phase = n > 1 ? 2.0 * std::numbers::pi * i / (n - 1) : 0.0;
        coefficients_[i] = 0.54 - 0.46 * std::cos(phase);
    }
}

void Hamming::apply(const double* in, double* out) const {
    for (std::size_t i = 0; i < coefficients_.size(); ++i) out[i] = coefficients_[i] * in[i];
}
