#pragma once

#include "Classes/account/VQUserServerRecord.h"
#include "Classes/net/VQDDataDocument.h"
#include "platform/foundation/Error.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One account reply read from its document: the server message of any "messages" child, and
// the outcome of the method's reply element. `error` is present exactly when that element was
// found (code 0 when it named none); `didSucceed` stays false without it.
class VQServerResponse {
public:
    virtual ~VQServerResponse() = default;

    bool didSucceed() const { return didSucceed_; }
    bool hasReplyElement() const { return error_.has_value(); }
    const std::optional<platform::Error>& error() const { return error_; }
    const std::shared_ptr<VQUserServerRecord>& userRecord() const { return userRecord_; }
    const std::optional<std::string>& messageType() const { return messageType_; }
    const std::optional<std::string>& messageTitle() const { return messageTitle_; }
    const std::optional<std::string>& messageText() const { return messageText_; }
    const std::optional<std::string>& messagePersistence() const { return messagePersistence_; }

protected:
    // Reads the server message; the subclass then reads its own element with readReply.
    explicit VQServerResponse(const VQDDataDocument* document);
    void readReply(const VQDDataDocument* document, const std::vector<std::string>& elementNames, const char* resultAttribute,
                   const char* successText, bool carriesUserRecord);

private:
    bool didSucceed_ = false;
    std::optional<platform::Error> error_;
    std::shared_ptr<VQUserServerRecord> userRecord_;
    std::optional<std::string> messageType_;
    std::optional<std::string> messageTitle_;
    std::optional<std::string> messageText_;
    std::optional<std::string> messagePersistence_;
};

class VQLoginServerResponse : public VQServerResponse {
public:
    explicit VQLoginServerResponse(const VQDDataDocument* document);
};

class VQLogoutServerResponse : public VQServerResponse {
public:
    explicit VQLogoutServerResponse(const VQDDataDocument* document);
};

class VQRegisterUserServerResponse : public VQServerResponse {
public:
    explicit VQRegisterUserServerResponse(const VQDDataDocument* document);
};

class VQGetUserInfoServerResponse : public VQServerResponse {
public:
    explicit VQGetUserInfoServerResponse(const VQDDataDocument* document);
};

// "update_vq_user" or "change_vq_user_email".
class VQUpdateUserServerResponse : public VQServerResponse {
public:
    explicit VQUpdateUserServerResponse(const VQDDataDocument* document);
};

class VQForgotPasswordServerResponse : public VQServerResponse {
public:
    explicit VQForgotPasswordServerResponse(const VQDDataDocument* document);
};

// "list_users": one display text per user, only from a last root child of that name.
class VQListUserServerResponse : public VQServerResponse {
public:
    VQListUserServerResponse() : VQServerResponse(nullptr) {}
    explicit VQListUserServerResponse(const VQDDataDocument* document);
    const std::vector<std::string>& users() const { return users_; }

private:
    std::vector<std::string> users_;
};
