#pragma once

#include "library/PhraseSpotter/EigenCustom.h"

// Runs a batch of feature vectors (one per row) through a network; output row b holds the
// outputs for input row b.
class NNFwdPass {
public:
    virtual void fwd_pass(const EigenCustom::RowMatrixXf& input, Eigen::MatrixXf& output) = 0;
    virtual ~NNFwdPass() = default;
};
