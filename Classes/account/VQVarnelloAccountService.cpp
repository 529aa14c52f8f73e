/*
 * Sends the account's requests through VQAccountRequest and turns the replies into account fields,
 * the signed-in and authorised flags, the session cookie and notifications. A sign-in stores its
 * credentials in members, doLogin moves them into the request and loginFinished judges the reply.
 * Refresh, profile update, password change and e-mail change share editFinished, which deals with
 * failures and passes a success to a function of the operation. Replies that need the service hold
 * it weakly, so one that arrives after the service is gone is dropped. The bool an operation
 * returns tells whether it was accepted for sending, not whether the server agreed.
 */
#include "Classes/account/VQVarnelloAccountService.h"

#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQAccountRequest.h"
#include "Classes/account/VQAccountServiceError.h"
#include "Classes/account/VQServerResponse.h"
#include "Classes/account/VQServerResponseError.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/system/CredentialStore.h"

namespace {

using Attributes = platform::Dictionary;

// The error a failed reply stands for: the reply's own when it named a known one, else a
// generic failure (a refusal is never passed on as success).
platform::Error failureOf(const VQServerResponse& response) {
    // A reply can reach this point without a named error. A sign-in that succeeded but carried no
    // user record, for example, ends as Generic.
    if (response.error() && response.error()->code != VQServerResponseError::None)
        return VQAccountServiceError::errorWithUnderlyingServiceResponseError(*response.error());
    return VQAccountServiceError::errorWithCode(VQAccountServiceError::Generic);
}

// No document and no error either is reported as Cancelled, so the caller has an error to post in
// both cases.
platform::Error transportFailure(const std::optional<platform::Error>& error) {
    return error ? VQAccountServiceError::errorWithUnderlyingNSError(*error)
                 : VQAccountServiceError::errorWithCode(VQAccountServiceError::Cancelled);
}

} // namespace

VQVarnelloAccountService::VQVarnelloAccountService(std::shared_ptr<VQVarnelloAccount> account)
    : VQAccountService(std::move(account)) {}

// The cast is unchecked and relies on the base class handing back the VQVarnelloAccount that the
// constructor gave it.
std::shared_ptr<VQVarnelloAccount> VQVarnelloAccountService::myAccount() const {
    return std::static_pointer_cast<VQVarnelloAccount>(account());
}

// Restores the flags from what was stored. A user ID without the cookie gives an account that is
// signed in but not authorised; without a user ID neither flag is touched, even if a cookie
// exists.
void VQVarnelloAccountService::setupAccount() {
    const auto& userID = myAccount()->userID;
    if (!userID || userID->empty()) return;
    setIsAuthorized(hasExisitingCookies());
    setIsLoggedIn(true);
}

// The signed-in flag and the user ID stay, so the next sign-in takes the branch of loginFinished
// that demands the same user ID.
void VQVarnelloAccountService::sessionWasRefused() {
    sequence_.checkCalledOnValidSequence();
    resetCookies();
    setIsAuthorized(false);
}

bool VQVarnelloAccountService::canLogin() const {
    // A token that is present decides alone, and an empty one fails without a look at the name and
    // password. After doLogin has cleared all three members the answer is false until new
    // credentials are set.
    if (fbAccessToken_) return !fbAccessToken_->empty();
    return !username_.empty() || !password_.empty();
}

bool VQVarnelloAccountService::loginWithUsername(const std::string& username, const std::string& password) {
    username_ = username;
    password_ = password;
    // doLogin prefers a token whenever one is set, so a token left from an earlier attempt must go
    // or it would be sent in place of the name and password.
    fbAccessToken_.reset();
    return login();
}

bool VQVarnelloAccountService::loginFacebookAccessToken(const std::string& token) {
    username_.clear();
    password_.clear();
    fbAccessToken_ = token;
    return login();
}

void VQVarnelloAccountService::doLogin() {
    Attributes body;
    if (fbAccessToken_) {
        body = {{"type", platform::Value("facebook")}, {"key", platform::Value(*fbAccessToken_)}};
    } else {
        body = {{"type", platform::Value("emailpw")}, {"v", platform::Value(username_)}, {"x", platform::Value(password_)}};
    }
    // Copied before the member is reset, because loginFinished stores the token on the account
    // once the server has accepted it.
    std::optional<std::string> token = fbAccessToken_;
    // The sign-in's credentials are not kept once sent.
    username_.clear();
    password_.clear();
    fbAccessToken_.reset();
    VQAccountRequest::send("loginVQUser", {}, body, true,
                           [weak = std::weak_ptr(std::static_pointer_cast<VQVarnelloAccountService>(shared_from_this())),
                            token](std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error) {
                               if (auto self = weak.lock()) self->loginFinished(document, error, token);
                           });
}

void VQVarnelloAccountService::loginFinished(const Document& document, const std::optional<platform::Error>& transportError,
                                             std::optional<std::string> token) {
    sequence_.checkCalledOnValidSequence();
    // Without a document the server has decided nothing, so the cookie and both flags stay as they
    // were.
    if (!document) {
        noteLoginFinishedWithError(transportFailure(transportError));
        return;
    }
    VQLoginServerResponse response(document.get());
    // A success without a user record counts as a refusal, since there would be no user ID to sign
    // in with. The signed-in flag is left alone, so an account that was signed in before stays so.
    if (!response.didSucceed() || !response.userRecord()) {
        resetCookies();
        setIsAuthorized(false);
        noteLoginFinishedWithError(failureOf(response));
        return;
    }
    const VQUserServerRecord& record = *response.userRecord();
    // Signing in again while signed in only renews the authorisation and may not switch users. If
    // the account holds ID 17 and the reply names 18, the cookie is dropped, the account keeps 17
    // and the caller gets UnmatchedIDs. Consent and the list of services to reinstate are changed
    // only by a fresh sign-in, below.
    if (isLoggedIn()) {
        if (myAccount()->userID != record.userID) {
            resetCookies();
            setIsAuthorized(false);
            noteLoginFinishedWithError(VQAccountServiceError::errorWithCode(VQAccountServiceError::UnmatchedIDs));
            return;
        }
        myAccount()->facebookAccessToken = token;
        updateAccountFromRecord(record);
        setIsAuthorized(true);
        noteLoginFinishedWithError(std::nullopt);
        return;
    }
    // A password sign-in passes no token here, which clears one kept from an earlier social
    // sign-in.
    myAccount()->facebookAccessToken = token;
    updateAccountFromRecord(record);
    setIsAuthorized(true);
    setIsLoggedIn(true);
    // The hook takes a plain int, which AccountUIInstaller casts to VQUGDPRPolicyConsentStatus, so
    // 1 and 2 must stay in step with that enum.
    if (auto& consent = VQAccountHooks::current().setGdprPolicyConsentStatus) consent(record.gdprConsentStatus ? 2 : 1);
    preferredMusicSource_ = record.preferredMusicSource;
    // A record without a list stores an empty one, so services left over from an earlier sign-in
    // are not reinstated for this user.
    connectedServiceToReinstate_ =
        record.connectedServices.value_or(std::vector<std::shared_ptr<VQUserConnectedServiceRecord>>{});
}

// The record replaces the fields as a whole: a value it lacks is cleared rather than kept, and a
// missing authRecord turns both authorisation kinds off. The change is noted last, when all the
// fields are in place.
void VQVarnelloAccountService::updateAccountFromRecord(const VQUserServerRecord& record) {
    auto account = myAccount();
    account->isFacebookAuthorized = record.authRecord && record.authRecord->isFacebookAuthorized;
    account->isPasswordAuthorized = record.authRecord && record.authRecord->isPasswordAuthorized;
    account->userID = record.userID;
    account->emailAddress = record.emailAddress;
    account->name = record.name;
    account->gender = record.gender;
    account->birthyear = record.birthyear;
    account->postalCode = record.postalCode;
    // The picture comes from the social profile, not from the record. When the account is not
    // authorised there, or no hook is set, the URL already held stays.
    if (account->isFacebookAuthorized)
        if (auto& profile = VQAccountHooks::current().socialProfile)
            account->profileImgURLStr = profile()["VQSocialNetworkProfileImageURL"].stringValue();
    noteAccountWasChanged();
}

// Signs out locally without waiting for the server. The cookie goes only when the request
// completes, whatever the outcome, and because resetCookies is static that handler needs no
// reference to the service.
void VQVarnelloAccountService::doLogout() {
    VQAccountRequest::send("logoutVQUser", {}, std::nullopt, false,
                           [](std::shared_ptr<VQDDataDocument>, std::optional<platform::Error>) { resetCookies(); });
    resetAccount();
    setIsLoggedIn(false);
    setIsAuthorized(false);
}

void VQVarnelloAccountService::setIsLoggedIn(bool loggedIn) {
    // Read before the base class changes it, because only the step from signed in to signed out
    // disconnects streaming. Setting false twice disconnects once.
    const bool wasLoggedIn = isLoggedIn();
    VQAccountService::setIsLoggedIn(loggedIn);
    if (wasLoggedIn && !loggedIn)
        if (auto& disconnect = VQAccountHooks::current().disconnectActiveStreamingService) disconnect();
}

// Password change and password reset ask for logging, while refresh, profile update and e-mail
// change do not. A success that asks for it goes through logAPIError too, with no error.
void VQVarnelloAccountService::postLogged(const char* notification, const std::optional<platform::Error>& error, bool logError) {
    if (logError) logAPIError(error, true);
    post(notification, error);
}

// Each failure path posts the notification and returns, so onSuccess must post the success itself.
// The response lives only for the duration of this call, so onSuccess may use its record but must
// not keep a reference to it.
void VQVarnelloAccountService::editFinished(const char* notification, const Document& document,
                                            const std::optional<platform::Error>& transportError, bool logError,
                                            const std::function<void(const VQServerResponse&)>& onSuccess) {
    sequence_.checkCalledOnValidSequence();
    if (!document) {
        postLogged(notification, transportFailure(transportError), logError);
        return;
    }
    std::unique_ptr<VQServerResponse> response;
    // Made into a std::string so that the text is compared; two const char pointers would compare
    // by address. The name also selects the parser, so a new operation that uses this method gets
    // the update parser unless it is added here.
    if (notification == std::string(kVQAccountServiceRefreshDidFinishNotification))
        response = std::make_unique<VQGetUserInfoServerResponse>(document.get());
    else
        response = std::make_unique<VQUpdateUserServerResponse>(document.get());
    if (!response->didSucceed()) {
        // Only AuthFail ends the authorisation. Another server error, or a reply that never came,
        // leaves the cookie and the flag alone.
        if (response->error() && response->error()->code == VQServerResponseError::AuthFail) {
            resetCookies();
            setIsAuthorized(false);
        }
        postLogged(notification, failureOf(*response), logError);
        return;
    }
    onSuccess(*response);
}

namespace {
// Wraps a reply handler so that a pending request does not keep the service alive. The template
// argument names the class to cast to, since shared_from_this gives a pointer to a base.
template <typename Service>
auto weakHandler(Service* service,
                 std::function<void(Service&, std::shared_ptr<VQDDataDocument>, std::optional<platform::Error>)> work) {
    return [weak = std::weak_ptr(std::static_pointer_cast<Service>(service->shared_from_this())),
            work = std::move(work)](std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error) {
        // The locked pointer lives until work returns, so the service cannot be destroyed in the
        // middle of handling a reply.
        if (auto self = weak.lock()) work(*self, std::move(document), std::move(error));
    };
}
} // namespace

void VQVarnelloAccountService::doRefresh() {
    VQAccountRequest::send(
        "getVQUser", {}, std::nullopt, false,
        weakHandler<VQVarnelloAccountService>(this, [](VQVarnelloAccountService& self, auto document, auto error) {
            // The inner function may capture self by reference because editFinished calls it
            // before returning.
            self.editFinished(kVQAccountServiceRefreshDidFinishNotification, document, error, false,
                              [&self](const VQServerResponse& r) {
                                  // A success without a record still proves the session, so the
                                  // account is authorised and its fields stay as they are.
                                  if (r.userRecord()) self.updateAccountFromRecord(*r.userRecord());
                                  self.setIsAuthorized(true);
                                  self.noteDidFinishRefreshWithError(std::nullopt);
                              });
        }));
}

bool VQVarnelloAccountService::updateWithNewAccountInfo(const VQProposedAccount& proposed) {
    sequence_.checkCalledOnValidSequence();
    if (!isLoggedIn()) return false;
    // Fields that are absent or empty are left out of the body. A proposal with a name and an
    // empty address sends only the type and the name, so this call cannot blank a field.
    Attributes body{{"type", platform::Value("emailpw")}};
    if (proposed.emailAddress && !proposed.emailAddress->empty()) body["v"] = platform::Value(*proposed.emailAddress);
    if (proposed.name && !proposed.name->empty()) body["name"] = platform::Value(*proposed.name);
    // Sending waits for a later turn of the main queue, so the caller has its true before the
    // request goes out. If the service is gone by then, nothing is sent.
    platform::DispatchQueue::main()->async([weak = weak_from_this(), body] {
        auto self = std::static_pointer_cast<VQVarnelloAccountService>(weak.lock());
        if (!self) return;
        VQAccountRequest::send(
            "updateVQUser", {}, body, false,
            weakHandler<VQVarnelloAccountService>(self.get(), [](VQVarnelloAccountService& s, auto document, auto error) {
                s.editFinished(kVQVarnelloAccountServiceUpdateDidFinishNotification, document, error, false,
                               [&s](const VQServerResponse& r) {
                                   if (r.userRecord()) s.updateAccountFromRecord(*r.userRecord());
                                   s.setIsAuthorized(true);
                                   s.post(kVQVarnelloAccountServiceUpdateDidFinishNotification);
                               });
            }));
    });
    return true;
}

bool VQVarnelloAccountService::changePasswordFrom(const std::string& oldPassword, const std::string& newPassword) {
    sequence_.checkCalledOnValidSequence();
    if (!isLoggedIn()) return false;
    // The old password travels as "y" and the new one as "x", the key that doLogin uses for the
    // password.
    Attributes body{
        {"y", platform::Value(oldPassword)}, {"x", platform::Value(newPassword)}, {"type", platform::Value("emailpw")}};
    platform::DispatchQueue::main()->async([weak = weak_from_this(), body, newPassword] {
        auto self = std::static_pointer_cast<VQVarnelloAccountService>(weak.lock());
        if (!self) return;
        VQAccountRequest::send("updateVQUser", {}, body, true,
                               weakHandler<VQVarnelloAccountService>(self.get(), [newPassword](VQVarnelloAccountService& s,
                                                                                               auto document, auto error) {
                                   s.editFinished(kVQVarnelloAccountServiceChangePasswordDidFinishNotification, document, error,
                                                  true, [&s, &newPassword](const VQServerResponse&) {
                                                      s.setIsAuthorized(true);
                                                      s.postLogged(kVQVarnelloAccountServiceChangePasswordDidFinishNotification,
                                                                   std::nullopt, true);
                                                      // Saved only after the server has accepted the
                                                      // change, so a refused password does not replace the
                                                      // stored one. The reply's record is not applied
                                                      // here.
                                                      saveWebCredential(s.myAccount()->emailAddress, newPassword);
                                                  });
                               }));
    });
    return true;
}

bool VQVarnelloAccountService::changeEmail(const std::string& email, const std::string& currentPassword) {
    sequence_.checkCalledOnValidSequence();
    if (!isLoggedIn()) return false;
    // The new address uses "v", as the sign-in does, and the current password "y", as the old one
    // does in changePasswordFrom.
    Attributes body{{"v", platform::Value(email)}, {"y", platform::Value(currentPassword)}, {"type", platform::Value("emailpw")}};
    platform::DispatchQueue::main()->async([weak = weak_from_this(), body, currentPassword] {
        auto self = std::static_pointer_cast<VQVarnelloAccountService>(weak.lock());
        if (!self) return;
        VQAccountRequest::send("changeVQUserEmail", {}, body, true,
                               weakHandler<VQVarnelloAccountService>(
                                   self.get(), [currentPassword](VQVarnelloAccountService& s, auto document, auto error) {
                                       s.editFinished(kVQVarnelloAccountServiceChangeEmailDidFinishNotification, document, error,
                                                      false, [&s, &currentPassword](const VQServerResponse& r) {
                                                          s.myAccount()->emailAddress =
                                                              r.userRecord() ? r.userRecord()->emailAddress : std::nullopt;
                                                          // Noted, so the stored account holds the new address too.
                                                          s.noteAccountWasChanged();
                                                          s.setIsAuthorized(true);
                                                          s.post(kVQVarnelloAccountServiceChangeEmailDidFinishNotification);
                                                          // The storage key contains the address, so the
                                                          // unchanged password has to be saved again under the
                                                          // new one. This must follow the assignment above,
                                                          // which supplies that address.
                                                          saveWebCredential(s.myAccount()->emailAddress, currentPassword);
                                                      });
                                   }));
    });
    return true;
}

// Needs an address but no signed-in account. The reply does not pass through editFinished, so an
// AuthFail here leaves the cookie and the flags alone.
bool VQVarnelloAccountService::resetPasswordForAccountEmail(const std::string& email) {
    sequence_.checkCalledOnValidSequence();
    if (email.empty()) return false;
    VQAccountRequest::send(
        "forgotVQUserPassword", {{"v", platform::Value(email)}}, std::nullopt, false,
        weakHandler<VQVarnelloAccountService>(this, [](VQVarnelloAccountService& s, auto document, auto error) {
            const char* name = kVQVarnelloAccountServiceResetPasswordDidFinishNotification;
            if (!document) return s.postLogged(name, transportFailure(error), true);
            VQForgotPasswordServerResponse response(document.get());
            s.postLogged(name, response.didSucceed() ? std::nullopt : std::optional(failureOf(response)), true);
        }));
    return true;
}

bool VQVarnelloAccountService::deleteUser() {
    sequence_.checkCalledOnValidSequence();
    // Tests the stored user ID rather than the signed-in flag.
    if (!myAccount()->userID || myAccount()->userID->empty()) return false;
    VQAccountRequest::send("deleteUser", {}, std::nullopt, false,
                           weakHandler<VQVarnelloAccountService>(this, [](VQVarnelloAccountService& s, auto document, auto) {
                               // Without a readable reply nothing is known to be deleted, so the
                               // local account stays and no notification is posted.
                               if (!document || !document->rootElement()) return;
                               // Only a reply that names no error deletes the account here.
                               for (const auto& child : document->rootElement()->elements()) {
                                   const auto& attributes = child->attributes();
                                   if (!attributes) continue;
                                   // An attribute error="" counts as no error and the loop goes
                                   // on; a non-empty one on a direct child of the root leaves the
                                   // account as it is.
                                   const auto found = attributes->find("error");
                                   if (found != attributes->end() && !found->second.stringValue().value_or("").empty()) return;
                               }
                               resetCookies();
                               s.resetAccount();
                               // Passes through the override above, so a deletion also disconnects
                               // the active streaming service.
                               s.setIsLoggedIn(false);
                               s.setIsAuthorized(false);
                           }));
    return true;
}

bool VQVarnelloAccountService::deleteUserData() {
    sequence_.checkCalledOnValidSequence();
    if (!myAccount()->userID || myAccount()->userID->empty()) return false;
    // The reply is ignored: the account stays signed in and the returned true says only that the
    // request was handed over.
    VQAccountRequest::send("deleteUserData", {}, std::nullopt, false, [](auto, auto) {});
    return true;
}

// The exchange leaves an empty list behind, which is what makes the list usable only once.
std::vector<std::shared_ptr<VQUserConnectedServiceRecord>> VQVarnelloAccountService::takeConnectedServiceToReinstate() {
    return std::exchange(connectedServiceToReinstate_, {});
}

// Matches by name alone and does not look at the cookie's value or domain.
bool VQVarnelloAccountService::hasExisitingCookies() {
    for (const auto& cookie : platform::HTTPCookieStorage::sharedHTTPCookieStorage().cookies())
        if (cookie.name == kCookieName) return true;
    return false;
}

void VQVarnelloAccountService::resetCookies() {
    auto& storage = platform::HTTPCookieStorage::sharedHTTPCookieStorage();
    // Matches are collected first, so nothing is deleted while the storage is being walked. There
    // may be more than one cookie of this name, and all of them go.
    std::vector<platform::HTTPCookie> found;
    for (const auto& cookie : storage.cookies())
        if (cookie.name == kCookieName) found.push_back(cookie);
    for (const auto& cookie : found) storage.deleteCookie(cookie);
}

// Every call returns a value, which is why saveWebCredential can dereference the result without a
// test.
std::optional<std::string> VQVarnelloAccountService::webCredentialKey(const std::string& email) {
    return std::string("webcredentials/") + kWebCredentialDomain + "/" + email;
}

void VQVarnelloAccountService::saveWebCredential(const std::optional<std::string>& email, const std::string& password) {
    // An empty address would give a key that ends in a slash and belongs to no account.
    if (!email || email->empty()) return;
    // A credential that cannot be kept costs the user only a later prompt.
    (void)platform::CredentialStore::shared().setSecret(platform::Secret(password), *webCredentialKey(*email));
}
