#include "QuilloCommandParser/QuilloDataCommandResult.h"

#include "QuilloCommandParser/QuilloDataCommandError.h"
#include "QuilloCommandParser/QuilloDataDynamicResponse.h"
#include "QuilloCommandParser/QuilloDataEnumCommandResultViewType.h"
#include "QuilloCommandParser/QuilloDataEnumEmotion.h"
#include "QuilloCommandParser/QuilloDataEnumIcon.h"
#include "QuilloCommandParser/QuilloDataHTMLData.h"
#include "QuilloCommandParser/QuilloDataHints.h"
#include "QuilloCommandParser/QuilloDataInformationNuggetArray.h"
#include "QuilloCommandParser/QuilloDataNumberArray.h"
#include "QuilloCommandParser/QuilloDataPreview.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDomainUsageArray.h"
#include "QuilloCommandParser/QuilloDataStringArray.h"
#include "QuilloCommandParser/QuilloDataTemplate.h"

const QuilloClass& QuilloDataCommandResult::classDescriptor() {
    static const QuilloClassOf<QuilloDataCommandResult> descriptor(
        "QuilloDataCommandResult", &QuilloData::classDescriptor(),
        {
            QuilloField::make("spokenResponse", &QuilloDataCommandResult::setSpokenResponse),
            QuilloField::make("spokenResponseLong", &QuilloDataCommandResult::setSpokenResponseLong),
            QuilloField::make("writtenResponse", &QuilloDataCommandResult::setWrittenResponse),
            QuilloField::make("writtenResponseLong", &QuilloDataCommandResult::setWrittenResponseLong),
            QuilloField::make("spokenResponseSSML", &QuilloDataCommandResult::setSpokenResponseSSML),
            QuilloField::make("spokenResponseSSMLLong", &QuilloDataCommandResult::setSpokenResponseSSMLLong),
            QuilloField::make("autoListen", &QuilloDataCommandResult::setAutoListen),
            QuilloField::make("userVisibleMode", &QuilloDataCommandResult::setUserVisibleMode),
            QuilloField::make("isRepeat", &QuilloDataCommandResult::setIsRepeat),
            QuilloField::make("additionalInformation", &QuilloDataCommandResult::setAdditionalInformation),
            QuilloField::dictionary("conversationState", &QuilloDataCommandResult::setConversationState),
            QuilloField::make("viewType", &QuilloDataCommandResult::setViewType),
            QuilloField::make("templateName", &QuilloDataCommandResult::setTemplateName),
            QuilloField::make("templateData", &QuilloDataCommandResult::setTemplateData),
            QuilloField::make("combiningTemplateData", &QuilloDataCommandResult::setCombiningTemplateData),
            QuilloField::make("preview", &QuilloDataCommandResult::setPreview),
            QuilloField::make("HTMLData", &QuilloDataCommandResult::setHTMLData),
            QuilloField::make("hints", &QuilloDataCommandResult::setHints),
            QuilloField::make("emotion", &QuilloDataCommandResult::setEmotion),
            QuilloField::make("icon", &QuilloDataCommandResult::setIcon),
            QuilloField::make("responseAudioBytes", &QuilloDataCommandResult::setResponseAudioBytes),
            QuilloField::make("responseAudioEncoding", &QuilloDataCommandResult::setResponseAudioEncoding),
            QuilloField::make("responseAudioError", &QuilloDataCommandResult::setResponseAudioError),
            QuilloField::make("requiredFeatures", &QuilloDataCommandResult::setRequiredFeatures),
            QuilloField::make("clientActionSucceededResult", &QuilloDataCommandResult::setClientActionSucceededResult),
            QuilloField::make("clientActionFailedResult", &QuilloDataCommandResult::setClientActionFailedResult),
            QuilloField::make("requiredFeaturesSupportedResult", &QuilloDataCommandResult::setRequiredFeaturesSupportedResult),
            QuilloField::any("sendBack", &QuilloDataCommandResult::setSendBack),
            QuilloField::make("errorType", &QuilloDataCommandResult::setErrorType),
            QuilloField::make("errorData", &QuilloDataCommandResult::setErrorData),
            QuilloField::make("commandKind", &QuilloDataCommandResult::setCommandKind),
            QuilloField::dictionary("userInfo", &QuilloDataCommandResult::setUserInfo),
            QuilloField::make("domainUsage", &QuilloDataCommandResult::setDomainUsage),
        },
        [] {
            QuilloClassHooks hooks;
            hooks.commandKey = "CommandKind";
            hooks.enums = {{"viewType", &QuilloDataEnumCommandResultViewType::descriptor},
                           {"emotion", &QuilloDataEnumEmotion::descriptor},
                           {"icon", &QuilloDataEnumIcon::descriptor}};
            return hooks;
        }());
    return descriptor;
}

std::shared_ptr<QuilloDataQuilloServerDomainUsageArray> QuilloDataCommandResult::domainUsage() const {
    std::lock_guard lock(domainUsageLock_);
    return domainUsage_;
}

void QuilloDataCommandResult::setDomainUsage(std::shared_ptr<QuilloDataQuilloServerDomainUsageArray> value) {
    std::lock_guard lock(domainUsageLock_);
    domainUsage_ = std::move(value);
}
