/*
 * Holds the parts of the compiled-in model as members and lends most of them out by reference, so
 * what the getters return is valid only while this object lives.
 */
#pragma once

#include "library/PhraseSpotter/DbnAmBase.h"
#include "library/PhraseSpotter/DbnModelDefinition.h"
#include "library/PhraseSpotter/MultiLayerNNModelFromSource.h"
#include "library/PhraseSpotter/SenonePrior.h"

// The compiled-in model, viewed from its constant tables (nothing is loaded from files).
class DbnAmAsSource : public DbnAmBase {
public:
    DbnAmAsSource();

    DbnFeatureDescription& getFeatureDesc() override { return network_.featureDesc(); }
    MelDeltasNorm& getMelDeltasNorm() override { return network_.deltasNorm(); }
    SenonePrior& getPriors() override { return priors_; }
    float getPriorWeight() override { return priorWeight_; }
    DbnModelDefinition& getDbnModelDef() override { return modelDef_; }
    std::unique_ptr<NNFwdPass> createFwdPass() override;

    const MultiLayerNNModelFromSource& network() const { return network_; }

private:
    DbnModelDefinition modelDef_;
    // Forward passes are created on this member, so it must stay in place while one is in use.
    MultiLayerNNModelFromSource network_;
    SenonePrior priors_;
    float priorWeight_;
};
