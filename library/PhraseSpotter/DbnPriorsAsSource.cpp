/*
 * Thin accessors over DbnModelTables.h; length() must match the size of dbn_model_senone_priors.
 */
#include "library/PhraseSpotter/DbnPriorsAsSource.h"

#include "library/PhraseSpotter/DbnModelTables.h"

int DbnPriorsAsSource::length() { return 4; }
const float* DbnPriorsAsSource::priors() { return dbn_model_senone_priors; }
float DbnPriorsAsSource::priorWeight() { return dbn_model_prior_weight; }
