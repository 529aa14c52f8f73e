#pragma once

// Kernels of the optional line-kernel and mel sub-sampling feature groups.
class ConvolutionFeatures {
public:
    static const float k1[5][5];
    static const float k2[5][5];
    static const float subSamplingKernel[6];

    // Five input rows of length N to three outputs of length M = N - 4. 0 on success, 1 on a
    // shape error (with one line on stderr).
    [[nodiscard]] static int apply5x5LineKernels(const float* const* inputs, int numInputs, int N, float* const* outputs,
                                                 int numOutputs, int M);
    // K maxima over windows of a starting every s.
    [[nodiscard]] static int maxPool(const float* input, int N, int a, int s, float* output, int K);
    // K dot products of the kernel (length a) with the input starting every s.
    [[nodiscard]] static int conv1d(const float* input, int N, const float* kernel, int a, int s, float* output, int K);
};
