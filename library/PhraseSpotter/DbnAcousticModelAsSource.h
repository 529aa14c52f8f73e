#pragma once

// The compiled-in network: shape, weights, biases, delta statistics and feature description.
class DbnAcousticModelAsSource {
public:
    static int numLayers();
    static int numRows(int layer);
    static int numCols(int layer);
    // Null outside 0 .. numLayers() - 1.
    static const float* weightsForLayer(int layer);
    static const float* biasesForLayer(int layer);
    static int deltasMinValsSize();
    static int deltasNormValsSize();
    static const float* deltasMinVals();
    static const float* deltasNormVals();
    static const char* serializedFeatureDesc();
};
