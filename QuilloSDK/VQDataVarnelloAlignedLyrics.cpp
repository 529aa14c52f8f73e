#include "QuilloSDK/VQDataVarnelloAlignedLyrics.h"

#include "QuilloSDK/VQDataVarnelloLyric.h"

const QuilloClass& VQDataVarnelloAlignedLyrics::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloAlignedLyrics> descriptor(
        "VQDataVarnelloAlignedLyrics", &QuilloDataArray::classDescriptor(),
        {
            QuilloField::make("ref", &VQDataVarnelloAlignedLyrics::setRef),
            QuilloField::make("offset", &VQDataVarnelloAlignedLyrics::setOffset),
            QuilloField::make("duration", &VQDataVarnelloAlignedLyrics::setDuration),
            QuilloField::make("expiration", &VQDataVarnelloAlignedLyrics::setExpiration),
        },
        [] {
            QuilloClassHooks hooks;
            hooks.childClass = {QuilloElementClass::Kind::Object, &VQDataVarnelloLyric::classDescriptor};
            return hooks;
        }());
    return descriptor;
}
