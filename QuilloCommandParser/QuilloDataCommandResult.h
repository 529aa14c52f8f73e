#pragma once

#include "QuilloCommandParser/QuilloData.h"
#include <mutex>

class QuilloDataCommandError;
class QuilloDataDynamicResponse;
class QuilloDataHTMLData;
class QuilloDataHints;
class QuilloDataInformationNuggetArray;
class QuilloDataNumberArray;
class QuilloDataPreview;
class QuilloDataQuilloServerDomainUsageArray;
class QuilloDataStringArray;
class QuilloDataTemplate;

// One command result. The queries attach the response's domain-usage list to every result,
// so that field is shared and read and written atomically.
class VQ_EXPORT QuilloDataCommandResult : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& spokenResponse() const { return spokenResponse_; }
    void setSpokenResponse(std::optional<std::string> value) { spokenResponse_ = std::move(value); }
    const std::optional<std::string>& spokenResponseLong() const { return spokenResponseLong_; }
    void setSpokenResponseLong(std::optional<std::string> value) { spokenResponseLong_ = std::move(value); }
    const std::optional<std::string>& writtenResponse() const { return writtenResponse_; }
    void setWrittenResponse(std::optional<std::string> value) { writtenResponse_ = std::move(value); }
    const std::optional<std::string>& writtenResponseLong() const { return writtenResponseLong_; }
    void setWrittenResponseLong(std::optional<std::string> value) { writtenResponseLong_ = std::move(value); }
    const std::optional<std::string>& spokenResponseSSML() const { return spokenResponseSSML_; }
    void setSpokenResponseSSML(std::optional<std::string> value) { spokenResponseSSML_ = std::move(value); }
    const std::optional<std::string>& spokenResponseSSMLLong() const { return spokenResponseSSMLLong_; }
    void setSpokenResponseSSMLLong(std::optional<std::string> value) { spokenResponseSSMLLong_ = std::move(value); }
    bool autoListen() const { return autoListen_; }
    void setAutoListen(bool value) { autoListen_ = value; }
    const std::optional<std::string>& userVisibleMode() const { return userVisibleMode_; }
    void setUserVisibleMode(std::optional<std::string> value) { userVisibleMode_ = std::move(value); }
    bool isRepeat() const { return isRepeat_; }
    void setIsRepeat(bool value) { isRepeat_ = value; }
    const std::shared_ptr<QuilloDataInformationNuggetArray>& additionalInformation() const { return additionalInformation_; }
    void setAdditionalInformation(std::shared_ptr<QuilloDataInformationNuggetArray> value) {
        additionalInformation_ = std::move(value);
    }
    const QuilloJSON& conversationState() const { return conversationState_; }
    void setConversationState(QuilloJSON value) { conversationState_ = std::move(value); }
    const std::shared_ptr<QuilloDataNumberArray>& viewType() const { return viewType_; }
    void setViewType(std::shared_ptr<QuilloDataNumberArray> value) { viewType_ = std::move(value); }
    const std::optional<std::string>& templateName() const { return templateName_; }
    void setTemplateName(std::optional<std::string> value) { templateName_ = std::move(value); }
    const std::shared_ptr<QuilloDataTemplate>& templateData() const { return templateData_; }
    void setTemplateData(std::shared_ptr<QuilloDataTemplate> value) { templateData_ = std::move(value); }
    const std::shared_ptr<QuilloDataTemplate>& combiningTemplateData() const { return combiningTemplateData_; }
    void setCombiningTemplateData(std::shared_ptr<QuilloDataTemplate> value) { combiningTemplateData_ = std::move(value); }
    const std::shared_ptr<QuilloDataPreview>& preview() const { return preview_; }
    void setPreview(std::shared_ptr<QuilloDataPreview> value) { preview_ = std::move(value); }
    const std::shared_ptr<QuilloDataHTMLData>& HTMLData() const { return HTMLData_; }
    void setHTMLData(std::shared_ptr<QuilloDataHTMLData> value) { HTMLData_ = std::move(value); }
    const std::shared_ptr<QuilloDataHints>& hints() const { return hints_; }
    void setHints(std::shared_ptr<QuilloDataHints> value) { hints_ = std::move(value); }
    std::uint64_t emotion() const { return emotion_; }
    void setEmotion(std::uint64_t value) { emotion_ = value; }
    std::uint64_t icon() const { return icon_; }
    void setIcon(std::uint64_t value) { icon_ = value; }
    const std::optional<std::string>& responseAudioBytes() const { return responseAudioBytes_; }
    void setResponseAudioBytes(std::optional<std::string> value) { responseAudioBytes_ = std::move(value); }
    const std::optional<std::string>& responseAudioEncoding() const { return responseAudioEncoding_; }
    void setResponseAudioEncoding(std::optional<std::string> value) { responseAudioEncoding_ = std::move(value); }
    const std::optional<std::string>& responseAudioError() const { return responseAudioError_; }
    void setResponseAudioError(std::optional<std::string> value) { responseAudioError_ = std::move(value); }
    const std::shared_ptr<QuilloDataStringArray>& requiredFeatures() const { return requiredFeatures_; }
    void setRequiredFeatures(std::shared_ptr<QuilloDataStringArray> value) { requiredFeatures_ = std::move(value); }
    const std::shared_ptr<QuilloDataDynamicResponse>& clientActionSucceededResult() const { return clientActionSucceededResult_; }
    void setClientActionSucceededResult(std::shared_ptr<QuilloDataDynamicResponse> value) {
        clientActionSucceededResult_ = std::move(value);
    }
    const std::shared_ptr<QuilloDataDynamicResponse>& clientActionFailedResult() const { return clientActionFailedResult_; }
    void setClientActionFailedResult(std::shared_ptr<QuilloDataDynamicResponse> value) {
        clientActionFailedResult_ = std::move(value);
    }
    const std::shared_ptr<QuilloDataDynamicResponse>& requiredFeaturesSupportedResult() const {
        return requiredFeaturesSupportedResult_;
    }
    void setRequiredFeaturesSupportedResult(std::shared_ptr<QuilloDataDynamicResponse> value) {
        requiredFeaturesSupportedResult_ = std::move(value);
    }
    const QuilloJSON& sendBack() const { return sendBack_; }
    void setSendBack(QuilloJSON value) { sendBack_ = std::move(value); }
    const std::optional<std::string>& errorType() const { return errorType_; }
    void setErrorType(std::optional<std::string> value) { errorType_ = std::move(value); }
    const std::shared_ptr<QuilloDataCommandError>& errorData() const { return errorData_; }
    void setErrorData(std::shared_ptr<QuilloDataCommandError> value) { errorData_ = std::move(value); }
    const std::optional<std::string>& commandKind() const { return commandKind_; }
    void setCommandKind(std::optional<std::string> value) { commandKind_ = std::move(value); }
    const QuilloJSON& userInfo() const { return userInfo_; }
    void setUserInfo(QuilloJSON value) { userInfo_ = std::move(value); }
    std::shared_ptr<QuilloDataQuilloServerDomainUsageArray> domainUsage() const;
    void setDomainUsage(std::shared_ptr<QuilloDataQuilloServerDomainUsageArray> value);

private:
    std::optional<std::string> spokenResponse_;
    std::optional<std::string> spokenResponseLong_;
    std::optional<std::string> writtenResponse_;
    std::optional<std::string> writtenResponseLong_;
    std::optional<std::string> spokenResponseSSML_;
    std::optional<std::string> spokenResponseSSMLLong_;
    bool autoListen_ = false;
    std::optional<std::string> userVisibleMode_;
    bool isRepeat_ = false;
    std::shared_ptr<QuilloDataInformationNuggetArray> additionalInformation_;
    QuilloJSON conversationState_;
    std::shared_ptr<QuilloDataNumberArray> viewType_;
    std::optional<std::string> templateName_;
    std::shared_ptr<QuilloDataTemplate> templateData_;
    std::shared_ptr<QuilloDataTemplate> combiningTemplateData_;
    std::shared_ptr<QuilloDataPreview> preview_;
    std::shared_ptr<QuilloDataHTMLData> HTMLData_;
    std::shared_ptr<QuilloDataHints> hints_;
    std::uint64_t emotion_ = 0;
    std::uint64_t icon_ = 0;
    std::optional<std::string> responseAudioBytes_;
    std::optional<std::string> responseAudioEncoding_;
    std::optional<std::string> responseAudioError_;
    std::shared_ptr<QuilloDataStringArray> requiredFeatures_;
    std::shared_ptr<QuilloDataDynamicResponse> clientActionSucceededResult_;
    std::shared_ptr<QuilloDataDynamicResponse> clientActionFailedResult_;
    std::shared_ptr<QuilloDataDynamicResponse> requiredFeaturesSupportedResult_;
    QuilloJSON sendBack_;
    std::optional<std::string> errorType_;
    std::shared_ptr<QuilloDataCommandError> errorData_;
    std::optional<std::string> commandKind_;
    QuilloJSON userInfo_;
    mutable std::mutex domainUsageLock_;
    std::shared_ptr<QuilloDataQuilloServerDomainUsageArray> domainUsage_;
};
