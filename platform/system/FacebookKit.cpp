/*
 * Logs the user in to the social network, reads its graph and offers links for sharing, with one
 * shared kit holding the current token. A login is answered by a responder if one is set;
 * otherwise it fetches the consent dialog, shows it through the presenter and trades the consent
 * for a token. Both network steps go through jsonRequest, which sorts replies into an answer or an
 * error and returns to the main queue. Callbacks look the kit up again through shared(), because a
 * reset replaces the object.
 */
#include "platform/system/FacebookKit.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Hashing.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/net/URLError.h"
#include "platform/net/URLSession.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform {

namespace {

// Returns the pointer by reference so that resetForTesting can put a new kit in its place.
FacebookKit*& facebookKitSlot() {
    static FacebookKit* kit = new FacebookKit;
    return kit;
}

[[maybe_unused]] const bool kFacebookKitResetRegistered = ResetRegistry::add(&FacebookKit::resetForTesting);

Error loginError(int code, const char* text) { return Error(FacebookKit::kLoginErrorDomain, code, text); }

FacebookKit::LoginResult cancelledLogin() {
    FacebookKit::LoginResult result;
    result.isCancelled = true;
    return result;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : ",") + part;
    return text;
}

// Skips empty parts and merges duplicates: "a,,b" gives a and b, and an empty text gives an empty
// set. The last part ends at text.size(), which moves start past the end and stops the loop.
std::set<std::string> split(const std::string& text) {
    std::set<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto comma = std::min(text.find(',', start), text.size());
        if (comma > start) parts.insert(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

// Accepts letters, digits and the listed marks, up to kMaxTokenLength. The character is taken as
// unsigned because isalnum is undefined for negative values.
bool isTokenText(const std::string& text) {
    return !text.empty() && text.size() <= FacebookKit::kMaxTokenLength &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) {
               return std::isalnum(c) || std::string_view("-._~+/=").find(char(c)) != std::string_view::npos;
           });
}

// The network refused consent: its answer says so in an "error" of "access_denied".
bool isRefusal(const Dictionary& answer) {
    auto error = answer.find("error");
    return error != answer.end() && error->second.stringValue() == "access_denied";
}

} // namespace

FacebookKit& FacebookKit::shared() { return *facebookKitSlot(); }

void FacebookKit::resetForTesting() {
    // The old kit is destroyed here, so a reference obtained from shared() before a reset must not
    // be used after it.
    delete facebookKitSlot();
    facebookKitSlot() = new FacebookKit;
}

void FacebookKit::setCurrentAccessToken(std::optional<AccessToken> token) {
    // Worked out before the move below empties token. Only the text and the granted permissions
    // count: a token that differs just in its expiry or declined permissions is stored without a
    // notification.
    const bool changed =
        token.has_value() != currentToken_.has_value() ||
        (token && (token->tokenString != currentToken_->tokenString || token->permissions != currentToken_->permissions));
    currentToken_ = std::move(token);
    // Posted after the store, so observers that read the kit find the new token.
    if (changed) NotificationCenter::defaultCenter().post(kAccessTokenDidChangeNotification, this);
}

// Tries three ways in order: the responder's answer, a cancelled result when there is no host or
// no presenter, then the dialog. The unnamed int has no effect.
void FacebookKit::logIn(std::vector<std::string> readPermissions, int, std::function<void(LoginResult)> completion) {
    sequence_.checkCalledOnValidSequence();
    // The answer becomes the current token on the main queue, whoever gave it.
    auto finish = [completion = std::move(completion)](LoginResult result) mutable {
        DispatchQueue::main()->async([result = std::move(result), completion = std::move(completion)]() mutable {
            auto& kit = FacebookKit::shared();
            // Set before the completion runs, so the caller already sees the new token. A failed
            // or cancelled login leaves the previous token in place.
            if (!result.error && !result.isCancelled && result.token) kit.setCurrentAccessToken(result.token);
            if (completion) completion(std::move(result));
        });
    };
    if (loginResponder_) return finish(loginResponder_(readPermissions));
    if (graphHost_.empty() || !consentPresenter_) return finish(cancelledLogin());
    logInThroughDialog(std::move(readPermissions), std::move(finish));
}

void FacebookKit::logInThroughDialog(std::vector<std::string> permissions, std::function<void(LoginResult)> completion) {
    // The state ties the token to this dialog: an answer for another one is refused.
    const std::string state = Hashing::hexString(Hashing::randomBytes(16));
    URLRequest request(graphHost_ + "/dialog/oauth?client_id=" + percentEncodeUnreserved(appID_) +
                       "&scope=" + percentEncodeUnreserved(joined(permissions)) + "&state=" + state);
    jsonRequest(std::move(request), [state, permissions, completion](Dictionary dialog, std::optional<Error> error) {
        if (error) return completion({error, false, std::nullopt});
        // Tested before the state, so a refusal ends as a cancelled login even if it carries no
        // state.
        if (isRefusal(dialog)) return completion(cancelledLogin());
        const auto name = dialog["name"].stringValue().value_or("");
        if (dialog["state"].stringValue() != state || name.empty() || name.size() > kMaxUserNameLength)
            return completion({loginError(LoginBadAnswer, "the consent dialog's answer is not usable"), false, std::nullopt});
        auto& kit = FacebookKit::shared();
        // Looked up again because the reply comes later, when a reset or a change may have removed
        // the presenter; calling an empty std::function throws.
        if (!kit.consentPresenter_) return completion(cancelledLogin());
        kit.consentPresenter_({name, permissions}, [state, permissions, completion](bool consented) {
            if (!consented) return completion(cancelledLogin());
            // The same state goes on to the token step, whose answer must repeat it too.
            FacebookKit::shared().requestToken(state, permissions, completion);
        });
    });
}

// Second step of the login, run once the user has consented. It posts the form, then accepts the
// answer only if it repeats the state and the token passes isTokenText.
void FacebookKit::requestToken(const std::string& state, std::vector<std::string> permissions,
                               std::function<void(LoginResult)> completion) {
    URLRequest request(graphHost_ + "/oauth/access_token");
    request.setHTTPMethod("POST");
    request.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
    const std::string body = "client_id=" + percentEncodeUnreserved(appID_) + "&state=" + state + "&consent=granted";
    request.setHTTPBody(Data(body.begin(), body.end()));
    jsonRequest(std::move(request), [state, permissions, completion](Dictionary answer, std::optional<Error> error) {
        if (error) return completion({error, false, std::nullopt});
        if (isRefusal(answer)) return completion(cancelledLogin());
        const auto text = answer["access_token"].stringValue().value_or("");
        if (answer["state"].stringValue() != state || !isTokenText(text))
            return completion({loginError(LoginBadAnswer, "the network's token answer is not usable"), false, std::nullopt});
        AccessToken token;
        token.tokenString = text;
        // The network grants what it says, never more than was asked.
        const auto granted = split(answer["granted_scopes"].stringValue().value_or(""));
        // Goes through what was asked, not what was granted. Asked for email and friends with
        // "email,publish" granted, email is permitted, friends is declined and publish is dropped.
        for (const auto& permission : permissions)
            (granted.count(permission) ? token.permissions : token.declinedPermissions).insert(permission);
        token.appID = FacebookKit::shared().appID();
        token.userID = answer["user_id"].stringValue().value_or("");
        const double lifetime = answer["expires_in"].doubleValue();
        // With a lifetime of 3600 the token expires an hour from now; zero or less leaves the
        // expiry as AccessToken sets it by default.
        if (lifetime > 0) token.expirationDate = Date::now().addingTimeInterval(lifetime);
        completion({std::nullopt, false, std::move(token)});
    });
}

// Shared by both login steps. The completion gets either a dictionary or an error, on the main
// queue. A refusal is passed on as a dictionary without an error, whatever its status, so callers
// must test isRefusal before they use the fields.
void FacebookKit::jsonRequest(URLRequest request, std::function<void(Dictionary, std::optional<Error>)> completion) const {
    request.setTimeoutInterval(kGraphTimeout);
    request.setMaximumDuration(kGraphTimeout);
    request.setMaximumResponseLength(kMaxGraphAnswer);
    auto task = URLSession::sharedSession()->dataTaskWithRequest(
        std::move(request),
        [completion = std::move(completion)](const std::optional<Data>& data, const std::optional<URLResponse>& response,
                                             const std::optional<Error>& error) {
            Dictionary answer;
            std::optional<Error> failure;
            // Has to come before the general error branch, which would report an oversized answer
            // as an unreachable network.
            if (error && error->domain == URLError::kDomain && error->code == URLError::DataLengthExceedsMaximum) {
                failure = loginError(LoginBadAnswer, "the social network's answer is too large");
            } else if (error) {
                failure = loginError(LoginUnreachable, "the social network did not answer");
            } else if (auto parsed = JSONSerialization::JSONObjectWithData(data.value_or(Data{}));
                       parsed && parsed->isDictionary()) {
                answer = parsed->dictionary();
                // A failure status fails the step, however usable its body looks; the user's
                // refusal comes with one.
                const bool succeeded = response && response->statusCode >= 200 && response->statusCode <= 299;
                if (!succeeded && !isRefusal(answer)) {
                    const std::string status = response ? std::to_string(response->statusCode) : std::string("none");
                    failure = Error(FacebookKit::kLoginErrorDomain, LoginServerError,
                                    "the social network failed (status " + status + ")");
                    // Leaves no fields beside the failure for a caller to pick up.
                    answer.clear();
                }
            } else if (response && (response->statusCode < 200 || response->statusCode > 299)) {
                // The body was no JSON object, so the status decides: an error page with 500 is a
                // server error, while the same page with 200 is a bad answer.
                failure = Error(FacebookKit::kLoginErrorDomain, LoginServerError,
                                "the social network failed (status " + std::to_string(response->statusCode) + ")");
            } else {
                failure = loginError(LoginBadAnswer, "the social network's answer is not usable");
            }
            DispatchQueue::main()->async([completion, answer = std::move(answer), failure] {
                if (completion) completion(answer, failure);
            });
        });
    task->resume();
}

// Reads one graph path and hands over the parsed JSON, whatever its type. A token passed in wins
// over the current one; with neither, the request goes out without a token.
void FacebookKit::graphGET(const std::string& path, const std::optional<std::string>& token,
                           std::function<void(Value, std::optional<Error>)> completion) const {
    std::string url = graphHost_ + "/" + path;
    const std::optional<std::string> used =
        token ? token : (currentToken_ ? std::optional(currentToken_->tokenString) : std::nullopt);
    // A path with a query of its own gets "&": "me?fields=id" becomes "me?fields=id&access_token="
    // and the token, while "me" gets "?".
    if (used) url += std::string(path.find('?') == std::string::npos ? "?" : "&") + "access_token=" + *used;
    URLRequest request(url);
    request.setTimeoutInterval(kGraphTimeout);
    request.setMaximumDuration(kGraphTimeout);
    request.setMaximumResponseLength(kMaxGraphAnswer);
    auto task = URLSession::sharedSession()->dataTaskWithRequest(
        std::move(request),
        [completion = std::move(completion)](const std::optional<Data>& data, const std::optional<URLResponse>& response,
                                             const std::optional<Error>& error) {
            Value result;
            std::optional<Error> failure = error;
            // Stricter than the login steps: only status 200 counts, so a 204 is a failure here.
            if (!failure && (!response || response->statusCode != 200 || !data)) {
                failure = Error("com.facebook.sdk.core", 8, "graph request failed");
            } else if (!failure) {
                auto parsed = JSONSerialization::JSONObjectWithData(*data);
                if (parsed)
                    result = std::move(*parsed);
                else
                    failure = parsed.error();
            }
            DispatchQueue::main()->async([completion, result = std::move(result), failure] {
                if (completion) completion(result, failure);
            });
        });
    task->resume();
}

void FacebookKit::showShareDialog(std::optional<std::string> link, std::function<void(bool)> completion) {
    // The responder has priority; the presenter is used only without one. With neither, the share
    // is reported as not posted.
    if (!shareResponder_ && sharePresenter_) {
        sharePresenter_(link, [link, completion = std::move(completion)](bool posted) {
            // Recorded through shared() and not this, since the dialog may close after a reset has
            // replaced the kit. The link is listed before the completion is queued.
            if (posted) shared().sharedLinks_.push_back(link);
            DispatchQueue::main()->async([posted, completion] {
                if (completion) completion(posted);
            });
        });
        return;
    }
    // Short-circuits, so an unset responder is not called and posted stays false.
    const bool posted = shareResponder_ && shareResponder_(link);
    if (posted) sharedLinks_.push_back(link);
    DispatchQueue::main()->async([posted, completion = std::move(completion)] {
        if (completion) completion(posted);
    });
}

bool FacebookKit::handleOpenURL(const std::string& url) const {
    // Without an app id the prefix would shrink to "fb" plus the suffix and could match addresses
    // meant for others.
    if (appID_.empty()) return false;
    const std::string scheme = "fb" + appID_ + urlSchemeSuffix_ + "://";
    return url.rfind(scheme, 0) == 0;
}

} // namespace platform
