#include "QuilloSDK/VQDataVarnelloMessages.h"

const QuilloClass& VQDataVarnelloMessages::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloMessages> descriptor("VQDataVarnelloMessages", &QuilloDataArray::classDescriptor(),
                                                                  {});
    return descriptor;
}
