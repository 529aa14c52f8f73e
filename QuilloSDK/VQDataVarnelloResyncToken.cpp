#include "QuilloSDK/VQDataVarnelloResyncToken.h"

const QuilloClass& VQDataVarnelloResyncToken::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloResyncToken> descriptor(
        "VQDataVarnelloResyncToken", &QuilloData::classDescriptor(),
        {
            QuilloField::make("value", &VQDataVarnelloResyncToken::setValue),
        });
    return descriptor;
}
