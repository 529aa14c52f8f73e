#pragma once

#include <vector>

// A symmetric Hamming window, computed once.
class Hamming {
public:
    explicit Hamming(unsigned n);

    // out[i] = w[i] * in[i] for the window's length; in and out may be the same array.
    void apply(const double* in, double* out) const;

    unsigned length() const { return static_cast<unsigned>(coefficients_.size()); }
    const std::vector<double>& coefficients() const { return coefficients_; }

private:
    std::vector<double> coefficients_;
};
