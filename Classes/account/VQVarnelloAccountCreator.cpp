/*
 * Registers an account with the server and reports the outcome to a delegate. createAccount builds
 * the request body and sends it; one shared closure takes either the reply or a cancel, and
 * registrationFinished turns that into a success or an error in the creator's own domain. Deleting
 * a user and listing accounts use the same fetcher slot, so starting either also cancels a
 * registration under way, but their replies are ignored.
 */
#include "Classes/account/VQVarnelloAccountCreator.h"

#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQAccountRequest.h"
#include "Classes/account/VQAccountService.h"
#include "Classes/account/VQServerResponse.h"
#include "Classes/account/VQServerResponseError.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/ErrorKeys.h"
#include "platform/net/URLError.h"

// Maps the server's reply codes to the creator's. An unlisted code gives None, which
// registrationFinished later turns into Generic so that a refusal never looks like no error.
long VQVarnelloAccountCreatorError::errorCodeFromResponseErrorCode(long replyCode) {
    switch (replyCode) {
    case VQServerResponseError::BadEmail: return BadEmail;
    case VQServerResponseError::BadPass: return BadPassword;
    case VQServerResponseError::BadName: return BadName;
    case VQServerResponseError::BadFacebook: return BadToken;
    case VQServerResponseError::Duplicate: return AccountExists;
    case VQServerResponseError::Generic: return Generic;
    default: return None;
    }
}

platform::Error VQVarnelloAccountCreatorError::errorWithCode(long code) {
    // Indexed by Code, so the order must follow the enum: code 5, AccountExists, picks the sixth
    // key. A new code needs a key here and a wider range check below.
    static const char* const kKeys[] = {"accountErrorNoneTitleStringKey",         "accountErrorBadEmailTitleStringKey",
                                        "accountErrorBadPasswordTitleStringKey",  "accountErrorBadNameTitleStringKey",
                                        "accountErrorBadTokenTitleStringKey",     "accountErrorAccountExistsTitleStringKey",
                                        "accountErrorGenericErrorTitleStringKey", "accountErrorNetworkErrorTitleStringKey"};
    // A code outside 0 to 7 is kept but gets an empty description, which avoids reading past the
    // table.
    return platform::Error(kVQVarnelloAccountCreatorErrorDomain, code,
                           code >= 0 && code <= 7 ? VQULocalizedString::localizedStringForKey(kKeys[code]) : "");
}

platform::Error VQVarnelloAccountCreatorError::errorWithUnderlyingServiceResponseError(const platform::Error& replyError) {
    auto error = errorWithCode(errorCodeFromResponseErrorCode(replyError.code));
    // The reply's own error travels along under the underlying-error key, so its original code
    // survives the mapping.
    error.userInfo[platform::kUnderlyingErrorKey] = platform::errorValue(replyError);
    return error;
}

platform::Error VQVarnelloAccountCreatorError::errorWithUnderlyingNSError(const platform::Error& underlying) {
    // The domain alone decides: an error of the URL-loading domain becomes Network (7), any other
    // Generic (6).
    auto error = errorWithCode(underlying.domain == platform::URLError::kDomain ? Network : Generic);
    error.userInfo[platform::kUnderlyingErrorKey] = platform::errorValue(underlying);
    return error;
}

void VQVarnelloAccountCreator::cancelUnderWay() {
    // Each member is emptied before its call, so code that re-enters finds nothing left to cancel.
    if (auto fetcher = std::exchange(docFetcher_, nullptr)) fetcher->cancel();
    // Moving the closure into a local also keeps it alive while it runs, since finish sets
    // pendingCancel_ to null. If the fetcher's cancel has already run finish, pendingCancel_ is
    // null by now and nothing is reported twice.
    if (auto cancelled = std::exchange(pendingCancel_, nullptr)) cancelled();
}

bool VQVarnelloAccountCreator::createAccount(const VQProposedAccount& account, const std::optional<std::string>& token) {
    sequence_.checkCalledOnValidSequence();
    // The delegate hears of the cancelled registration here, inside this call and before the new
    // request is built.
    cancelUnderWay();
    platform::Dictionary body;
    // An unset hook counts as consent not required, and both fields are then left out. When
    // required, policy consent is sent as "1" whatever the account holds; only the marketing
    // choice is read from it.
    if (auto& gdpr = VQAccountHooks::current().isGDPREnabled; gdpr && gdpr()) {
        body["gdpr_consent_status"] = platform::Value("1");
        body["email_consent_status"] = platform::Value(account.emailMarketingConsent ? "1" : "0");
    }
    // Presence decides, not content: an empty token still selects the social sign-in, and the
    // name, e-mail address and password are then not sent.
    if (token) {
        body["key"] = platform::Value(*token);
        body["type"] = platform::Value("facebook");
    } else {
        body["type"] = platform::Value("emailpw");
        // Missing fields go out as empty texts; nothing is validated here.
        body["name"] = platform::Value(account.name.value_or(""));
        body["v"] = platform::Value(account.emailAddress.value_or(""));
        body["x"] = platform::Value(account.password.value_or(""));
    }
    // Answered once: by the reply, or by a cancel before the request even went out.
    auto answered = std::make_shared<bool>(false);
    // The closure is copied, into pendingCancel_ and into the request, so the answered flag is
    // shared by pointer for both copies to see. The weak reference lets a reply that arrives after
    // the creator is gone be dropped.
    auto finish = [weak = weak_from_this(), account, answered](std::shared_ptr<VQDDataDocument> document,
                                                               std::optional<platform::Error> error) {
        auto self = weak.lock();
        if (!self || std::exchange(*answered, true)) return;
        // Both members are cleared before reporting, so the delegate sees isBusy as false and may
        // start a new registration from its callback without cancelling this finished one.
        self->pendingCancel_ = nullptr;
        self->docFetcher_.reset();
        self->registrationFinished(account, std::move(document), std::move(error));
    };
    pendingCancel_ = [finish] { finish(nullptr, std::nullopt); };
    docFetcher_ = VQAccountRequest::send("registerVQUser", {}, body, true, finish);
    // The result is true on every path; failures come through the delegate.
    return true;
}

// Logs first, so the error is recorded even when the delegate no longer exists.
void VQVarnelloAccountCreator::fail(const std::optional<platform::Error>& error) {
    VQAccountService::logAPIError(error, true);
    if (auto d = delegate_.lock()) d->accountCreatorFailedWithError(*this, error);
}

void VQVarnelloAccountCreator::registrationFinished(const VQProposedAccount& account, std::shared_ptr<VQDDataDocument> document,
                                                    std::optional<platform::Error> error) {
    // No document means that the request failed, with an error, or was cancelled, with none; the
    // latter reports Generic. If a document came, it decides and the error is not looked at.
    if (!document) {
        fail(error ? VQVarnelloAccountCreatorError::errorWithUnderlyingNSError(*error)
                   : VQVarnelloAccountCreatorError::errorWithCode(VQVarnelloAccountCreatorError::Generic));
        return;
    }
    // The response gets a plain pointer; the document parameter keeps its target alive until this
    // method returns.
    VQRegisterUserServerResponse response(document.get());
    if (response.didSucceed()) {
        // Passes back the account as submitted, not data from the reply.
        if (auto d = delegate_.lock()) d->accountCreatorDidCreate(*this, account);
        return;
    }
    // A refusal that names no error the creator knows is still a failure.
    platform::Error failure = response.error()
                                  ? VQVarnelloAccountCreatorError::errorWithUnderlyingServiceResponseError(*response.error())
                                  : VQVarnelloAccountCreatorError::errorWithCode(VQVarnelloAccountCreatorError::Generic);
    if (failure.code == VQVarnelloAccountCreatorError::None) {
        auto generic = VQVarnelloAccountCreatorError::errorWithCode(VQVarnelloAccountCreatorError::Generic);
        // Carries the details over, so the reply's underlying error is still there beside the
        // Generic code.
        generic.userInfo = failure.userInfo;
        failure = generic;
    }
    fail(failure);
}

// The empty handler discards the reply, so the delegate is told nothing about the deletion; an
// absent key is sent as an empty text.
bool VQVarnelloAccountCreator::deleteUser(const std::optional<std::string>& key) {
    sequence_.checkCalledOnValidSequence();
    cancelUnderWay();
    docFetcher_ = VQAccountRequest::send("deleteUser", {{"key", platform::Value(key.value_or(""))}}, std::nullopt, false,
                                         [](auto, auto) {});
    return true;
}

bool VQVarnelloAccountCreator::listAccounts() {
    sequence_.checkCalledOnValidSequence();
    cancelUnderWay();
    docFetcher_ = VQAccountRequest::send("listUsers", {}, std::nullopt, false, [](auto, auto) {});
    return true;
}

// Takes a value from the "error" text of the first vq_user under update_information that has the
// expected shape: two parts split by ", ", the second being a name, " = " and the value. For "code
// = 5, tag = abc" the comma is at 8, the second part is "tag = abc", its separator is at 3, and
// the result is "abc".
std::optional<std::string> VQVarnelloAccountCreator::extractVQUserTagFromDocument(const VQDDataDocument& document) {
    if (!document.rootElement()) return std::nullopt;
    for (const auto& child : document.rootElement()->elements()) {
        if (child->name() != "update_information") continue;
        for (const auto& user : child->elements()) {
            if (user->name() != "vq_user" || !user->attributes()) continue;
            const auto found = user->attributes()->find("error");
            const auto text = found == user->attributes()->end() ? std::nullopt : found->second.stringValue();
            if (!text) continue;
            const auto comma = text->find(", ");
            // Requires exactly one ", ": the second search starts just past the first match, and
            // another hit skips this user, not the whole search.
            if (comma == std::string::npos || text->find(", ", comma + 2) != std::string::npos) continue;
            const std::string second = text->substr(comma + 2);
            const auto equals = second.find(" = ");
            // The same rule for " = ", in the second part only; the first part may have any form.
            if (equals == std::string::npos || second.find(" = ", equals + 3) != std::string::npos) continue;
            return second.substr(equals + 3);
        }
    }
    return std::nullopt;
}
