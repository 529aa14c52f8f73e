#pragma once

#include <unsupported/Eigen/FFT>

#include <complex>
#include <vector>

// The voice-activity detector's single-precision real FFT of a power-of-two size, on Eigen's
// transform, made for one chunk analysis. It holds its work buffer: one caller at a time.
class FftVAD {
public:
    // Ends the process when size is not a power of two.
    explicit FftVAD(unsigned size);

    // size/2 + 1 powers of x[0 .. count-1] zero-padded to the size: |X_k|^2, except the top
    // bin, which holds twice its power (the layout the noise estimate is built from).
    void fft_sq_mag(const float* x, unsigned count, float* out);
    // In place: Re X_0 .. Re X_{N/2} at 0 .. N/2, then Im X_{N/2-1} .. Im X_1 at N/2+1 .. N-1.
    void fft_real(float* buffer);

    unsigned size() const { return size_; }
    unsigned log2Size() const { return log2Size_; }

private:
    void transform(const float* input);

    unsigned size_;
    unsigned log2Size_;
    std::vector<float> work_;
    Eigen::FFT<float> fft_;
    std::vector<std::complex<float>> spectrum_;
};
