#pragma once

// The compiled-in class priors and their weight.
class DbnPriorsAsSource {
public:
    static int length();
    static const float* priors();
    static float priorWeight();
};
