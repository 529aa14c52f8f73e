#pragma once

#include "library/PhraseSpotter/MultiLayerNNModelFromSource.h"
#include "library/PhraseSpotter/NNFwdPass.h"

// Logistic hidden layers and a softmax output layer, one single-precision product per layer
// per batch; the buffers are reused between calls.
class NNFwdPassFromSource : public NNFwdPass {
public:
    explicit NNFwdPassFromSource(const MultiLayerNNModelFromSource& model) : model_(model) {}

    void fwd_pass(const EigenCustom::RowMatrixXf& input, Eigen::MatrixXf& output) override;

    bool softmax = true;

private:
    const MultiLayerNNModelFromSource& model_;
    Eigen::MatrixXf a_;
    Eigen::MatrixXf b_;
    Eigen::MatrixXf product_;
};
