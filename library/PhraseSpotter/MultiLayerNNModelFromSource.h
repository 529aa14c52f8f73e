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
        // Outputs in panels of this many: a panel's weights for one input are side by side.
        static constexpr int kPanelRows = 8;

        Layer(int rows, int cols, const float* weights, const float* biases);
        Eigen::Map<const Eigen::VectorXf> biases;
        // Column-major: the weight from input c to output r is element r + c * rows.
        Eigen::Map<const Eigen::MatrixXf> weights;
        // The same weights panel by panel, for products over a few frames that read them once:
        // panel p holds, for each input c in turn, the weights of outputs 8p .. 8p + 7 (zero
        // past the last output).
        std::vector<float> panels;
        int panelCount() const { return static_cast<int>((weights.rows() + kPanelRows - 1) / kPanelRows); }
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
