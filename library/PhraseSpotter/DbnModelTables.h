/*
 * Array sizes here must agree with the row and column counts and with the byte sizes in
 * DbnModelTables.cpp, since the linker does not compare them: 150 * 2520 = 378000 floats, or
 * 1512000 bytes, for layer 0.
 */
#pragma once

// The compiled-in spotter model: the trained tables come from spotter-model.bin
// (tools/spotter-model/train.py writes it).
extern const int dbn_model_num_rows[4];
// From the second layer on, columns equal the rows of the layer before.
extern const int dbn_model_num_cols[4];
extern const float dbn_model_weights_layer_0[378000];
extern const float dbn_model_weights_layer_1[22500];
extern const float dbn_model_weights_layer_2[22500];
extern const float dbn_model_weights_layer_3[600];
extern const float dbn_model_biases_layer_0[150];
extern const float dbn_model_biases_layer_1[150];
extern const float dbn_model_biases_layer_2[150];
extern const float dbn_model_biases_layer_3[4];
extern const float dbn_model_deltas_min_vals[120];
extern const float dbn_model_deltas_norm_vals[120];
extern const char dbn_model_feature_desc[];
extern const int dbn_model_def_map[4];
extern const int dbn_model_num_triphone_senones;
extern const int dbn_model_num_filler_senones;
extern const float dbn_model_senone_priors[4];
extern const float dbn_model_prior_weight;
