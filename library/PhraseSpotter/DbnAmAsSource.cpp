/*
 * Fills a model definition, priors and a layered network from compiled-in tables during
 * construction, then serves them to the scoring pipeline through the base class. createFwdPass
 * hands out passes built on the same network_, so the model has to live as long as they do.
 */
#include "library/PhraseSpotter/DbnAmAsSource.h"

#include "library/PhraseSpotter/DbnAcousticModelAsSource.h"
#include "library/PhraseSpotter/DbnModelDefAsSource.h"
#include "library/PhraseSpotter/DbnPriorsAsSource.h"
#include "library/PhraseSpotter/NNFwdPassFromSource.h"

#include <iostream>

DbnAmAsSource::DbnAmAsSource() : priorWeight_(DbnPriorsAsSource::priorWeight()) {
    modelDef_.setModelDef(DbnModelDefAsSource::numTriphoneSenones(), DbnModelDefAsSource::numFillerSenones(),
                          DbnModelDefAsSource::map(), DbnModelDefAsSource::mapLength());
    priors_.setPriors(DbnPriorsAsSource::priors(), DbnPriorsAsSource::length());
    // The index must stay below numLayers(), because the weight and bias lookups give null beyond
    // it.
    for (int i = 0; i < DbnAcousticModelAsSource::numLayers(); ++i) {
        network_.addLayer(DbnAcousticModelAsSource::numRows(i), DbnAcousticModelAsSource::numCols(i),
                          DbnAcousticModelAsSource::weightsForLayer(i), DbnAcousticModelAsSource::biasesForLayer(i));
    }
    network_.deltasNorm().setDeltasMinVals(DbnAcousticModelAsSource::deltasMinVals(),
                                           DbnAcousticModelAsSource::deltasMinValsSize());
    network_.deltasNorm().setDeltasNormVals(DbnAcousticModelAsSource::deltasNormVals(),
                                            DbnAcousticModelAsSource::deltasNormValsSize());
    const char* text = DbnAcousticModelAsSource::serializedFeatureDesc();
    // A bad description is only reported: construction goes on with whatever pieces were read
    // before the error.
    if (network_.featureDesc().deserialize(text) != 0)
        std::cerr << "ERROR: DbnAmAsSource: error when deserializing feature description (" << text << ")\n";
}

std::unique_ptr<NNFwdPass> DbnAmAsSource::createFwdPass() { return std::make_unique<NNFwdPassFromSource>(network_); }
