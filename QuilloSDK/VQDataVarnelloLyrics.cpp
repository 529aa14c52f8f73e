#include "QuilloSDK/VQDataVarnelloLyrics.h"

const QuilloClass& VQDataVarnelloLyrics::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloLyrics> descriptor("VQDataVarnelloLyrics", &QuilloData::classDescriptor(), {});
    return descriptor;
}
