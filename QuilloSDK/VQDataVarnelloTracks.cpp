#include "QuilloSDK/VQDataVarnelloTracks.h"

#include "QuilloSDK/VQDataVarnelloTrack.h"

const QuilloClass& VQDataVarnelloTracks::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloTracks> descriptor(
        "VQDataVarnelloTracks", &QuilloDataArray::classDescriptor(), {}, [] {
            QuilloClassHooks hooks;
            hooks.childClass = {QuilloElementClass::Kind::Object, &VQDataVarnelloTrack::classDescriptor};
            return hooks;
        }());
    return descriptor;
}
