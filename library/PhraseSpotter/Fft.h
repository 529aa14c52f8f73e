#pragma once

#include <vector>

// Power spectrum of a real frame zero-padded to N (a power of two), in double precision.
// The twiddles and buffers are made once; fft_sq_mag allocates nothing.
class Fft {
public:
    // Ends the process with status 1 when N is not a power of two.
    explicit Fft(unsigned N);

    // N/2 + 1 powers of x[0 .. L-1] padded with zeros: |X_k|^2, except that the top bin holds
    // twice its power (the layout the filter bank was built for).
    void fft_sq_mag(const double* x, unsigned L, double* out);

    unsigned fftSize() const { return size_; }
    unsigned order() const { return order_; }

private:
    // The N/2-point complex transform of re_ + i im_, in place.
    void halfTransform();

    unsigned size_;
    unsigned order_;
    // The even samples as real parts, the odd ones as imaginary parts.
    std::vector<double> re_;
    std::vector<double> im_;
    // Where each of the N/2 points goes in bit-reversed order.
    std::vector<unsigned> reversed_;
    // exp(-2 pi i j / N) for j < N/2: every second one serves the half-size transform.
    std::vector<double> cos_;
    std::vector<double> sin_;
};
