#pragma once

#include "library/PhraseSpotter/DbnFeatureDescription.h"
#include "library/PhraseSpotter/MelDeltasNorm.h"

#include <Eigen/Dense>

#include <memory>
#include <vector>

// A feed-forward network as views over weight and bias arrays owned elsewhere, with the feature
// description and delta normalisation that belong to it.
class MultiLayerNNModelFromSource {
public:
    struct Layer {
        Layer(int rows, int cols, const float* weights, const float* biases)
            : biases(biases, rows), weights(weights, rows, cols) {}
        Eigen::Map<const Eigen::VectorXf> biases;
        // Column-major: the weight from input c to output r is element r + c * rows.
        Eigen::Map<const Eigen::MatrixXf> weights;
    };

    MultiLayerNNModelFromSource();
    MultiLayerNNModelFromSource(const MultiLayerNNModelFromSource&) = delete;
    MultiLayerNNModelFromSource& operator=(const MultiLayerNNModelFromSource&) = delete;

    // R outputs, K inputs; the arrays must outlive the model.
    void addLayer(int R, int K, const float* weights, const float* biases);
    int numInputs() const;
    int numOutputs() const;

    const std::vector<std::unique_ptr<Layer>>& layers() const { return layers_; }
    MelDeltasNorm& deltasNorm() { return deltasNorm_; }
    DbnFeatureDescription& featureDesc() { return featureDesc_; }

private:
    MelDeltasNorm deltasNorm_;
    DbnFeatureDescription featureDesc_;
    std::vector<std::unique_ptr<Layer>> layers_;
};
