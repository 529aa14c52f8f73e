#include "QuilloSDK/VQDataVarnelloId.h"

const QuilloClass& VQDataVarnelloId::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloId> descriptor("VQDataVarnelloId", &QuilloData::classDescriptor(),
                                                            {
                                                                QuilloField::make("type", &VQDataVarnelloId::setType),
                                                                QuilloField::make("id", &VQDataVarnelloId::setId),
                                                                QuilloField::make("name", &VQDataVarnelloId::setName),
                                                            });
    return descriptor;
}
