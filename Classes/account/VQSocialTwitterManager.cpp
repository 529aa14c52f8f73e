/*
 * Links a Twitter account, keeps its name and token pair, and posts statuses with them. A link can
 * come from an account on the device, from the web login or from the user's server record; each
 * route ends by setting the three members and calling saveProfile, which writes them out and
 * reports a complete pair to the account server. Requests to the network all pass through
 * signedRequestToURL, which signs with the stored pair unless another is given and answers later
 * on the main queue. Those answers hold the manager weakly, and one about a token checks that the
 * token is still current before changing anything.
 */
#include "Classes/account/VQSocialTwitterManager.h"

#include "Classes/account/VQAccountRequest.h"
#include "Classes/account/VQAccountsManager.h"
#include "Classes/account/VQOAuth1Signer.h"
#include "Classes/account/VQSocialNetworkError.h"
#include "Classes/account/VQSocialNetworkManager.h"
#include "Classes/account/VQUserConnectedServiceRecord.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/URLSession.h"
#include "platform/system/CredentialStore.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

platform::UserDefaults& twitterDefaults() { return platform::UserDefaults::standardUserDefaults(); }

// Settings are stored as Base64. A missing, malformed or empty one reads as none, so callers have
// a single case to handle.
std::optional<std::string> twitterDecodedSetting(const char* key) {
    auto text = twitterDefaults().stringForKey(key);
    if (!text) return std::nullopt;
    auto bytes = platform::Base64::decodeStrict(*text);
    if (!bytes || bytes->empty()) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// The store's answer is unwrapped twice. Either layer missing, or an empty secret, reads as none,
// so the caller cannot tell these cases apart.
std::optional<std::string> twitterStoredSecret(const char* key) {
    auto secret = platform::CredentialStore::shared().secretForKey(key);
    if (!secret || !*secret || (*secret)->empty()) return std::nullopt;
    return (*secret)->reveal();
}

platform::Error twitterError(long code) { return VQSocialNetworkError::errorWithCode(code); }

std::string twitterAPIURL(const char* path) { return VQServerHosts::socialNetworkAPIBaseURL() + path; }

// Decodes form text: "a%2Bb+c" becomes "a+b c". A percent sign without two hex digits after it is
// kept as it stands, so "100%" comes back unchanged and the conversion is never given text it
// cannot parse.
std::string twitterPercentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// The network's word that the token is no good: 401, or its error 89 (invalid or expired token).
bool twitterAnswerRejectsToken(long status, const platform::Value* json) {
    // The status settles it without a body; the JSON may be null and is needed only for the other
    // form, where the first listed error counts.
    if (status == 401) return true;
    if (!json || !json->isDictionary()) return false;
    const auto errors = (*json)["errors"];
    return errors.isArray() && !errors.array().empty() && errors.array().front()["code"].integerValue() == 89;
}

// A missing key reads as empty text, which is why the callers test for empty before they accept a
// token.
std::string twitterText(const platform::Dictionary& answer, const char* key) {
    auto found = answer.find(key);
    return found == answer.end() ? std::string() : found->second.stringValue().value_or("");
}

VQSocialTwitterManager::WebLoginPresenter& twitterWebLoginPresenter() {
    static VQSocialTwitterManager::WebLoginPresenter presenter;
    return presenter;
}

// Registered through the initialiser at load time; the value itself is not used.
[[maybe_unused]] const bool kTwitterManagerResetRegistered =
    platform::ResetRegistry::add(&VQSocialTwitterManager::resetForTesting);

} // namespace

std::shared_ptr<VQSocialTwitterManager> VQSocialTwitterManager::instance() {
    return platform::SharedInstance<VQSocialTwitterManager>::get();
}

void VQSocialTwitterManager::resetForTesting() {
    platform::SharedInstance<VQSocialTwitterManager>::reset();
    // The presenter is kept outside the instance, so dropping the instance alone would leave it
    // installed for the next test.
    twitterWebLoginPresenter() = nullptr;
}

void VQSocialTwitterManager::setWebLoginPresenter(WebLoginPresenter presenter) {
    twitterWebLoginPresenter() = std::move(presenter);
}

// Read from the defaults on each call, so a changed setting takes effect with the next request.
// Without it signedRequestToURL refuses to send.
std::optional<std::string> VQSocialTwitterManager::consumerKey() { return twitterDecodedSetting(kConsumerKeyDefaultsKey); }

std::optional<platform::Secret> VQSocialTwitterManager::consumerSecret() {
    auto text = twitterDecodedSetting(kConsumerSecretDefaultsKey);
    if (!text) return std::nullopt;
    return platform::Secret(*text);
}

// Restores the name from the defaults and the pair from the credential store. It writes to the
// stores directly and not through saveProfile, which would also report the pair to the account
// server each time the object is built.
VQSocialTwitterManager::VQSocialTwitterManager() {
    auto stored = twitterDefaults().dictionaryForKey(kProfileDefaultsKey).value_or(platform::Dictionary{});
    screenName_ = platform::Value(stored)[VQSocialNetworkProfileUserID].stringValue();
    accessToken_ = twitterStoredSecret(kAccessTokenCredentialKey);
    accessTokenSecret_ = platform::Secret(twitterStoredSecret(kAccessTokenSecretCredentialKey).value_or(""));
    // Older versions kept the pair in the defaults' profile: it moves to the credential store once.
    const auto legacyToken = platform::Value(stored)[VQSocialNetworkProfileAccessToken].stringValue();
    const auto legacySecret = platform::Value(stored)[VQSocialNetworkProfileAccessTokenSecret].stringValue();
    if (legacyToken || legacySecret) {
        // What the credential store already holds wins; the old value only fills a gap.
        if (!accessToken_ && legacyToken) accessToken_ = legacyToken;
        if (accessTokenSecret_.empty() && legacySecret) accessTokenSecret_ = platform::Secret(*legacySecret);
        auto& store = platform::CredentialStore::shared();
        if (store.setSecret(platform::Secret(accessToken_.value_or("")), kAccessTokenCredentialKey) &&
            store.setSecret(accessTokenSecret_, kAccessTokenSecretCredentialKey)) {
            // Reached only after both writes succeeded. If either fails, the old entries stay in
            // the defaults and the next construction tries again, so the pair is not lost in
            // between.
            stored.erase(VQSocialNetworkProfileAccessToken);
            stored.erase(VQSocialNetworkProfileAccessTokenSecret);
            twitterDefaults().setObject(platform::Value(stored), kProfileDefaultsKey);
            (void)twitterDefaults().synchronize();
        }
    }
}

// Returns a dictionary even when nothing is linked, then an empty one, so a caller has to look for
// a key and not for none. It includes the token and the revealed secret, which saveProfile leaves
// out of the defaults.
std::optional<platform::Dictionary> VQSocialTwitterManager::profile() const {
    platform::Dictionary profile;
    if (screenName_) profile[VQSocialNetworkProfileUserID] = platform::Value(*screenName_);
    if (accessToken_) profile[VQSocialNetworkProfileAccessToken] = platform::Value(*accessToken_);
    if (!accessTokenSecret_.empty())
        profile[VQSocialNetworkProfileAccessTokenSecret] = platform::Value(accessTokenSecret_.reveal());
    return profile;
}

// Looks at the stored token alone and asks nobody. A token the network has revoked still reads as
// authorised until requestScreenName meets the rejection and clears it.
bool VQSocialTwitterManager::isAuthorizedForShare() const { return accessToken_ && !accessToken_->empty(); }

bool VQSocialTwitterManager::autoshareEnabled() const { return twitterDefaults().boolForKey(kAutoshareDefaultsKey); }

// Stores the setting, records it for analytics and then tells the account server without waiting
// for the answer. The local value stands even if that call fails, and signed out invokeMethod
// sends nothing.
void VQSocialTwitterManager::setAutoshareEnabled(bool enabled) {
    twitterDefaults().setBool(enabled, kAutoshareDefaultsKey);
    (void)twitterDefaults().synchronize();
    VQInAppAnalytics::setValueForProfileAttribute(platform::Value(enabled ? "Yes" : "No"), "Twitter Auto-Share On");
    platform::Dictionary parameters{{"autoshare_tw", platform::Value(enabled ? "1" : "0")}};
    auto accounts = VQAccountsManager::sharedManager();
    if (auto own = accounts->serviceForType(VQAccount::Varnello); own && own->isLoggedIn()) {
        auto social = accounts->serviceForType(VQAccount::Facebook);
        // Tells the server which kind of sign-in the user has: "facebook" when that service is
        // logged in too, otherwise "emailpw".
        parameters["type"] = platform::Value(social && social->isLoggedIn() ? "facebook" : "emailpw");
    }
    VQSocialNetworkManager::instance()->invokeMethod("updateVQUser", parameters, true, nullptr);
}

// Splits at the separators first and decodes afterwards, so an encoded "&" or "=" inside a value
// survives. From "oauth_token=a%3Db&x&y=1=2" only oauth_token is kept, with the value "a=b": a
// piece must contain exactly one "=". A repeated name keeps its last value.
platform::Dictionary VQSocialTwitterManager::parseQueryFormatString(const std::string& text) {
    platform::Dictionary result;
    std::size_t start = 0;
    // The last piece sets start to one past the size, which ends the loop. Empty text makes one
    // pass with an empty piece and gives an empty result.
    while (start <= text.size()) {
        auto end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        const auto equals = piece.find('=');
        if (equals != std::string::npos && piece.find('=', equals + 1) == std::string::npos)
            result[twitterPercentDecode(piece.substr(0, equals))] =
                platform::Value(twitterPercentDecode(piece.substr(equals + 1)));
        start = end + 1;
    }
    return result;
}

// Builds, signs and sends one request. The completion runs later on the main queue in every case,
// a refusal included, so callers need not expect it inside the call. An HTTP failure is not turned
// into an error: callers have to look at both the error and the status, which is 0 when no
// response came.
void VQSocialTwitterManager::signedRequestToURL(const std::string& url, const std::string& method, const Parameters& parameters,
                                                RequestCompletion completion,
                                                std::optional<std::pair<std::string, platform::Secret>> token) {
    std::string verb = method;
    std::transform(verb.begin(), verb.end(), verb.begin(), [](unsigned char c) { return std::toupper(c); });
    std::string text;
    // Values are encoded but names are not, so a caller must pass names that need no encoding.
    for (const auto& [name, value] : parameters)
        text += (text.empty() ? "" : "&") + name + "=" + VQOAuth1Signer::percentEncode(value);
    std::string finalURL = url;
    if (verb == "GET" && !text.empty()) finalURL += "?" + text;

    const auto key = consumerKey();
    const auto secret = consumerSecret();
    // Starts from the stored pair, which may be absent. A pair given by the caller replaces it in
    // this local copy only, so the link itself is unaffected.
    VQOAuth1Signer::Credentials credentials{key.value_or(""), secret.value_or(platform::Secret()), accessToken_,
                                            accessTokenSecret_};
    if (token) {
        credentials.token = token->first;
        credentials.tokenSecret = token->second;
    }
    // The signer sees each parameter in one place: within the URL for a GET, in the list for a
    // POST.
    const auto header =
        VQOAuth1Signer::authorizationHeader(verb, finalURL, verb == "POST" ? parameters : Parameters{}, credentials);
    // Secrets go only where they may; without the consumer's pair nothing can be signed.
    if (!key || !secret || !header || !VQAccountRequest::mayCarrySecrets(finalURL)) {
        platform::DispatchQueue::main()->async([completion] {
            if (completion) completion(twitterError(VQSocialNetworkError::PostFailed), 0, {});
        });
        return;
    }
    platform::URLRequest request(finalURL);
    request.setHTTPMethod(verb);
    request.setTimeoutInterval(kRequestTimeout);
    request.setMaximumDuration(kRequestTimeout);
    request.setMaximumResponseLength(kMaxAnswer);
    // Keeps the shared cookies out of it, so the account is decided by the signed header and not
    // by an earlier web login.
    request.setHTTPShouldHandleCookies(false);
    request.setValueForHTTPHeaderField(*header, "Authorization");
    if (verb == "POST") {
        request.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
        // The same encoded text that a GET would carry in its URL.
        request.setHTTPBody(platform::Data(text.begin(), text.end()));
    }
    auto task = platform::URLSession::sharedSession()->dataTaskWithRequest(
        std::move(request),
        [completion](const std::optional<platform::Data>& data, const std::optional<platform::URLResponse>& response,
                     const std::optional<platform::Error>& error) {
            const long status = response ? response->statusCode : 0;
            // The callback's arguments are references, so what is needed later is copied before
            // the hop to the main queue, where the manager's members may be touched.
            std::string body = data ? std::string(data->begin(), data->end()) : std::string();
            platform::DispatchQueue::main()->async([completion, error, status, body = std::move(body)] {
                if (completion) completion(error, status, body);
            });
        });
    task->resume();
}

// First step of a login by code: "oob" asks for a request token without a callback address. A
// transport failure has status 0 and so takes the same branch as a refusal, keeping its own error
// when there is one.
void VQSocialTwitterManager::requestOAuthToken(TokenCompletion completion) {
    if (!completion) return;
    signedRequestToURL(twitterAPIURL("/oauth/request_token"), "POST", {{"oauth_callback", "oob"}},
                       [completion](std::optional<platform::Error> error, long status, const std::string& body) {
                           if (status != 200)
                               return completion(error.value_or(twitterError(VQSocialNetworkError::PostFailed)), std::nullopt);
                           const auto token = twitterText(parseQueryFormatString(body), "oauth_token");
                           if (token.empty()) return completion(twitterError(VQSocialNetworkError::BadAnswer), std::nullopt);
                           completion(std::nullopt, token);
                       });
}

// Exchanges the request token and the user's code for the lasting pair. The pair is only handed to
// the completion; storing it is the caller's part. The screen name may come back empty, but a
// missing token or secret makes the answer a BadAnswer.
void VQSocialTwitterManager::requestAccessToken(const std::string& requestToken, const std::string& verifier,
                                                AccessTokenCompletion completion) {
    if (!completion) return;
    // The one case that completes before the call returns, since nothing has been sent.
    if (requestToken.empty() || verifier.empty())
        return completion(twitterError(VQSocialNetworkError::NothingToShare), {}, {}, {});
    // The request token signs this one request; the stored pair is not touched.
    signedRequestToURL(
        twitterAPIURL("/oauth/access_token"), "POST", {{"oauth_verifier", verifier}},
        [completion](std::optional<platform::Error> error, long status, const std::string& body) {
            if (error) return completion(error, {}, {}, {});
            if (status != 200) return completion(twitterError(VQSocialNetworkError::PostFailed), {}, {}, {});
            const auto answer = parseQueryFormatString(body);
            const auto token = twitterText(answer, "oauth_token");
            const auto secret = twitterText(answer, "oauth_token_secret");
            if (token.empty() || secret.empty()) return completion(twitterError(VQSocialNetworkError::BadAnswer), {}, {}, {});
            completion(std::nullopt, twitterText(answer, "screen_name"), token, platform::Secret(secret));
        },
        std::make_pair(requestToken, platform::Secret()));
}

void VQSocialTwitterManager::authorizeForRegistration(Completion completion) {
    if (completion) completion(std::nullopt);
}

// Tries the least effort first: an existing link, then an account on the device, then the web
// login. Someone who refuses access to the device accounts, or has none, goes straight to the web
// page.
void VQSocialTwitterManager::authorizeForShare(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    if (isAuthorizedForShare()) {
        if (completion) completion(std::nullopt);
        return;
    }
    // Clears half a link, such as a secret without its token. The first request of a new login is
    // then signed with the consumer's pair alone, and saveProfile removes the leftovers from the
    // store without calling the server.
    accessToken_.reset();
    accessTokenSecret_ = {};
    saveProfile();
    std::weak_ptr<VQSocialTwitterManager> weak = weak_from_this();
    platform::DeviceAccountStore::shared().requestAccess([weak, completion](bool granted) {
        auto self = weak.lock();
        if (!self) return;
        const auto accounts = platform::DeviceAccountStore::shared().accounts();
        if (!granted || accounts.empty()) return self->showWebLogin(completion);
        self->showAccountSelector(accounts, completion);
    });
}

// An account whose name equals the remembered one is used without asking. Otherwise a sheet is
// shown, and the work continues in actionSheetDidDismissWithButtonIndex.
void VQSocialTwitterManager::showAccountSelector(const std::vector<platform::DeviceAccountStore::Account>& accounts,
                                                 Completion completion) {
    sequence_.checkCalledOnValidSequence();
    for (const auto& account : accounts)
        if (screenName_ && !screenName_->empty() && account.username == *screenName_)
            return reverseAuthAccount(account, std::move(completion));
    auto window = platform::Window::keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    if (!root) {
        if (completion) completion(twitterError(VQSocialNetworkError::Cancelled));
        return;
    }
    // The sheet reports only a button number, so the list it was built from and the completion
    // wait in members until it is dismissed.
    accounts_ = accounts;
    readCompletion_ = std::move(completion);
    chooser_ = std::make_shared<platform::ActionSheet>(
        VQULocalizedString::localizedStringForKey("accountChooseTwitterAccountTitleStringKey"),
        std::static_pointer_cast<platform::ActionSheetDelegate>(shared_from_this()));
    // Must be added first: the dismiss handler takes index 0 as cancel and index n as account n -
    // 1. With two accounts the buttons are 0 cancel, 1 and 2 the accounts, and 3 another account.
    chooser_->setCancelButtonIndex(
        chooser_->addButtonWithTitle(VQULocalizedString::localizedStringForKey("generalCancelButtonTitleStringKey")));
    for (const auto& account : accounts_) chooser_->addButtonWithTitle(account.username);
    chooser_->addButtonWithTitle(VQULocalizedString::localizedStringForKey("accountChooseOtherAccountTitleStringKey"));
    chooser_->showInView(root->view());
}

void VQSocialTwitterManager::actionSheetDidDismissWithButtonIndex(platform::ActionSheet&, long index) {
    sequence_.checkCalledOnValidSequence();
    // The members are emptied before anything else runs, so a completion that starts a new login
    // at once does not have its fresh state wiped afterwards.
    auto accounts = std::exchange(accounts_, {});
    auto completion = std::exchange(readCompletion_, nullptr);
    chooser_.reset();
    // Covers the cancel button and a negative index, meaning no button at all.
    if (index <= 0) {
        if (completion) completion(twitterError(VQSocialNetworkError::Cancelled));
        return;
    }
    // One past the last account is the "other account" button: with two accounts, 3 > 2 opens the
    // web login, while 2 picks accounts[1].
    if (static_cast<std::size_t>(index) > accounts.size()) return showWebLogin(std::move(completion));
    const auto& account = accounts[static_cast<std::size_t>(index) - 1];
    if (!account.username.empty()) {
        // Remembered before the network has agreed, so if the login fails, the next attempt goes
        // to this account without showing the sheet.
        screenName_ = account.username;
        saveProfile();
    }
    reverseAuthAccount(account, std::move(completion));
}

// Gets this app its own pair for a device account in two requests. The first, signed by the app,
// returns a text; the second sends that text back whole, signed with the account's pair, and is
// answered with the new token and secret. The account is captured by value because the second
// request starts long after the caller has returned.
void VQSocialTwitterManager::reverseAuthAccount(const platform::DeviceAccountStore::Account& account, Completion completion) {
    std::weak_ptr<VQSocialTwitterManager> weak = weak_from_this();
    signedRequestToURL(
        twitterAPIURL("/oauth/request_token"), "POST", {{"x_auth_mode", "reverse_auth"}},
        [weak, account, completion](std::optional<platform::Error> error, long status, const std::string& parameters) {
            auto self = weak.lock();
            if (!self) return;
            if (error || status != 200) {
                if (completion) completion(error ? error : twitterError(VQSocialNetworkError::PostFailed));
                return;
            }
            // The device account signs this one with its own pair, as the system's accounts do.
            self->signedRequestToURL(
                twitterAPIURL("/oauth/access_token"), "POST",
                {{"x_reverse_auth_target", consumerKey().value_or("")}, {"x_reverse_auth_parameters", parameters}},
                [weak, completion](std::optional<platform::Error> error, long status, const std::string& body) {
                    auto self = weak.lock();
                    if (!self) return;
                    if (!error && status != 200) error = twitterError(VQSocialNetworkError::PostFailed);
                    if (error) {
                        // Only the analytics attribute changes on failure; the name and the stored
                        // pair are left alone.
                        self->setConnectedAttribute(false);
                        if (completion) completion(error);
                        return;
                    }
                    const auto answer = parseQueryFormatString(body);
                    const auto token = twitterText(answer, "oauth_token");
                    const auto secret = twitterText(answer, "oauth_token_secret");
                    // An answer without the pair links nothing: a failure, not a success.
                    if (token.empty() || secret.empty()) {
                        self->setConnectedAttribute(false);
                        if (completion) completion(twitterError(VQSocialNetworkError::BadAnswer));
                        return;
                    }
                    self->setConnectedAttribute(true);
                    self->accessToken_ = token;
                    self->accessTokenSecret_ = platform::Secret(secret);
                    // An answer without a name keeps the one chosen earlier. This has to come
                    // before saveProfile, which writes the name and the pair together.
                    if (const auto name = twitterText(answer, "screen_name"); !name.empty()) self->screenName_ = name;
                    self->saveProfile();
                    if (completion) completion(std::nullopt);
                },
                std::make_pair(account.token, account.tokenSecret));
        });
}

// Hands over to the installed presenter; with none installed, the login ends as Cancelled. The
// members change only when a whole pair arrives, so a token without its secret gives BadAnswer and
// leaves them as they were.
void VQSocialTwitterManager::showWebLogin(Completion completion) {
    auto& presenter = twitterWebLoginPresenter();
    if (!presenter) {
        if (completion) completion(twitterError(VQSocialNetworkError::Cancelled));
        return;
    }
    std::weak_ptr<VQSocialTwitterManager> weak = weak_from_this();
    presenter([weak, completion](std::optional<platform::Error> error, std::string screenName, std::string token,
                                 platform::Secret secret) {
        auto self = weak.lock();
        if (!self) return;
        if (error || token.empty() || secret.empty()) {
            self->setConnectedAttribute(false);
            if (completion) completion(error ? error : twitterError(VQSocialNetworkError::BadAnswer));
            return;
        }
        self->setConnectedAttribute(true);
        self->screenName_ = screenName;
        self->accessToken_ = token;
        self->accessTokenSecret_ = secret;
        self->saveProfile();
        if (completion) completion(std::nullopt);
    });
}

// Makes this device follow the server's record. No usable pair there means the local link is
// dropped; the pair already held means nothing to do; a different pair replaces the local one and
// its name is then asked from the network.
void VQSocialTwitterManager::authorizeWithCredentials(const std::shared_ptr<VQUserConnectedServiceRecord>& credentials,
                                                      Completion completion) {
    sequence_.checkCalledOnValidSequence();
    auto record = std::dynamic_pointer_cast<VQUserTwitterConnectedServiceRecord>(credentials);
    // A null record or one of another kind gives empty texts here, and so ends in the branch that
    // drops the link.
    const auto token = record ? record->accessToken.value_or("") : std::string();
    const auto secret = record ? record->accessTokenSecret.value_or("") : std::string();
    if (token.empty() || secret.empty()) {
        screenName_.reset();
        accessToken_.reset();
        accessTokenSecret_ = {};
        saveProfile();
        if (completion) completion(std::nullopt);
        return;
    }
    // Compares the token only. Stopping here spares a repeated refresh another connectService call
    // and another name request.
    if (accessToken_ == token) {
        if (completion) completion(std::nullopt);
        return;
    }
    accessToken_ = token;
    accessTokenSecret_ = platform::Secret(secret);
    // A name stored with another pair is not this one's: shown, it named the wrong account.
    screenName_.reset();
    saveProfile();
    // Also sends the setting to the server, as any change of it does.
    setAutoshareEnabled(record->autoshare);
    // Has to follow the assignments above, because the request is signed with the stored pair and
    // remembers its token. The refresh that started this waits for the result.
    requestScreenName(std::move(completion));
}

// Asks the network for the account's name as a test of the pair. A rejection removes the link; any
// other failure leaves it in place.
void VQSocialTwitterManager::checkLink(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    if (!isAuthorizedForShare()) {
        if (completion) completion(twitterError(VQSocialNetworkError::NotAuthorized));
        return;
    }
    requestScreenName(std::move(completion));
}

void VQSocialTwitterManager::requestScreenName(Completion completion) {
    std::weak_ptr<VQSocialTwitterManager> weak = weak_from_this();
    // Remembers which token the question is about. If A was asked and B is linked before the
    // answer comes, the two differ, and the answer neither renames nor removes B.
    const std::string asked = accessToken_.value_or("");
    signedRequestToURL(twitterAPIURL("/1.1/account/settings.json"), "GET", {},
                       [weak, completion, asked](std::optional<platform::Error> error, long status, const std::string& body) {
                           auto self = weak.lock();
                           // The answer is the pair's it was asked with: a pair linked meanwhile keeps its own.
                           if (!self || self->accessToken_.value_or("") != asked) {
                               if (completion) completion(twitterError(VQSocialNetworkError::PostFailed));
                               return;
                           }
                           auto json = platform::JSONSerialization::JSONObjectWithData(platform::Data(body.begin(), body.end()));
                           std::string name;
                           // A name is accepted only from a 200 answer holding a dictionary;
                           // everything else leaves it empty and falls through to the failure
                           // branches.
                           if (!error && status == 200 && json && json->isDictionary())
                               name = (*json)["screen_name"].stringValue().value_or("");
                           if (!name.empty()) {
                               // A save links the pair on the maker's server again: only for news.
                               if (self->screenName_ != name) {
                                   self->screenName_ = name;
                                   self->saveProfile();
                               }
                               if (completion) completion(std::nullopt);
                               return;
                           }
                           // Needs a real answer from the network. A lost connection has an error
                           // set and must not cost the user the link.
                           if (!error && twitterAnswerRejectsToken(status, json ? &*json : nullptr)) {
                               self->forgetRejectedLink();
                               if (completion) completion(twitterError(VQSocialNetworkError::AuthorizationRejected));
                               return;
                           }
                           // Other failures, such as a 503, say nothing about the token, so the
                           // pair is kept for another try.
                           if (completion) completion(twitterError(VQSocialNetworkError::PostFailed));
                       });
}

// The network no longer takes the pair: the link is gone on this device, and says so until the
// next one. The maker's server keeps its record; a new link replaces it there.
void VQSocialTwitterManager::forgetRejectedLink() {
    setConnectedAttribute(false);
    clearProfile();
    // Must come after clearProfile, which removes this very flag.
    twitterDefaults().setBool(true, kLinkRejectedDefaultsKey);
    (void)twitterDefaults().synchronize();
}

// True from a rejection until saveProfile stores a complete pair or clearProfile runs, and read
// from the defaults, so it survives a restart.
bool VQSocialTwitterManager::linkRejected() const { return twitterDefaults().boolForKey(kLinkRejectedDefaultsKey); }

// Writes the members out: the name to the defaults, the token and secret to the credential store.
// A missing half is removed from the store, so an old value cannot come back at the next start.
// With a complete pair it also calls the account server, so it should run only when something has
// changed.
void VQSocialTwitterManager::saveProfile() {
    sequence_.checkCalledOnValidSequence();
    platform::Dictionary stored;
    if (screenName_) stored[VQSocialNetworkProfileUserID] = platform::Value(*screenName_);
    twitterDefaults().setObject(platform::Value(stored), kProfileDefaultsKey);
    (void)twitterDefaults().synchronize();
    auto& store = platform::CredentialStore::shared();
    // Half a pair is still written, but it neither clears the rejected flag nor reaches the
    // server.
    const bool complete = accessToken_ && !accessToken_->empty() && !accessTokenSecret_.empty();
    if (accessToken_ && !accessToken_->empty())
        (void)store.setSecret(platform::Secret(*accessToken_), kAccessTokenCredentialKey);
    else
        (void)store.removeSecretForKey(kAccessTokenCredentialKey);
    if (!accessTokenSecret_.empty())
        (void)store.setSecret(accessTokenSecret_, kAccessTokenSecretCredentialKey);
    else
        (void)store.removeSecretForKey(kAccessTokenSecretCredentialKey);
    if (complete) {
        twitterDefaults().removeObjectForKey(kLinkRejectedDefaultsKey);
        // Sent without waiting: no completion is passed, and signed out the call does nothing.
        // Twitter's pair is sent without an expiry date.
        VQSocialNetworkManager::instance()->connectService("twitter", accessToken_, accessTokenSecret_.reveal(), std::nullopt,
                                                           nullptr);
    }
}

// Forgets the link on this device only, members and stores alike. Telling the server is left to
// deauthorize, which is why forgetRejectedLink can use this and keep the server's record.
void VQSocialTwitterManager::clearProfile() {
    twitterDefaults().removeObjectForKey(kProfileDefaultsKey);
    twitterDefaults().removeObjectForKey(kLinkRejectedDefaultsKey);
    (void)twitterDefaults().synchronize();
    (void)platform::CredentialStore::shared().removeSecretForKey(kAccessTokenCredentialKey);
    (void)platform::CredentialStore::shared().removeSecretForKey(kAccessTokenSecretCredentialKey);
    screenName_.reset();
    accessToken_.reset();
    accessTokenSecret_ = {};
}

void VQSocialTwitterManager::setConnectedAttribute(bool connected) {
    VQInAppAnalytics::setValueForProfileAttribute(platform::Value(connected ? "Yes" : "No"), "Twitter Share Connected");
}

// The user's own unlinking: the server is told, then everything local goes, the auto-share setting
// included. The local part does not wait for the server's answer.
void VQSocialTwitterManager::deauthorize() {
    sequence_.checkCalledOnValidSequence();
    VQSocialNetworkManager::instance()->disconnectService("twitter", nullptr);
    setConnectedAttribute(false);
    clearProfile();
    twitterDefaults().removeObjectForKey(kAutoshareDefaultsKey);
    auto& cookies = platform::HTTPCookieStorage::sharedHTTPCookieStorage();
    // Signs the web page out as well; otherwise the next web login could continue with the old
    // account's session.
    const std::string domain = kWebDomain;
    const std::string dotted = "." + domain;
    for (const auto& cookie : cookies.cookies()) {
        const auto& d = cookie.domain;
        // Comparing with the dot in front keeps lookalike domains out. For a domain "example.com",
        // a cookie of "api.example.com" is removed and one of "myexample.com" stays. One set for
        // the bare domain goes only if it is not limited to that host.
        const bool ours = (!cookie.hostOnly && d == domain) ||
                          (d.size() > dotted.size() && d.compare(d.size() - dotted.size(), dotted.size(), dotted) == 0);
        if (ours) cookies.deleteCookie(cookie);
    }
}

// The status text is the user's message alone; the share object supplies only a position. With
// coordinates a place is looked up first, and the post follows from that answer.
void VQSocialTwitterManager::postShareObject(const VQShareObject& shareObject, const std::optional<std::string>& userMessage,
                                             Completion completion) {
    sequence_.checkCalledOnValidSequence();
    if (!isAuthorizedForShare()) {
        if (completion) completion(twitterError(VQSocialNetworkError::NotAuthorized));
        return;
    }
    auto section = shareObject.sections.find("global");
    const platform::Value global(section == shareObject.sections.end() ? platform::Dictionary{} : section->second);
    const auto& placemark = global["placemark"];
    // Coordinates may sit in a nested "location" or directly in the placemark, and both forms are
    // read.
    const auto& location = placemark.contains("location") ? placemark["location"] : placemark;
    if (!location["latitude"].isNumber() || !location["longitude"].isNumber())
        return postStatus(userMessage, std::nullopt, std::move(completion));
    std::weak_ptr<VQSocialTwitterManager> weak = weak_from_this();
    geoSearch(location["latitude"].doubleValue(), location["longitude"].doubleValue(),
              [weak, userMessage, completion](std::optional<std::string> placeID) {
                  // A failed lookup arrives here as no place, so the status is still posted, just
                  // without one.
                  if (auto self = weak.lock()) self->postStatus(userMessage, placeID, completion);
              });
}

// Finds the network's identifier for the city at a position. Each failure, from transport to an
// unexpected answer, gives none and no error, because the place is optional for the caller. The
// completion is called without a check and must be set.
void VQSocialTwitterManager::geoSearch(double latitude, double longitude,
                                       std::function<void(std::optional<std::string>)> completion) {
    const auto number = [](double value) { return platform::Value(value).stringValue().value_or("0"); };
    signedRequestToURL(twitterAPIURL("/1.1/geo/search.json"), "GET",
                       {{"lat", number(latitude)}, {"long", number(longitude)}, {"granularity", "city"}, {"limit", "10"}},
                       [completion](std::optional<platform::Error>, long status, const std::string& body) {
                           std::optional<std::string> placeID;
                           if (status == 200 && !body.empty()) {
                               auto json =
                                   platform::JSONSerialization::JSONObjectWithData(platform::Data(body.begin(), body.end()));
                               if (json) {
                                   const auto places = (*json)["result"]["places"];
                                   if (places.isArray())
                                       for (const auto& place : places.array())
                                           if (place["place_type"].stringValue() == "city") {
                                               // The first city in the answer wins: for a
                                               // neighbourhood, then city "a", then city "b", the
                                               // result is "a".
                                               placeID = place["id"].stringValue();
                                               break;
                                           }
                               }
                           }
                           completion(placeID);
                       });
}

// Posts with the stored pair. Only a missing text is refused here; an empty one is sent, and the
// network decides.
void VQSocialTwitterManager::postStatus(const std::optional<std::string>& status, const std::optional<std::string>& placeID,
                                        Completion completion) {
    if (!status) {
        if (completion) completion(twitterError(VQSocialNetworkError::NothingToShare));
        return;
    }
    Parameters parameters{{"status", *status}};
    if (placeID) parameters.emplace_back("place_id", *placeID);
    signedRequestToURL(twitterAPIURL("/1.1/statuses/update.json"), "POST", parameters,
                       [completion](std::optional<platform::Error> error, long code, const std::string& body) {
                           auto json = platform::JSONSerialization::JSONObjectWithData(platform::Data(body.begin(), body.end()));
                           // The body is read whatever the status, since the network explains a
                           // refusal there. Its code replaces a general error, so a 403 with code
                           // 187 is reported as Duplicate and not as PostFailed.
                           if (json && json->isDictionary()) {
                               const auto errors = (*json)["errors"];
                               if (errors.isArray() && !errors.array().empty()) {
                                   const auto first = errors.array().front()["code"].integerValue();
                                   if (first == 187) error = twitterError(VQSocialNetworkError::Duplicate);
                                   if (first == 186) error = twitterError(VQSocialNetworkError::TooLong);
                                   // Only reported: a failed post does not remove the link. That
                                   // happens when checkLink or a refresh asks for the name and is
                                   // rejected as well.
                                   if (first == 89) error = twitterError(VQSocialNetworkError::AuthorizationRejected);
                               }
                           }
                           // Everything without a known code ends here, such as a 500 with a page
                           // that is not JSON.
                           if (!error && code != 200) error = twitterError(VQSocialNetworkError::PostFailed);
                           if (completion) completion(error);
                       });
}

// Works on the shared instance, whose constructor has by then already moved any pair kept in the
// old profile dictionary.
void VQSocialTwitterManager::migrate() { instance()->migrateStoredLink(); }

// Takes over links stored in two older forms: a name with a "token|secret" text, or only the name
// of a device account, whose pair has to be requested anew.
void VQSocialTwitterManager::migrateStoredLink() {
    auto& defaults = twitterDefaults();
    if (!defaults.boolForKey("twitterLoggedInUsingSystemAccount")) {
        const auto name = defaults.stringForKey("twitter_username").value_or("");
        const auto info = defaults.stringForKey("twitter_loginInfo").value_or("");
        // The text must contain exactly one bar: "abc|def" gives token "abc" and secret "def",
        // while "abc" and "a|b|c" are not taken over.
        const auto bar = info.find('|');
        if (!name.empty() && bar != std::string::npos && info.find('|', bar + 1) == std::string::npos) {
            screenName_ = name;
            accessToken_ = info.substr(0, bar);
            accessTokenSecret_ = platform::Secret(info.substr(bar + 1));
            saveProfile();
        }
        // The pair lives in the credential store now, never in the defaults: a stored one is
        // off the disk when this returns.
        if (defaults.objectForKey("twitter_loginInfo").isNull()) return;
        // Comes after saveProfile, so the pair is handed to the credential store before the old
        // text goes. Text that could not be split is removed too.
        defaults.removeObjectForKey("twitter_loginInfo");
        (void)defaults.synchronize();
        return;
    }
    // A link through a device account: found again by its user name, else forgotten.
    const auto name = defaults.stringForKey("loggedInTwitterUsername").value_or("");
    if (name.empty()) return;
    screenName_ = name;
    for (const auto& account : platform::DeviceAccountStore::shared().accounts()) {
        if (account.username != name) continue;
        std::weak_ptr<VQSocialTwitterManager> weak = weak_from_this();
        // Its result arrives on a later turn of the main queue, so the saveProfile below runs
        // first and stores the name; the pair follows once the network has answered. If that
        // fails, the link is undone on the server as well.
        reverseAuthAccount(account, [weak](std::optional<platform::Error> error) {
            if (auto self = weak.lock(); self && error) self->deauthorize();
        });
        saveProfile();
        return;
    }
    // No device account has that name any more, so it is not kept: a name without an account
    // behind it would show a link that cannot post.
    screenName_.reset();
    saveProfile();
}
