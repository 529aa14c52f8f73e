#pragma once

#include <unsupported/Eigen/FFT>

#include <complex>
#include <vector>

// Power spectrum of a real frame zero-padded to N (a power of two), in double precision.
// The transform, its plan and buffers are made once; fft_sq_mag allocates nothing.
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
    unsigned size_;
    unsigned order_;
    Eigen::FFT<double> fft_;
    std::vector<double> work_;
    std::vector<std::complex<double>> spectrum_;
};
