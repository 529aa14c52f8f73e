/*
 * Thin accessors over the constants of DbnModelTables.h; the literal 4 must match the size of
 * dbn_model_def_map there.
 */
#include "library/PhraseSpotter/DbnModelDefAsSource.h"

#include "library/PhraseSpotter/DbnModelTables.h"

int DbnModelDefAsSource::numTriphoneSenones() { return dbn_model_num_triphone_senones; }
int DbnModelDefAsSource::numFillerSenones() { return dbn_model_num_filler_senones; }
int DbnModelDefAsSource::mapLength() { return 4; }
const int* DbnModelDefAsSource::map() { return dbn_model_def_map; }
