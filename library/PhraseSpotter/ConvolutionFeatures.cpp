/*
 * Computes fixed-kernel features from plain float arrays: line responses over five input rows, and
 * window maxima or weighted sums along a single row. The functions keep no state and write into
 * buffers the caller has sized. Pooling and convolution share one window rule: window k starts at
 * k * s and is cut short at the end of the input.
 */
#include "library/PhraseSpotter/ConvolutionFeatures.h"

#include "library/PhraseSpotter/SpotterCheck.h"

#include <algorithm>
#include <cmath>
#include <iostream>

// The first index is the offset along the input, the second the input row. Weights sum to zero (-5
// + 10 - 5), so a constant input gives no response.
const float ConvolutionFeatures::k1[5][5] = {
    {-1, -1, -1, -1, -1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {0, 0, 0, 0, 0}, {-1, -1, -1, -1, -1},
};

namespace {
// Symmetric about its middle entry, so the 5x5 table built from it is symmetric too.
constexpr float kDiagonal[9] = {-0.495681f, -0.683181f, -0.604011f, 0.054319f, 1.382719f,
                                0.054319f,  -0.604011f, -0.683181f, -0.495681f};
}

// Element (m, j) depends only on m + j.
const float ConvolutionFeatures::k2[5][5] = {
    {kDiagonal[0], kDiagonal[1], kDiagonal[2], kDiagonal[3], kDiagonal[4]},
    {kDiagonal[1], kDiagonal[2], kDiagonal[3], kDiagonal[4], kDiagonal[5]},
    {kDiagonal[2], kDiagonal[3], kDiagonal[4], kDiagonal[5], kDiagonal[6]},
    {kDiagonal[3], kDiagonal[4], kDiagonal[5], kDiagonal[6], kDiagonal[7]},
    {kDiagonal[4], kDiagonal[5], kDiagonal[6], kDiagonal[7], kDiagonal[8]},
};

// The weights sum to 1, so a full window over a constant input returns that constant.
const float ConvolutionFeatures::subSamplingKernel[6] = {0.125f, 0.125f, 0.25f, 0.25f, 0.125f, 0.125f};

int ConvolutionFeatures::apply5x5LineKernels(const float* const* p, int numInputs, int N, float* const* outputs, int numOutputs,
                                             int M) {
    if (numInputs != 5) {
        std::cerr << "ERROR: ConvolutionFeatures::apply5x5LineKernels: expecting 5 input columns, not " << numInputs << "\n";
        return 1;
    }
    if (numOutputs != 3) {
        std::cerr << "ERROR: ConfolutionFeatures::apply5x5LineKernels: expecting 3 output columns, not " << numOutputs << "\n";
        return 1;
    }
    // The loop below reads up to index (M - 1) + 4, which this equality makes exactly N - 1.
    if (N != M + 4) {
        std::cerr << "ERROR: ConvolutionFeatures::apply5x5LineKernels: output_length (" << M
                  << ") must be equal to input_length (" << N << ") - 4\n";
        return 1;
    }
    for (int k = 0; k < M; ++k) {
        double s0 = 0.0, s1 = 0.0, s2 = 0.0;
        for (int j = 0; j < 5; ++j) {
            for (int m = 0; m < 5; ++m) {
                const float x = p[j][k + m];
                s0 += k1[m][j] * x;
                s1 += k2[m][j] * x;
                // Reading the table with its first index reversed gives the opposite diagonal, so
                // no third table is needed.
                s2 += k2[4 - m][j] * x;
            }
        }
        outputs[0][k] = static_cast<float>(s0);
        outputs[1][k] = static_cast<float>(s1);
        outputs[2][k] = static_cast<float>(s2);
    }
    return 0;
}

int ConvolutionFeatures::maxPool(const float* input, int N, int a, int s, float* output, int K) {
    for (int k = 0; k < K; ++k) {
        // With N = 10, a = 4 and s = 3, window 3 starts at 9 and covers one value. Window 4 would
        // start at 12 and fails, after the first four outputs have been written.
        const int x = k * s;
        if (x >= N) {
            std::cerr << "ERROR: ConvolutionFeatures::maxPool: start of window (" << x << ") >= input length (" << N << ")\n";
            return 1;
        }
        output[k] = *std::max_element(input + x, input + std::min(N, x + a));
    }
    return 0;
}

int ConvolutionFeatures::conv1d(const float* input, int N, const float* kernel, int a, int s, float* output, int K) {
    for (int k = 0; k < K; ++k) {
        const int x = k * s;
        SPOTTER_CHECK(x < N);
        float sum = 0.0f;
        // A window that overruns the input uses only the leading kernel weights, without rescaling
        // the sum. The fused multiply-add rounds once per step.
        for (int t = 0; t < std::min(a, N - x); ++t) sum = std::fmaf(kernel[t], input[x + t], sum);
        output[k] = sum;
    }
    return 0;
}
