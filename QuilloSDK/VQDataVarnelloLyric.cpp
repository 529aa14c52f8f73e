#include "QuilloSDK/VQDataVarnelloLyric.h"

const QuilloClass& VQDataVarnelloLyric::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloLyric> descriptor("VQDataVarnelloLyric", &QuilloData::classDescriptor(),
                                                               {
                                                                   QuilloField::make("type", &VQDataVarnelloLyric::setType),
                                                                   QuilloField::make("start", &VQDataVarnelloLyric::setStart),
                                                                   QuilloField::make("text", &VQDataVarnelloLyric::setText),
                                                               });
    return descriptor;
}
