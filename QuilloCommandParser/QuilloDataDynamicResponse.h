#pragma once

#include "QuilloCommandParser/QuilloData.h"

class QuilloDataHints;
class QuilloDataNumberArray;
class QuilloDataTemplate;

// The result of a client action.
class VQ_EXPORT QuilloDataDynamicResponse : public QuilloData {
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
    bool autoListen() const { return autoListen_; }
    void setAutoListen(bool value) { autoListen_ = value; }
    const std::optional<std::string>& userVisibleMode() const { return userVisibleMode_; }
    void setUserVisibleMode(std::optional<std::string> value) { userVisibleMode_ = std::move(value); }
    const QuilloJSON& conversationState() const { return conversationState_; }
    void setConversationState(QuilloJSON value) { conversationState_ = std::move(value); }
    std::uint64_t conversationStateTime() const { return conversationStateTime_; }
    void setConversationStateTime(std::uint64_t value) { conversationStateTime_ = value; }
    const std::shared_ptr<QuilloDataNumberArray>& viewType() const { return viewType_; }
    void setViewType(std::shared_ptr<QuilloDataNumberArray> value) { viewType_ = std::move(value); }
    const std::optional<std::string>& templateName() const { return templateName_; }
    void setTemplateName(std::optional<std::string> value) { templateName_ = std::move(value); }
    const std::shared_ptr<QuilloDataTemplate>& templateData() const { return templateData_; }
    void setTemplateData(std::shared_ptr<QuilloDataTemplate> value) { templateData_ = std::move(value); }
    const std::optional<std::string>& smallScreenHTML() const { return smallScreenHTML_; }
    void setSmallScreenHTML(std::optional<std::string> value) { smallScreenHTML_ = std::move(value); }
    const std::optional<std::string>& largeScreenHTML() const { return largeScreenHTML_; }
    void setLargeScreenHTML(std::optional<std::string> value) { largeScreenHTML_ = std::move(value); }
    const std::shared_ptr<QuilloDataHints>& hints() const { return hints_; }
    void setHints(std::shared_ptr<QuilloDataHints> value) { hints_ = std::move(value); }
    std::uint64_t emotion() const { return emotion_; }
    void setEmotion(std::uint64_t value) { emotion_ = value; }
    std::uint64_t icon() const { return icon_; }
    void setIcon(std::uint64_t value) { icon_ = value; }

private:
    std::optional<std::string> spokenResponse_;
    std::optional<std::string> spokenResponseLong_;
    std::optional<std::string> writtenResponse_;
    std::optional<std::string> writtenResponseLong_;
    bool autoListen_ = false;
    std::optional<std::string> userVisibleMode_;
    QuilloJSON conversationState_;
    std::uint64_t conversationStateTime_ = 0;
    std::shared_ptr<QuilloDataNumberArray> viewType_;
    std::optional<std::string> templateName_;
    std::shared_ptr<QuilloDataTemplate> templateData_;
    std::optional<std::string> smallScreenHTML_;
    std::optional<std::string> largeScreenHTML_;
    std::shared_ptr<QuilloDataHints> hints_;
    std::uint64_t emotion_ = 0;
    std::uint64_t icon_ = 0;
};
