#include "library/PhraseSpotter/DbnModelTables.h"

const int dbn_model_num_rows[4] = {150, 150, 150, 4};
const int dbn_model_num_cols[4] = {2520, 150, 150, 150};
const char dbn_model_feature_desc[] = "melFb=1,deltas=1,winL=10,winR=10,lineKwin=0,lineKpool=0,melSubSamp=0,melSubSampDiffs=0";
const int dbn_model_def_map[4] = {0, 1, 2, 3};
const int dbn_model_num_triphone_senones = 4;
const int dbn_model_num_filler_senones = 0;
const float dbn_model_senone_priors[4] = {};
const float dbn_model_prior_weight = 0.0f;

// The trained tables are the bytes of spotter-model.bin (float32, little-endian), which
// tools/spotter-model/train.py writes. The assembler copies them in, so the 1.7 MB never pass
// through the compiler. The build names the file (SPOTTER_MODEL_FILE) and its digest, so a
// changed file makes a new object even through a compiler cache.
static_assert(sizeof(float) == 4, "the model file holds 32-bit floats");

// clang-format off
#define SPOTTER_TABLE(name, offset, bytes)                                                         \
    ".globl " #name "\n.type " #name ", %object\n.size " #name ", " #bytes "\n.balign 16\n"       \
    #name ":\n.incbin \"" SPOTTER_MODEL_FILE "\", " #offset ", " #bytes "\n"

__asm__(".pushsection .rodata\n"
        "# " SPOTTER_MODEL_SHA256 "\n"
        SPOTTER_TABLE(dbn_model_weights_layer_0, 0, 1512000)
        SPOTTER_TABLE(dbn_model_weights_layer_1, 1512000, 90000)
        SPOTTER_TABLE(dbn_model_weights_layer_2, 1602000, 90000)
        SPOTTER_TABLE(dbn_model_weights_layer_3, 1692000, 2400)
        SPOTTER_TABLE(dbn_model_biases_layer_0, 1694400, 600)
        SPOTTER_TABLE(dbn_model_biases_layer_1, 1695000, 600)
        SPOTTER_TABLE(dbn_model_biases_layer_2, 1695600, 600)
        SPOTTER_TABLE(dbn_model_biases_layer_3, 1696200, 16)
        SPOTTER_TABLE(dbn_model_deltas_min_vals, 1696216, 480)
        SPOTTER_TABLE(dbn_model_deltas_norm_vals, 1696696, 480)
        ".popsection\n");
// clang-format on
