#include "library/PhraseSpotter/vad/FftVAD.h"

#include "library/PhraseSpotter/SpotterCheck.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

FftVAD::FftVAD(unsigned size) : size_(size), log2Size_(0) {
    while ((1u << log2Size_) < size && log2Size_ < 31) ++log2Size_;
    if (size == 0 || (size & (size - 1)) != 0) {
        std::fprintf(stderr, "ERROR: fft size is not a power of 2 (fft_size = %u, power = %u)\n", size, log2Size_);
        std::exit(1);
    }
    // Eigen's transform needs a few points; the analysis never asks for fewer than 32.
    SPOTTER_CHECK(size >= 4);
    work_.assign(size, 0.0f);
    fft_.SetFlag(Eigen::FFT<float>::HalfSpectrum);
    spectrum_.resize(size / 2 + 1);
}

void FftVAD::transform(const float* input) { fft_.fwd(spectrum_.data(), input, static_cast<Eigen::Index>(size_)); }

void FftVAD::fft_sq_mag(const float* x, unsigned count, float* out) {
    SPOTTER_CHECK(count <= size_);
    std::copy(x, x + count, work_.begin());
    std::fill(work_.begin() + count, work_.end(), 0.0f);
    transform(work_.data());
    const unsigned half = size_ / 2;
    out[0] = spectrum_[0].real() * spectrum_[0].real();
    for (unsigned k = 1; k < half; ++k) out[k] = std::norm(spectrum_[k]);
    // Both halves of the packed layout name the same element at the top bin.
    out[half] = 2.0f * spectrum_[half].real() * spectrum_[half].real();
}

void FftVAD::fft_real(float* buffer) {
    std::copy(buffer, buffer + size_, work_.begin());
    transform(work_.data());
    const unsigned half = size_ / 2;
    for (unsigned k = 0; k <= half; ++k) buffer[k] = spectrum_[k].real();
    for (unsigned k = 1; k < half; ++k) buffer[size_ - k] = spectrum_[k].imag();
}
