#pragma once

#include "library/PhraseSpotter/DbnModelDefinition.h"
#include "library/PhraseSpotter/EigenCustom.h"
#include "library/PhraseSpotter/NNFwdPass.h"
#include "library/PhraseSpotter/SenonePrior.h"
#include "library/PhraseSpotter/T6AScoreSet.h"

#include <memory>

// Runs the network on every (frame skip + 1)-th feature vector and writes integer log scores,
// each row relative to its best class, into the score set.
class DbnAScoreCalculator {
public:
    DbnAScoreCalculator(float priorWeight, std::unique_ptr<NNFwdPass> fwdPass, const SenonePrior& priors,
                        const DbnModelDefinition& modelDef, int n_mgau, int capacity);
    virtual ~DbnAScoreCalculator() = default;

    // rows feature rows of cols values each (row-major); aux: auxRows values (one column), may be null.
    void process(const float* features, int rows, int cols, const float* aux, int auxRows);

    T6AScoreSet& scoreSet() { return scores_; }
    int n_mgau() const { return nMgau_; }
    NNFwdPass& fwdPass() { return *fwdPass_; }

    int frameScaleMinClassId = 0;
    int frame_skip = 0;
    int skip_frames_current_frame = 0;

private:
    float priorWeight_;
    const DbnModelDefinition& modelDef_;
    const SenonePrior& priors_;
    std::unique_ptr<NNFwdPass> fwdPass_;
    T6AScoreSet scores_;
    int nMgau_;
    EigenCustom::RowMatrixXf selected_;
    Eigen::MatrixXf posteriors_;
};
