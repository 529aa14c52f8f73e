#pragma once

// Pixman's Gaussian convolution called directly, one pass at a time: the bare figure of the blur
// benchmarks and the reference of the blur's tests.
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace pixmanpasses {

// A normalised Gaussian of three standard deviations either side, for a row or a column.
inline std::vector<pixman_fixed_t> kernel(double sigma, bool horizontal) {
    const int half = static_cast<int>(std::ceil(3 * sigma)), size = 2 * half + 1;
    std::vector<double> w(static_cast<std::size_t>(size));
    double sum = 0;
    for (int i = 0; i < size; ++i)
        sum += w[static_cast<std::size_t>(i)] = std::exp(-double((i - half) * (i - half)) / (2 * sigma * sigma));
    std::vector<pixman_fixed_t> p{pixman_int_to_fixed(horizontal ? size : 1), pixman_int_to_fixed(horizontal ? 1 : size)};
    for (double v : w) p.push_back(pixman_double_to_fixed(v / sum));
    return p;
}

// One pass from `from` into `to`, edges extended.
inline void pass(std::uint32_t* from, std::uint32_t* to, const std::vector<pixman_fixed_t>& k, int width, int height) {
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, from, width * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, to, width * 4);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    pixman_image_set_filter(src, PIXMAN_FILTER_CONVOLUTION, k.data(), static_cast<int>(k.size()));
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, width, height);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

} // namespace pixmanpasses
