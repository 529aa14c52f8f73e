#include "Classes/account/VQServerResponse.h"

#include "Classes/account/VQDDataElement+Accounts.h"
#include "Classes/account/VQServerResponseError.h"

#include <algorithm>

namespace {

const std::vector<std::shared_ptr<VQDDataElement>>* rootChildren(const VQDDataDocument* document) {
    if (!document || !document->rootElement()) return nullptr;
    return &document->rootElement()->elements();
}

} // namespace

VQServerResponse::VQServerResponse(const VQDDataDocument* document) {
    const auto* children = rootChildren(document);
    if (!children) return;
    for (const auto& child : *children) {
        if (child->name() != "messages") continue;
        messageType_ = vq_trimmedAttribute(*child, "message type");
        messageTitle_ = vq_trimmedAttribute(*child, "title");
        messageText_ = vq_trimmedAttribute(*child, "text");
        messagePersistence_ = vq_trimmedAttribute(*child, "persistence");
    }
}

void VQServerResponse::readReply(const VQDDataDocument* document, const std::vector<std::string>& elementNames,
                                 const char* resultAttribute, const char* successText, bool carriesUserRecord) {
    const auto* children = rootChildren(document);
    if (!children) return;
    for (const auto& child : *children) {
        if (std::find(elementNames.begin(), elementNames.end(), child->name()) == elementNames.end()) continue;
        didSucceed_ = vq_rawAttribute(*child, resultAttribute) == std::optional<std::string>(successText);
        error_ = VQServerResponseError::errorFromServerResponseString(vq_rawAttribute(*child, "error"));
        if (!carriesUserRecord) continue;
        for (const auto& inner : child->elements())
            if (inner->name() == "vq_user") userRecord_ = VQUserServerRecord::initWithDataElement(*inner);
    }
}

VQLoginServerResponse::VQLoginServerResponse(const VQDDataDocument* document) : VQServerResponse(document) {
    readReply(document, {"login_vq_user"}, "logged_in", "1", true);
}

VQLogoutServerResponse::VQLogoutServerResponse(const VQDDataDocument* document) : VQServerResponse(document) {
    readReply(document, {"logout_vq_user"}, "logged_in", "0", false);
}

VQRegisterUserServerResponse::VQRegisterUserServerResponse(const VQDDataDocument* document) : VQServerResponse(document) {
    readReply(document, {"register_vq_user"}, "logged_in", "1", false);
}

VQGetUserInfoServerResponse::VQGetUserInfoServerResponse(const VQDDataDocument* document) : VQServerResponse(document) {
    readReply(document, {"get_vq_user"}, "logged_in", "1", true);
}

VQUpdateUserServerResponse::VQUpdateUserServerResponse(const VQDDataDocument* document) : VQServerResponse(document) {
    readReply(document, {"update_vq_user", "change_vq_user_email"}, "success", "1", true);
}

VQForgotPasswordServerResponse::VQForgotPasswordServerResponse(const VQDDataDocument* document) : VQServerResponse(document) {
    readReply(document, {"forgot_vq_user_password"}, "success", "1", false);
}

VQListUserServerResponse::VQListUserServerResponse(const VQDDataDocument* document) : VQServerResponse(document) {
    const auto* children = rootChildren(document);
    if (!children || children->empty() || children->back()->name() != "list_users") return;
    for (const auto& user : children->back()->elements()) {
        if (user->name() != "user") continue;
        const auto id = vq_trimmedAttribute(*user, "id").value_or("(null)");
        const auto email = vq_trimmedAttribute(*user, "email").value_or("(null)");
        const auto social = vq_trimmedAttribute(*user, "fbName");
        if (!social || *social == "none")
            users_.push_back(id + " : " + email);
        else
            users_.push_back(id + " : " + email + " / " + *social);
    }
}
