#include "QuilloSDK/VQDataVarnelloAlbums.h"

#include "QuilloSDK/VQDataVarnelloAlbum.h"

const QuilloClass& VQDataVarnelloAlbums::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloAlbums> descriptor(
        "VQDataVarnelloAlbums", &QuilloDataArray::classDescriptor(), {}, [] {
            QuilloClassHooks hooks;
            hooks.childClass = {QuilloElementClass::Kind::Object, &VQDataVarnelloAlbum::classDescriptor};
            return hooks;
        }());
    return descriptor;
}
