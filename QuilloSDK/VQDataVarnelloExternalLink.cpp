#include "QuilloSDK/VQDataVarnelloExternalLink.h"

const QuilloClass& VQDataVarnelloExternalLink::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloExternalLink> descriptor(
        "VQDataVarnelloExternalLink", &QuilloData::classDescriptor(),
        {
            QuilloField::make("title", &VQDataVarnelloExternalLink::setTitle),
            QuilloField::make("altTitle", &VQDataVarnelloExternalLink::setAltTitle),
            QuilloField::make("subtitle", &VQDataVarnelloExternalLink::setSubtitle),
            QuilloField::make("altSubtitle", &VQDataVarnelloExternalLink::setAltSubtitle),
            QuilloField::make("image", &VQDataVarnelloExternalLink::setImage),
            QuilloField::make("altImage", &VQDataVarnelloExternalLink::setAltImage),
            QuilloField::make("url", &VQDataVarnelloExternalLink::setUrl),
            QuilloField::make("altUrl", &VQDataVarnelloExternalLink::setAltUrl),
            QuilloField::make("urlBrowser", &VQDataVarnelloExternalLink::setUrlBrowser),
            QuilloField::make("altUrlBrowser", &VQDataVarnelloExternalLink::setAltUrlBrowser),
            QuilloField::make("section", &VQDataVarnelloExternalLink::setSection),
            QuilloField::make("itemCount", &VQDataVarnelloExternalLink::setItemCount),
        });
    return descriptor;
}
