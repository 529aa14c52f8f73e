#pragma once

#include "QuilloCommandParser/QuilloData.h"

class VQDataVarnelloMessages;
class VQDataVarnelloTracksGrouped;

// The answer of a music query.
class VQ_EXPORT VQDataVarnelloCorvane : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& searchID() const { return searchID_; }
    void setSearchID(std::optional<std::string> value) { searchID_ = std::move(value); }
    const std::optional<std::string>& contentType() const { return contentType_; }
    void setContentType(std::optional<std::string> value) { contentType_ = std::move(value); }
    const std::optional<std::string>& messageType() const { return messageType_; }
    void setMessageType(std::optional<std::string> value) { messageType_ = std::move(value); }
    const std::optional<std::string>& messagePersistence() const { return messagePersistence_; }
    void setMessagePersistence(std::optional<std::string> value) { messagePersistence_ = std::move(value); }
    const std::optional<std::string>& messageInlineTitleTop() const { return messageInlineTitleTop_; }
    void setMessageInlineTitleTop(std::optional<std::string> value) { messageInlineTitleTop_ = std::move(value); }
    const std::optional<std::string>& messageInlineTextTop() const { return messageInlineTextTop_; }
    void setMessageInlineTextTop(std::optional<std::string> value) { messageInlineTextTop_ = std::move(value); }
    const std::optional<std::string>& messageInlineMoreTipsAnchorTop() const { return messageInlineMoreTipsAnchorTop_; }
    void setMessageInlineMoreTipsAnchorTop(std::optional<std::string> value) {
        messageInlineMoreTipsAnchorTop_ = std::move(value);
    }
    const std::optional<std::string>& messageInlineButtonsTop() const { return messageInlineButtonsTop_; }
    void setMessageInlineButtonsTop(std::optional<std::string> value) { messageInlineButtonsTop_ = std::move(value); }
    bool messageInlineTextAutoShowTop() const { return messageInlineTextAutoShowTop_; }
    void setMessageInlineTextAutoShowTop(bool value) { messageInlineTextAutoShowTop_ = value; }
    const QuilloNumber& errorNo() const { return errorNo_; }
    void setErrorNo(QuilloNumber value) { errorNo_ = std::move(value); }
    const std::shared_ptr<VQDataVarnelloMessages>& messages() const { return messages_; }
    void setMessages(std::shared_ptr<VQDataVarnelloMessages> value) { messages_ = std::move(value); }
    const std::shared_ptr<VQDataVarnelloTracksGrouped>& tracksGrouped() const { return tracksGrouped_; }
    void setTracksGrouped(std::shared_ptr<VQDataVarnelloTracksGrouped> value) { tracksGrouped_ = std::move(value); }

private:
    std::optional<std::string> searchID_;
    std::optional<std::string> contentType_;
    std::optional<std::string> messageType_;
    std::optional<std::string> messagePersistence_;
    std::optional<std::string> messageInlineTitleTop_;
    std::optional<std::string> messageInlineTextTop_;
    std::optional<std::string> messageInlineMoreTipsAnchorTop_;
    std::optional<std::string> messageInlineButtonsTop_;
    bool messageInlineTextAutoShowTop_ = false;
    QuilloNumber errorNo_;
    std::shared_ptr<VQDataVarnelloMessages> messages_;
    std::shared_ptr<VQDataVarnelloTracksGrouped> tracksGrouped_;
};
