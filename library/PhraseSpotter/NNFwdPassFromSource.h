#pragma once

#include "library/PhraseSpotter/MultiLayerNNModelFromSource.h"
#include "library/PhraseSpotter/NNFwdPass.h"

#include <vector>

// Logistic hidden layers and a softmax output layer. A live pass has a handful of frames
// (about six per 125 ms block): their products read each layer's weight panels once for all
// the frames; a larger batch takes one general product per layer. The buffers are reused
// between calls, so a live pass allocates nothing once the first has run.
class NNFwdPassFromSource : public NNFwdPass {
public:
    explicit NNFwdPassFromSource(const MultiLayerNNModelFromSource& model) : model_(model) {}

    void fwd_pass(const EigenCustom::RowMatrixXf& input, Eigen::MatrixXf& output) override;

    bool softmax = true;

private:
    void generalPass(const EigenCustom::RowMatrixXf& input, Eigen::MatrixXf& output);

    const MultiLayerNNModelFromSource& model_;
    // The few-frame pass: products and activations, one frame after another.
    std::vector<float> products_;
    std::vector<float> activations_[2];
    // The general pass.
    Eigen::MatrixXf a_;
    Eigen::MatrixXf b_;
    Eigen::MatrixXf product_;
};
