#include "QuilloSDK/VQDataVarnelloBuyLink.h"

const QuilloClass& VQDataVarnelloBuyLink::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloBuyLink> descriptor(
        "VQDataVarnelloBuyLink", &QuilloData::classDescriptor(),
        {
            QuilloField::make("status", &VQDataVarnelloBuyLink::setStatus),
            QuilloField::make("store", &VQDataVarnelloBuyLink::setStore),
            QuilloField::make("storeName", &VQDataVarnelloBuyLink::setStoreName),
            QuilloField::make("url", &VQDataVarnelloBuyLink::setUrl),
            QuilloField::make("urlTitle", &VQDataVarnelloBuyLink::setUrlTitle),
        });
    return descriptor;
}
