/*
 * Computes the power spectrum of a real frame with a complex transform of half the length. The
 * constructor prepares the bit-reversal and twiddle tables; fft_sq_mag packs the samples into re_
 * and im_, runs halfTransform on them in place, and separates the result into bins 0 to N/2.
 * Because re_ and im_ are shared scratch space, one object must not serve two threads at once.
 */
#include "library/PhraseSpotter/Fft.h"

#include "library/PhraseSpotter/SpotterCheck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <numbers>

Fft::Fft(unsigned N) : size_(N), order_(0) {
    if (N == 0 || (N & (N - 1)) != 0) {
        std::fprintf(stderr, "ERROR: fft size is not a power of 2 (fft_size = %u)\n", N);
        std::exit(1);
    }
    order_ = static_cast<unsigned>(std::lround(std::log(static_cast<double>(N)) * 1.4426950408889634));
    const unsigned half = N / 2;
    re_.assign(half, 0.0);
    im_.assign(half, 0.0);
    reversed_.assign(half, 0);
    // Built from the entry for k / 2. With half = 8, entry 1 is 4 and entry 3 is (4 >> 1) | 4 = 6.
    for (unsigned k = 1; k < half; ++k) reversed_[k] = (reversed_[k >> 1] >> 1) | ((k & 1) ? half >> 1 : 0);
    cos_.resize(half);
    sin_.resize(half);
    for (unsigned j = 0; j < half; ++j) {
        const double angle = -2.0 * std::numbers::pi * j / N;
        cos_[j] = std::cos(angle);
        sin_[j] = std::sin(angle);
    }
}

void Fft::halfTransform() {
    const unsigned m = size_ / 2;
    double* __restrict re = re_.data();
    double* __restrict im = im_.data();
    const double* __restrict cosines = cos_.data();
    const double* __restrict sines = sin_.data();
    const unsigned* reversed = reversed_.data();
    for (unsigned k = 0; k < m; ++k) {
        const unsigned r = reversed[k];
        // Swaps each pair once; without the test the second visit would undo the first.
        if (r > k) {
            std::swap(re[k], re[r]);
            std::swap(im[k], im[r]);
        }
    }
    // The first stage's only twiddle is 1.
    for (unsigned a = 0; a + 1 < m; a += 2) {
        const double tr = re[a + 1], ti = im[a + 1];
        re[a + 1] = re[a] - tr;
        im[a + 1] = im[a] - ti;
        re[a] += tr;
        im[a] += ti;
    }
    for (std::size_t length = 4; length <= m; length *= 2) {
        const std::size_t span = length / 2;
        // Twiddle j of this stage is exp(-2 pi i j / length): entry j * step of the N-point table.
        const std::size_t step = size_ / length;
        for (std::size_t j = 0; j < span; ++j) {
            // j * step stays below N/2, the table's length. For N = 512 and length 4, step is 128
            // and entries 0 and 128 are used.
            const double wr = cosines[j * step];
            const double wi = sines[j * step];
            double* __restrict ra = re + j;
            double* __restrict ia = im + j;
            double* __restrict rb = ra + span;
            double* __restrict ib = ia + span;
            for (std::size_t a = 0; a < m; a += length) {
                const double tr = rb[a] * wr - ib[a] * wi;
                const double ti = rb[a] * wi + ib[a] * wr;
                rb[a] = ra[a] - tr;
                ib[a] = ia[a] - ti;
                ra[a] += tr;
                ia[a] += ti;
            }
        }
    }
}

// out must have room for N/2 + 1 values, 257 for N = 512. A frame shorter than N counts as padded
// with zeros.
void Fft::fft_sq_mag(const double* x, unsigned L, double* out) {
    SPOTTER_CHECK(L <= fftSize());
    // Sizes below 4 are done by hand.
    if (size_ == 1) {
        out[0] = L ? x[0] * x[0] : 0.0;
        return;
    }
    if (size_ == 2) {
        const double a = L > 0 ? x[0] : 0.0;
        const double b = L > 1 ? x[1] : 0.0;
        out[0] = (a + b) * (a + b);
        out[1] = 2.0 * (a - b) * (a - b);
        return;
    }
    // The real frame as a complex one of half the length: z_k = x_2k + i x_2k+1.
    const unsigned m = size_ / 2;
    const unsigned pairs = L / 2;
    for (unsigned k = 0; k < pairs; ++k) {
        re_[k] = x[2 * k];
        im_[k] = x[2 * k + 1];
    }
    for (unsigned k = pairs; k < m; ++k) {
        // An odd L leaves one last sample without a partner: for L = 5 and N = 8, x[4] goes into
        // re_[2]. The zeros also overwrite what the previous call left here.
        re_[k] = 2 * k < L ? x[2 * k] : 0.0;
        im_[k] = 0.0;
    }
    halfTransform();
    // X_k = E_k + W^k O_k, with E and O the transforms of the even and odd samples, taken
    // apart from Z_k and conj(Z_m-k).
    out[0] = (re_[0] + im_[0]) * (re_[0] + im_[0]);
    out[m] = 2.0 * (re_[0] - im_[0]) * (re_[0] - im_[0]);
    const double* __restrict re = re_.data();
    const double* __restrict im = im_.data();
    const double* __restrict cosines = cos_.data();
    const double* __restrict sines = sin_.data();
    // Starts at 1 because k = 0 would read element m, one past the end of the buffers.
    for (unsigned k = 1; k < m; ++k) {
        const double zr = re[k], zi = im[k];
        const double cr = re[m - k], ci = -im[m - k];
        const double er = 0.5 * (zr + cr), ei = 0.5 * (zi + ci);
        // O_k = (Z_k - conj(Z_m-k)) / 2i
        const double orr = 0.5 * (zi - ci), oi = -0.5 * (zr - cr);
        const double wr = cosines[k], wi = sines[k];
        const double xr = er + (orr * wr - oi * wi);
        const double xi = ei + (orr * wi + oi * wr);
        out[k] = xr * xr + xi * xi;
    }
}
