#include "QuilloSDK/VQDataVarnelloArtists.h"

#include "QuilloSDK/VQDataVarnelloArtist.h"

const QuilloClass& VQDataVarnelloArtists::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloArtists> descriptor(
        "VQDataVarnelloArtists", &QuilloDataArray::classDescriptor(), {}, [] {
            QuilloClassHooks hooks;
            hooks.childClass = {QuilloElementClass::Kind::Object, &VQDataVarnelloArtist::classDescriptor};
            return hooks;
        }());
    return descriptor;
}
