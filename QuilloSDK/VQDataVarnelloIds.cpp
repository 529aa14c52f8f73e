#include "QuilloSDK/VQDataVarnelloIds.h"

#include "QuilloSDK/VQDataVarnelloId.h"

const QuilloClass& VQDataVarnelloIds::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloIds> descriptor("VQDataVarnelloIds", &QuilloDataArray::classDescriptor(), {}, [] {
        QuilloClassHooks hooks;
        hooks.childClass = {QuilloElementClass::Kind::Object, &VQDataVarnelloId::classDescriptor};
        return hooks;
    }());
    return descriptor;
}
