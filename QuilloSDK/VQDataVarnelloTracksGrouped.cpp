#include "QuilloSDK/VQDataVarnelloTracksGrouped.h"

#include "QuilloSDK/VQDataVarnelloTrackNameGroup.h"

const QuilloClass& VQDataVarnelloTracksGrouped::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloTracksGrouped> descriptor(
        "VQDataVarnelloTracksGrouped", &QuilloDataArray::classDescriptor(), {}, [] {
            QuilloClassHooks hooks;
            hooks.childClass = {QuilloElementClass::Kind::Object, &VQDataVarnelloTrackNameGroup::classDescriptor};
            return hooks;
        }());
    return descriptor;
}
