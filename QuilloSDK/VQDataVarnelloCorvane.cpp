#include "QuilloSDK/VQDataVarnelloCorvane.h"

#include "QuilloSDK/VQDataVarnelloMessages.h"
#include "QuilloSDK/VQDataVarnelloTracksGrouped.h"

const QuilloClass& VQDataVarnelloCorvane::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloCorvane> descriptor(
        "VQDataVarnelloCorvane", &QuilloData::classDescriptor(),
        {
            QuilloField::make("searchID", &VQDataVarnelloCorvane::setSearchID),
            QuilloField::make("contentType", &VQDataVarnelloCorvane::setContentType),
            QuilloField::make("messageType", &VQDataVarnelloCorvane::setMessageType),
            QuilloField::make("messagePersistence", &VQDataVarnelloCorvane::setMessagePersistence),
            QuilloField::make("messageInlineTitleTop", &VQDataVarnelloCorvane::setMessageInlineTitleTop),
            QuilloField::make("messageInlineTextTop", &VQDataVarnelloCorvane::setMessageInlineTextTop),
            QuilloField::make("messageInlineMoreTipsAnchorTop", &VQDataVarnelloCorvane::setMessageInlineMoreTipsAnchorTop),
            QuilloField::make("messageInlineButtonsTop", &VQDataVarnelloCorvane::setMessageInlineButtonsTop),
            QuilloField::make("messageInlineTextAutoShowTop", &VQDataVarnelloCorvane::setMessageInlineTextAutoShowTop),
            QuilloField::make("errorNo", &VQDataVarnelloCorvane::setErrorNo),
            QuilloField::make("messages", &VQDataVarnelloCorvane::setMessages),
            QuilloField::make("tracksGrouped", &VQDataVarnelloCorvane::setTracksGrouped),
        });
    return descriptor;
}
