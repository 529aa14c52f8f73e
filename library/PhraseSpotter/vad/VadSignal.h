#pragma once

// Small signal helpers of the voice-activity detector.

// output[i] = median of input[i], input[i+1], input[i+2] for i = 0 .. n-3; nothing for n < 3.
void medianFilter(const float* input, float* output, int n);
// A Hamming window of n points (0.54 - 0.46 cos(2 pi i / (n - 1))).
void hamming(float* window, int n);
// A rectangular window: n ones.
void rectw(float* window, int n);
