/*
 * Gives access to network tables compiled into the program, so a model can be set up without
 * reading a file. Per-layer getters share one range check and answer 0 or null for a layer outside
 * it. The returned pointers refer to the tables themselves, so callers must not free them.
 */
#include "library/PhraseSpotter/DbnAcousticModelAsSource.h"

#include "library/PhraseSpotter/DbnModelTables.h"

namespace {
// Indexed by layer, so the order here must match the bias list and the row and column counts.
const float* const kWeights[] = {dbn_model_weights_layer_0, dbn_model_weights_layer_1, dbn_model_weights_layer_2,
                                 dbn_model_weights_layer_3};
const float* const kBiases[] = {dbn_model_biases_layer_0, dbn_model_biases_layer_1, dbn_model_biases_layer_2,
                                dbn_model_biases_layer_3};
bool inRange(int layer) { return layer >= 0 && layer < DbnAcousticModelAsSource::numLayers(); }
} // namespace

// This count is the bound inRange uses, so it must equal the length of both pointer lists.
int DbnAcousticModelAsSource::numLayers() { return 4; }
int DbnAcousticModelAsSource::numRows(int layer) { return inRange(layer) ? dbn_model_num_rows[layer] : 0; }
int DbnAcousticModelAsSource::numCols(int layer) { return inRange(layer) ? dbn_model_num_cols[layer] : 0; }
const float* DbnAcousticModelAsSource::weightsForLayer(int layer) { return inRange(layer) ? kWeights[layer] : nullptr; }
const float* DbnAcousticModelAsSource::biasesForLayer(int layer) { return inRange(layer) ? kBiases[layer] : nullptr; }
int DbnAcousticModelAsSource::deltasMinValsSize() { return 120; }
int DbnAcousticModelAsSource::deltasNormValsSize() { return 120; }
const float* DbnAcousticModelAsSource::deltasMinVals() { return dbn_model_deltas_min_vals; }
const float* DbnAcousticModelAsSource::deltasNormVals() { return dbn_model_deltas_norm_vals; }
const char* DbnAcousticModelAsSource::serializedFeatureDesc() { return dbn_model_feature_desc; }
