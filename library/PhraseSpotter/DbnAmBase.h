#pragma once

#include "library/PhraseSpotter/DbnFeatureDescription.h"
#include "library/PhraseSpotter/DbnModelDefinition.h"
#include "library/PhraseSpotter/MelDeltasNorm.h"
#include "library/PhraseSpotter/NNFwdPass.h"
#include "library/PhraseSpotter/SenonePrior.h"

#include <memory>

// What the acoustic-score pipeline needs of a model.
class DbnAmBase {
public:
    virtual ~DbnAmBase() = default;
    virtual DbnFeatureDescription& getFeatureDesc() = 0;
    virtual MelDeltasNorm& getMelDeltasNorm() = 0;
    virtual SenonePrior& getPriors() = 0;
    virtual float getPriorWeight() = 0;
    virtual DbnModelDefinition& getDbnModelDef() = 0;
    // A new forward pass; it must not outlive the model.
    virtual std::unique_ptr<NNFwdPass> createFwdPass() = 0;
};
