#include "QuilloSDK/VQDataVarnelloLyricsDetail.h"

#include "QuilloSDK/VQDataVarnelloAlignedLyrics.h"
#include "QuilloSDK/VQDataVarnelloLyrics.h"

const QuilloClass& VQDataVarnelloLyricsDetail::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloLyricsDetail> descriptor(
        "VQDataVarnelloLyricsDetail", &QuilloData::classDescriptor(),
        {
            QuilloField::make("alignedLyrics", &VQDataVarnelloLyricsDetail::setAlignedLyrics),
            QuilloField::make("lyrics", &VQDataVarnelloLyricsDetail::setLyrics),
        });
    return descriptor;
}
