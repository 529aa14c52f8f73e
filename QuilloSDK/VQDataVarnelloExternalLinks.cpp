#include "QuilloSDK/VQDataVarnelloExternalLinks.h"

#include "QuilloSDK/VQDataVarnelloExternalLink.h"

const QuilloClass& VQDataVarnelloExternalLinks::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloExternalLinks> descriptor(
        "VQDataVarnelloExternalLinks", &QuilloDataArray::classDescriptor(), {}, [] {
            QuilloClassHooks hooks;
            hooks.childClass = {QuilloElementClass::Kind::Object, &VQDataVarnelloExternalLink::classDescriptor};
            return hooks;
        }());
    return descriptor;
}
