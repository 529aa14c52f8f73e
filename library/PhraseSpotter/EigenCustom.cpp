/*
 * Approximates the logistic function by table lookup and the softmax by writing a scaled exponent
 * straight into the bits of a float.
 */
#include "library/PhraseSpotter/EigenCustom.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace EigenCustom {

const std::array<float, 256>& logistic_lut() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int k = 0; k < 256; ++k) t[k] = static_cast<float>(1.0 / (1.0 + std::exp(-15.0 * k / 256.0)));
        return t;
    }();
    return table;
}

float logistic(float u) {
    const std::array<float, 256>& table = logistic_lut();
    const double x = u;
    if (x >= 0.0) {
        if (x >= 14.99) return 1.0f;
        // The factor is 256 / 15, so x = 1 reads entry 17. The 14.99 cutoff keeps the index at 255
        // or below.
        return table[static_cast<int>(x * 17.066666667)];
    }
    if (x <= -14.99) return 0.0f;
    // NaN has no table index (converting it would be undefined); give the midpoint.
    if (std::isnan(x)) return table[0];
    return 1.0f - table[static_cast<int>(x * -17.066666667)];
}

void softmax2(Eigen::MatrixXf& m) {
    if (m.rows() < 1 || m.cols() < 1) return;
    for (Eigen::Index r = 0; r < m.rows(); ++r) {
        float maximum = -INFINITY;
        bool any = false;
        for (Eigen::Index c = 0; c < m.cols(); ++c) {
            const float v = m(r, c);
            // NaN entries take no part in the maximum and become 0 below; a row of nothing but NaN
            // ends as zeros.
            if (std::isnan(v)) continue;
            if (!any || v > maximum) maximum = v;
            any = true;
        }
        float sum = 0.0f;
        for (Eigen::Index c = 0; c < m.cols(); ++c) {
            // 1.4426950 is 1 / ln 2, turning e^x into a power of two. Adding the exponent bias and
            // scaling by 2^23 gives the float's bit pattern. The largest entry comes out near
            // 0.971, not 1, which the division by the sum evens out.
            float y = (m(r, c) - maximum) * 1.4426950f;
            y = (y < -126.0f ? -126.0f : y) + 126.942696f;
            const float scaled = y * 8388608.0f; // 2^23
            std::uint32_t bits;
            if (!(scaled > 0.0f))
                bits = 0; // saturating, NaN included
            else if (scaled >= 4294967296.0f)
                bits = 0xFFFFFFFFu;
            else
                bits = static_cast<std::uint32_t>(scaled);
            const float e = std::bit_cast<float>(bits);
            m(r, c) = e;
            sum += e;
        }
        if (sum > 0.0f) {
            const float inverse = 1.0f / sum;
            for (Eigen::Index c = 0; c < m.cols(); ++c) m(r, c) *= inverse;
        }
    }
}

} // namespace EigenCustom
