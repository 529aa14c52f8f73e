#include "QuilloCommandParser/QuilloDataDynamicResponse.h"

#include "QuilloCommandParser/QuilloDataEnumDynamicResponseViewType.h"
#include "QuilloCommandParser/QuilloDataEnumEmotion.h"
#include "QuilloCommandParser/QuilloDataEnumIcon.h"
#include "QuilloCommandParser/QuilloDataHints.h"
#include "QuilloCommandParser/QuilloDataNumberArray.h"
#include "QuilloCommandParser/QuilloDataTemplate.h"

const QuilloClass& QuilloDataDynamicResponse::classDescriptor() {
    static const QuilloClassOf<QuilloDataDynamicResponse> descriptor(
        "QuilloDataDynamicResponse", &QuilloData::classDescriptor(),
        {
            QuilloField::make("spokenResponse", &QuilloDataDynamicResponse::setSpokenResponse),
            QuilloField::make("spokenResponseLong", &QuilloDataDynamicResponse::setSpokenResponseLong),
            QuilloField::make("writtenResponse", &QuilloDataDynamicResponse::setWrittenResponse),
            QuilloField::make("writtenResponseLong", &QuilloDataDynamicResponse::setWrittenResponseLong),
            QuilloField::make("autoListen", &QuilloDataDynamicResponse::setAutoListen),
            QuilloField::make("userVisibleMode", &QuilloDataDynamicResponse::setUserVisibleMode),
            QuilloField::dictionary("conversationState", &QuilloDataDynamicResponse::setConversationState),
            QuilloField::make("conversationStateTime", &QuilloDataDynamicResponse::setConversationStateTime),
            QuilloField::make("viewType", &QuilloDataDynamicResponse::setViewType),
            QuilloField::make("templateName", &QuilloDataDynamicResponse::setTemplateName),
            QuilloField::make("templateData", &QuilloDataDynamicResponse::setTemplateData),
            QuilloField::make("smallScreenHTML", &QuilloDataDynamicResponse::setSmallScreenHTML),
            QuilloField::make("largeScreenHTML", &QuilloDataDynamicResponse::setLargeScreenHTML),
            QuilloField::make("hints", &QuilloDataDynamicResponse::setHints),
            QuilloField::make("emotion", &QuilloDataDynamicResponse::setEmotion),
            QuilloField::make("icon", &QuilloDataDynamicResponse::setIcon),
        },
        [] {
            QuilloClassHooks hooks;
            hooks.enums = {{"viewType", &QuilloDataEnumDynamicResponseViewType::descriptor},
                           {"emotion", &QuilloDataEnumEmotion::descriptor},
                           {"icon", &QuilloDataEnumIcon::descriptor}};
            return hooks;
        }());
    return descriptor;
}
