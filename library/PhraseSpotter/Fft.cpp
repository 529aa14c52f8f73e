#include "library/PhraseSpotter/Fft.h"

#include "library/PhraseSpotter/SpotterCheck.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

Fft::Fft(unsigned N) : size_(N), order_(0), work_(N, 0.0), spectrum_(N) {
    if (N == 0 || (N & (N - 1)) != 0) {
        std::fprintf(stderr, "ERROR: fft size is not a power of 2 (fft_size = %u)\n", N);
        std::exit(1);
    }
    order_ = static_cast<unsigned>(std::lround(std::log(static_cast<double>(N)) * 1.4426950408889634));
    fft_.SetFlag(Eigen::FFT<double>::HalfSpectrum);
    // One transform now so the plan and twiddles exist before the first frame.
    if (size_ >= 4) fft_.fwd(spectrum_.data(), work_.data(), static_cast<Eigen::Index>(size_));
}

void Fft::fft_sq_mag(const double* x, unsigned L, double* out) {
    SPOTTER_CHECK(L <= fftSize());
    std::copy(x, x + L, work_.begin());
    std::fill(work_.begin() + L, work_.end(), 0.0);
    // Eigen's transform does not take a single point; sizes below 4 are done by hand.
    if (size_ == 1) {
        out[0] = work_[0] * work_[0];
        return;
    }
    if (size_ == 2) {
        const double sum = work_[0] + work_[1];
        const double difference = work_[0] - work_[1];
        out[0] = sum * sum;
        out[1] = 2.0 * difference * difference;
        return;
    }
    fft_.fwd(spectrum_.data(), work_.data(), static_cast<Eigen::Index>(size_));
    const unsigned half = size_ / 2;
    out[0] = spectrum_[0].real() * spectrum_[0].real();
    for (unsigned k = 1; k < half; ++k) out[k] = std::norm(spectrum_[k]);
    if (half > 0) out[half] = 2.0 * spectrum_[half].real() * spectrum_[half].real();
}
