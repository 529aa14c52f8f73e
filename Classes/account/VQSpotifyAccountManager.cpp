/*
 * Links a Spotify account and keeps the link usable: it runs the browser sign-in, exchanges the
 * returned code for a token, refreshes an expired one, checks the user's product and adds tracks
 * to one playlist. Requests go out as grabbers held in one member slot per purpose, and
 * grabberFinished recognises a reply by comparing it with those slots. Callers wait in one stored
 * completion per purpose, which a finish method empties and calls. A token reply starts both the
 * playlist lookup and the user check, and that lookup is also what sends a waiting track. Once
 * create has returned, the public calls and replies belong to the main thread. The token lives in
 * the credential store, the other link fields in the user defaults.
 */
#include "Classes/account/VQSpotifyAccountManager.h"

#include "Classes/account/VQSocialFacebookManager.h"

#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQAccountRequest.h"
#include "Classes/account/VQAccountsManager.h"
#include "Classes/analytics/VQDLogRedaction.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/net/NSError+VQ.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQDGrabberOperation.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/VQUIAlertView.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/NSString+VQF.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/XMLParser.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"
#include "platform/system/CredentialStore.h"
#include "platform/system/URLHandlers.h"
#include "platform/ui/TintAdjustment.h"

#include <openssl/rand.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

platform::UserDefaults& streamingDefaults() { return platform::UserDefaults::standardUserDefaults(); }

// Separated by spaces, as OAuth scopes are; attemptLoginWithCompletionHandler percent-encodes the
// whole string before it enters the URL.
constexpr const char* kScopes = "streaming playlist-read-private playlist-modify-public playlist-modify-private "
                                "user-read-private playlist-read-collaborative";
// Starts with an ampersand because it is appended as it stands after the state parameter, so it
// must stay encoded already.
constexpr const char* kCampaign = "&utm_source=varnello_ios&utm_medium=partner_mgmt&utm_campaign=activation_varnello_all"
                                  "&utm_content=all501501&utm_term=mobile";
// Larger than any token reply or user record: a bigger one is not read.
constexpr std::size_t kMaximumReplySize = 64 * 1024;

// A cancel reports at once, and the reply handlers would take it for the answer of whatever the
// request was replaced by: a request of ours is let go of before it is cancelled.
void dropGrabber(std::shared_ptr<PeravoGrabber>& slot) {
    // The exchange empties the slot before cancel runs, so a report made during the cancel matches
    // no slot in grabberFinished and is ignored. An empty slot is left alone.
    if (auto dropped = std::exchange(slot, nullptr)) dropped->cancel();
}

// The attributes of the first element of that name in a reply.
class CredentialReader : public platform::XMLParserDelegate {
public:
    explicit CredentialReader(std::string element = "oauth_credential") : element_(std::move(element)) {}
    void parserDidStartElement(platform::XMLParser&, const std::string& name, const std::optional<std::string>&,
                               const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override {
        // Keeps the first match and ignores later elements of the same name. The qualified name is
        // compared when the parser gives one, otherwise the plain name.
        if (!found && qualifiedName.value_or(name) == element_) found = attributes.dictionary();
    }
    std::optional<platform::Dictionary> found;

private:
    std::string element_;
};

// Gives nothing for a missing or oversized body and for a reply without the element. The parse
// result is ignored, so attributes read before a syntax error further on still count.
std::optional<platform::Dictionary> streamingReplyElement(const PeravoGrabber& grabber, const char* element) {
    if (!grabber.result() || grabber.result()->size() > kMaximumReplySize) return std::nullopt;
    auto reader = std::make_shared<CredentialReader>(element);
    platform::XMLParser parser(*grabber.result());
    parser.setDelegate(reader);
    (void)parser.parse();
    return reader->found;
}

// Tells an absent value from an empty one: a missing key or a value that is not a string gives
// nullopt, while an empty string is returned as such. Callers that need content test for emptiness
// themselves.
std::optional<std::string> text(const platform::Dictionary& attributes, const char* key) {
    auto it = attributes.find(key);
    if (it == attributes.end() || !it->second.stringValue()) return std::nullopt;
    return *it->second.stringValue();
}

// Custom dimension 3 and the profile attribute say how the user is linked.
void recordLink(const char* dimension, std::optional<const char*> connected) {
    // The dimension is written on each call, but the profile attribute only when a value is
    // passed. With nullopt the attribute keeps what an earlier call gave it, as when a link
    // already marked "Yes" turns out to be premium.
    streamingDefaults().setObject(platform::Value(dimension), inAppAnalyticsCustomDimension3);
    if (connected)
        VQInAppAnalytics::setValueForProfileAttribute(platform::Value(*connected),
                                                      VQSpotifyAccountManager::kConnectedProfileAttribute);
}

// The failed request's URL goes with the error, without a code it may carry.
platform::Error failedRequestError(long status, const std::string& url) {
    return errorWithHTTPStatusCode(status, VQDLogRedaction::redactedText(url));
}

// Makes the value that ties a redirect to the sign-in that asked for it: 16 random bytes become 32
// lowercase hex digits, which need no URL encoding. When the random source fails the result is
// empty, and the login treats that as a failure instead of going on with a guessable state.
std::string randomState() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    std::string out;
    // Two hex digits and the terminating zero that snprintf writes; byte 10 becomes "0a", so the
    // leading zero is kept.
    char two[3];
    for (unsigned char byte : bytes) {
        std::snprintf(two, sizeof two, "%02x", byte);
        out += two;
    }
    return out;
}

// Decodes form-style query text: "a%20b+c" becomes "a b c". A percent sign without two hex digits
// after it is copied unchanged, so "100%" stays "100%".
std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            // Skips the two digits just read; the loop's own increment steps past the percent
            // sign.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The query's pairs; a later pair of the same name wins.
std::map<std::string, std::string> queryPairs(const std::string& query) {
    // For "a=1&b&a=2" the result is a single pair, a with "2": the later value overwrites the
    // first, and "b" is dropped because it has no equals sign.
    std::map<std::string, std::string> pairs;
    std::size_t start = 0;
    // The bound includes the size itself, so an empty query or a trailing ampersand gives one last
    // empty piece, which holds no equals sign and adds nothing. The next start is then past the
    // size and ends the loop.
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        // Splits at the first equals sign before decoding, so an encoded "%3D" or "%26" inside a
        // name or value cannot be mistaken for a separator.
        if (const auto equals = pair.find('='); equals != std::string::npos)
            pairs[percentDecoded(pair.substr(0, equals))] = percentDecoded(pair.substr(equals + 1));
        start = end + 1;
    }
    return pairs;
}

} // namespace

// The way to make a manager: load and the request methods take weak or shared pointers to the
// object itself, which work only once a shared_ptr owns it, so this can't be done in a
// constructor.
std::shared_ptr<VQSpotifyAccountManager> VQSpotifyAccountManager::create() {
    auto manager = std::make_shared<VQSpotifyAccountManager>();
    std::weak_ptr<VQSpotifyAccountManager> weak = manager;
    // The manager owns this function, so it holds the manager weakly; a strong pointer would keep
    // the manager alive for ever. The local route is tried first, and the system opens the URL
    // when that route declines or the manager is gone.
    manager->opener_ = [weak](const std::string& url) {
        auto self = weak.lock();
        return (self && self->followLocalAuthorisation(url)) || platform::URLHandlers::openURL(url);
    };
    manager->load();
    // The session makes its members on its own queue; from here on the manager is the main
    // thread's, and the check a stored link started answers there.
    manager->sequence_.detach();
    return manager;
}

// Restores the link from the last run. It may run on another thread than the main one, so it only
// reads stored values and leaves network requests to the block it posts.
void VQSpotifyAccountManager::load() {
    username_ = streamingDefaults().stringForKey(kUsernameDefaultsKey).value_or("");
    displayName_ = streamingDefaults().stringForKey(kDisplayNameDefaultsKey).value_or("");
    playlistId_ = streamingDefaults().stringForKey(kPlaylistDefaultsKey).value_or("");
    credentialExpiration_ = streamingDefaults().doubleForKey(kExpirationDefaultsKey);
    auto& store = platform::CredentialStore::shared();
    // An older release kept the token in the defaults: it moves once, and leaves them only when
    // the store holds it.
    if (auto legacy = streamingDefaults().stringForKey(kLegacyCredentialDefaultsKey)) {
        if (store.setSecret(platform::Secret(*legacy), kCredentialKey)) {
            streamingDefaults().removeObjectForKey(kLegacyCredentialDefaultsKey);
            (void)streamingDefaults().synchronize();
        }
    }
    // Two tests are needed: one for the lookup itself and one for a secret being there. When
    // either fails credential_ stays unset and the manager counts as not linked.
    if (auto stored = store.secretForKey(kCredentialKey); stored && *stored) credential_ = (*stored)->reveal();
    // An expiry of 0 means none was stored, so a token alone doesn't count as a link here and no
    // check is started.
    if (credentialExpiration_ != 0 && credential_) {
        hasOAuth2Credential_ = true;
        // The check starts on the main thread, whose manager this is: a request started here would
        // be driven by the making thread while a sign-out on the main thread cancels it. By then
        // the link may be gone, or a caller may have started the same request.
        std::weak_ptr<VQSpotifyAccountManager> weak = weak_from_this();
        platform::RunLoop::mainLoop()->perform([weak] {
            auto self = weak.lock();
            if (!self || !self->credential_) return;
            // An expired token would fail the user check, so it is refreshed first, and the token
            // reply then runs that check itself.
            if (self->expiredSpotifyCredential()) {
                if (!self->refreshTokenGrabber_) self->refreshSpotifyCredential();
            } else if (!self->userGrabber_) {
                self->checkForPremiumUser(nullptr);
            }
        });
    }
}

// True also when there is no token, so a false result guarantees that credential_ can be
// dereferenced; validSession relies on this. With an expiry of 0 a token counts as expired, since
// the current time is greater than 0.
bool VQSpotifyAccountManager::expiredSpotifyCredential() const {
    if (!credential_) return true;
    return platform::Date::now().timeIntervalSince1970() > credentialExpiration_;
}

// Setting either value also ends the authentication in progress, which lets
// cancelConnectTaskIfAppropriate act again after a failure. Code that assigns isLoggedIn_ directly
// leaves that flag as it was.
void VQSpotifyAccountManager::setIsLoggedIn(bool value) {
    isLoggedIn_ = value;
    authenticationInProgress_ = false;
}

// Starts the browser sign-in, or answers true at once when the user is logged in with a token.
// Otherwise the answer comes later through finishLogin, after the redirect has reached
// handleOpenURL and the token and user replies are in.
void VQSpotifyAccountManager::attemptLoginWithCompletionHandler(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    if (isLoggedIn_ && hasOAuth2Credential_) {
        if (completion) completion(true, std::nullopt);
        return;
    }
    // The completion and the state are set before the URL is opened, because the redirect and any
    // failure are matched against them.
    loginCompletion_ = std::move(completion);
    state_ = randomState();
    const std::string clientID = streamingDefaults().stringForKey(kClientIDDefaultsKey).value_or("");
    const std::string url = VQServerHosts::streamingAuthorizeURL() + "?client_id=" + urlFullEncode(clientID) +
                            "&redirect_uri=" + urlFullEncode(kRedirectURL) + "&scope=" + urlFullEncode(kScopes) +
                            "&response_type=code&state=" + state_ + kCampaign;
    if (state_.empty() || !opener_ || !opener_(url)) {
        // Without a state handleOpenURL refuses a redirect, so a sign-in reported as failed can't
        // be completed afterwards.
        state_.clear();
        setIsLoggedIn(false);
        finishLogin(false, errorWithHTTPStatusCode(0));
    }
}

// Takes the redirect that ends the browser step. It returns true only for this program's redirect
// address with the awaited state and a code; false leaves the pending sign-in untouched, so a
// stray URL doesn't end it.
bool VQSpotifyAccountManager::handleOpenURL(const std::string& url) {
    sequence_.checkCalledOnValidSequence();
    const std::string prefix = std::string(kRedirectURL) + "?";
    if (url.rfind(prefix, 0) != 0 || state_.empty()) return false;
    // The query runs from after the question mark up to a fragment, if there is one; for a tail of
    // "code=x&state=y#z" the pairs come from "code=x&state=y".
    auto pairs = queryPairs(
        url.substr(prefix.size(), url.find('#') == std::string::npos ? std::string::npos : url.find('#') - prefix.size()));
    // Looking up a missing name yields an empty string. An empty state can't match because state_
    // was found non-empty above, and an empty code is refused here, which matters because
    // startTokenRequest takes an empty code to mean a refresh.
    if (pairs["state"] != state_ || pairs["code"].empty()) return false;
    state_.clear(); // a code is exchanged once
    // From here to the reply cancelConnectTaskIfAppropriate does nothing, so a return to the
    // program doesn't cancel the exchange under way.
    authenticationInProgress_ = true;
    startTokenRequest(pairs["code"]);
    return true;
}

// Does the browser's part when a service override is set: it requests the authorisation page
// itself and hands the redirect's target to handleOpenURL. False means the URL isn't for that host
// or the connection didn't start, and the caller then opens it the usual way.
bool VQSpotifyAccountManager::followLocalAuthorisation(const std::string& url) {
    const auto local = VQServerHosts::serviceOverride();
    if (!local || url.rfind("http://" + *local + "/", 0) != 0) return false;
    platform::URLConnection::Handlers handlers;
    // The redirect is to this program's own scheme: it is read, not followed.
    handlers.willSendRequest = [](platform::URLConnection&, const platform::URLRequest&, const platform::URLResponse&) {
        return std::optional<platform::URLRequest>();
    };
    // A page that does not send the user back, or a service gone, ends the sign-in, said so,
    // instead of leaving it waiting for a redirect that never comes.
    std::weak_ptr<VQSpotifyAccountManager> weak = weak_from_this();
    // An empty state means the sign-in was already taken up, cancelled or failed, so a late second
    // report changes nothing and the completion isn't answered twice.
    auto fail = [weak](long status) {
        auto self = weak.lock();
        if (!self || self->state_.empty()) return;
        self->state_.clear();
        self->setIsLoggedIn(false);
        self->finishLogin(false, errorWithHTTPStatusCode(status));
    };
    // The refused redirect arrives here as an ordinary response. The body isn't needed, so the
    // connection is cancelled once the header is read, and a missing or unacceptable Location
    // fails the sign-in with the response's status.
    handlers.didReceiveResponse = [weak, fail](platform::URLConnection& connection, const platform::URLResponse& response) {
        auto location = response.valueForHTTPHeaderField("Location");
        connection.cancel();
        auto self = weak.lock();
        if (self && (!location || !self->handleOpenURL(*location))) fail(response.statusCode);
    };
    handlers.didFailWithError = [fail](platform::URLConnection&, const platform::Error&) { fail(0); };
    return platform::URLConnection::start(platform::URLRequest(url), std::move(handlers)) != nullptr;
}

// The empty code is what marks a refresh, both in choosing the slot and in the request sent.
void VQSpotifyAccountManager::refreshSpotifyCredential() { startTokenRequest(std::string()); }

// Sends the code exchange or, with an empty code, the refresh. Both use the same service method
// and are answered in tokenReply; only the slot tells them apart.
void VQSpotifyAccountManager::startTokenRequest(const std::string& code) {
    // A reference, so that the assignment further down fills the chosen member. A request still
    // running in that slot is cancelled first.
    auto& slot = code.empty() ? refreshTokenGrabber_ : tokenGrabber_;
    dropGrabber(slot);
    const auto base = VQAccountsManager::sharedManager()->baseURL();
    const std::string url =
        base.value_or("") + "method=getOAuthCredential&interface=spotify&code=" + urlFullEncode(code) + "&url=varnello";
    // The code and the cookie go only where secrets may.
    if (base && VQAccountRequest::mayCarrySecrets(url)) slot = PeravoGrabber::initWithUrl(url, shared_from_this());
    // No request means no reply will come, so all who may be waiting are answered now: a login, a
    // track and a session can each depend on a token request.
    if (!slot) {
        setIsLoggedIn(false);
        finishLogin(false, failedRequestError(0, url));
        finishAdding(false, failedRequestError(0, url));
        finishSession(false);
    }
}

// The completion is taken out before it is called. It therefore runs at most once, and one that
// starts a new login from inside keeps its newly stored completion. finishAdding and finishSession
// work the same way.
void VQSpotifyAccountManager::finishLogin(bool success, const std::optional<platform::Error>& error) {
    if (auto completion = std::exchange(loginCompletion_, nullptr)) completion(success, error);
}

// Routes a reply by identity, not by URL. A grabber that has been dropped or replaced matches no
// slot and falls through to the return before the user check, so an outdated answer changes
// nothing.
void VQSpotifyAccountManager::grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) {
    sequence_.checkCalledOnValidSequence();
    if (grabber == tokenGrabber_ || grabber == refreshTokenGrabber_) {
        // Worked out before tokenReply is called, because that method empties both slots and the
        // difference would be lost.
        const bool exchange = grabber == tokenGrabber_;
        tokenReply(grabber, exchange);
        return;
    }
    if (grabber == getPlaylistIdGrabber_) return playlistReply(grabber);
    if (grabber == createGrabber_) return createReply(grabber);
    // Nothing waits for this answer: the playlist id is already in use locally, so the status
    // isn't looked at.
    if (grabber == setPlaylistIdGrabber_) {
        setPlaylistIdGrabber_.reset();
        return;
    }
    if (grabber == addItemGrabber_) {
        // The slot is freed before finishAdding, since a completion may add the next track at once
        // and internalAddTrackToPlaylist refuses to send while the slot is taken.
        addItemGrabber_.reset();
        const long status = long(grabber->resultStatus());
        if (status == 201 || status == 204)
            finishAdding(true, std::nullopt);
        else
            finishAdding(false, failedRequestError(status, grabber->urlStr()));
        return;
    }
    if (grabber != userGrabber_) return;
    // What remains is the answer to the user check. It counts as logged in only for status 200
    // with a JSON object of acceptable size; otherwise user stays empty and the fields below are
    // reset.
    userGrabber_.reset();
    std::optional<platform::Dictionary> user;
    if (grabber->resultStatus() == 200 && grabber->result() && grabber->result()->size() <= kMaximumReplySize)
        if (auto json = platform::JSONSerialization::JSONObjectWithData(*grabber->result()); json && json.value().isDictionary())
            user = json.value().dictionary();
    isLoggedIn_ = user.has_value();
    // A missing product compares unequal to "premium", so such a user counts as not premium but is
    // still logged in.
    premiumUser_ = user && text(*user, "product") == std::optional<std::string>("premium");
    territory_ = user ? text(*user, "country").value_or("") : std::string();
    // Taken out before it can be called, so a check started from the completion or the hook stores
    // its own without losing it here.
    auto completion = std::exchange(userCheckCompletion_, nullptr);
    if (!isLoggedIn_) {
        if (completion) completion(false);
        return;
    }
    // The linked service becomes the active one, another active service disconnected first.
    const auto& makeActive = VQAccountHooks::current().makeStreamingServiceActive;
    // Without the hook there is nothing to activate, and the check alone decides. With it, the
    // waiting caller gets the hook's result, so a successful user check can still end in false.
    if (!makeActive) {
        if (completion) completion(true);
        return;
    }
    makeActive(1, [completion](bool result) {
        if (completion) completion(result);
    });
}

// Takes the answer to an exchange or a refresh. The order is store, then fields, then playlist
// lookup, then user check: the later requests need the new token and username. A failure answers
// the login, the track and the session waiting for it.
void VQSpotifyAccountManager::tokenReply(const std::shared_ptr<PeravoGrabber>& grabber, bool exchange) {
    tokenGrabber_.reset();
    refreshTokenGrabber_.reset();
    if (grabber->resultStatus() != 200 || !grabber->result()) {
        setIsLoggedIn(false);
        const auto error = failedRequestError(long(grabber->resultStatus()), grabber->urlStr());
        finishLogin(false, error);
        // A track or a session waiting for a refresh that failed hears of it.
        finishAdding(false, error);
        finishSession(false);
        return;
    }
    auto reader = std::make_shared<CredentialReader>();
    if (grabber->result()->size() <= kMaximumReplySize) {
        platform::XMLParser parser(*grabber->result());
        parser.setDelegate(reader);
        (void)parser.parse();
    }
    const auto attributes = reader->found.value_or(platform::Dictionary{});
    // The attributes are tested before the store is written, and the store before any member
    // changes. An incomplete reply or a refused write therefore leaves the previous username,
    // token and expiry in memory as they were.
    const auto username = text(attributes, "username"), displayName = text(attributes, "display_name"),
               credential = text(attributes, "credential");
    if (!username || !displayName || !credential || credential->empty() ||
        !platform::CredentialStore::shared().setSecret(platform::Secret(*credential), kCredentialKey)) {
        setIsLoggedIn(false);
        recordLink("None", "No");
        finishLogin(false, failedRequestError(200, grabber->urlStr()));
        finishAdding(false, failedRequestError(200, grabber->urlStr()));
        finishSession(false);
        return;
    }
    username_ = *username;
    displayName_ = *displayName;
    credential_ = *credential;
    // Seconds since 1970 need a double: a float is off by minutes.
    credentialExpiration_ = std::strtod(text(attributes, "credential_expiration").value_or("0").c_str(), nullptr);
    storeLinkFields();
    // Has to follow the assignment of username_, which goes into the lookup's URL. A track waiting
    // for this token is sent when the lookup answers, which is why finishAdding isn't called on
    // this path.
    internalGetPlaylistId();
    hasOAuth2Credential_ = true;
    // A new link adds found tracks to the playlist until the user says otherwise.
    if (exchange)
        if (const auto& setAutoAdd = VQAccountHooks::current().setAutoAddToPlaylist) setAutoAdd(true);
    // The link is recorded as free until the user check says otherwise; the premium value replaces
    // it in the callback below.
    recordLink("Spotify Free", "Yes");
    std::weak_ptr<VQSpotifyAccountManager> weak = weak_from_this();
    // The manager is held weakly because it stores this callback itself. The exchange flag is
    // copied in so that the service choice and default player are set for a new link and not on
    // each refresh.
    checkForPremiumUser([weak, exchange](bool loggedIn) {
        auto self = weak.lock();
        if (!self) return;
        self->setIsLoggedIn(loggedIn);
        if (exchange) self->sendStreamingService();
        if (self->premiumUser_) {
            // A new premium link makes the service the default player.
            if (exchange)
                if (const auto& setDefaultPlayer = VQAccountHooks::current().setDefaultPlayer) setDefaultPlayer(5);
            recordLink("Spotify Premium", std::nullopt);
        }
        // The token is good whatever the user check said: the sign-in succeeded.
        self->finishLogin(true, std::nullopt);
        self->finishSession(true);
    });
}

// Writes the fields that aren't secret. The token is left out on purpose, since it belongs in the
// credential store, and the playlist id is saved where it becomes known.
void VQSpotifyAccountManager::storeLinkFields() {
    streamingDefaults().setObject(platform::Value(username_), kUsernameDefaultsKey);
    streamingDefaults().setObject(platform::Value(displayName_), kDisplayNameDefaultsKey);
    streamingDefaults().setDouble(credentialExpiration_, kExpirationDefaultsKey);
    (void)streamingDefaults().synchronize();
}

void VQSpotifyAccountManager::sendStreamingService() {
    const auto base = VQAccountsManager::sharedManager()->baseURL();
    const std::string url = base.value_or("") + "method=setStreamingService&interface=spotify";
    // The request carries the account's cookie.
    if (!base || !VQAccountRequest::mayCarrySecrets(url)) return;
    auto operation = VQDGrabberOperation::initWithURL(url);
    // The queue lets go of a finished operation before its completion runs; the completion runs
    // on the main queue, where the notification's observers expect it, whatever the answer.
    auto kept = std::make_shared<std::shared_ptr<VQDGrabberOperation>>(operation);
    operation->setCompletionBlock([kept] {
        kept->reset();
        platform::NotificationCenter::defaultCenter().post(kActiveServiceChangedNotification, nullptr);
    });
    VQDGrabberOperation::operationQueue()->addOperation(operation);
}

// Answers the waiting session request, if there is one. Nullopt stands for failure, and it is also
// given when the token has gone in the meantime.
void VQSpotifyAccountManager::finishSession(bool valid) {
    auto completion = std::exchange(validSessionCompletion_, nullptr);
    if (!completion) return;
    if (!valid || !credential_) return completion(std::nullopt);
    completion(Session{username_, platform::Secret(*credential_), credentialExpiration_});
}

// Hands out username, token and expiry: at once while the token is current, otherwise after a
// refresh. The completion is called on failure too, with nullopt.
void VQSpotifyAccountManager::validSession(SessionCompletion completion) {
    sequence_.checkCalledOnValidSequence();
    if (!completion) return;
    if (!expiredSpotifyCredential()) {
        completion(Session{username_, platform::Secret(*credential_), credentialExpiration_});
        return;
    }
    // A newer request replaces a waiting one, which is answered rather than left waiting.
    if (auto replaced = std::exchange(validSessionCompletion_, std::move(completion))) replaced(std::nullopt);
    // Stored first and answered through finishSession, because a refresh that can't even start
    // reports its failure before refreshSpotifyCredential returns. Without a token there is
    // nothing to refresh.
    if (!credential_) return finishSession(false);
    // A running refresh answers it too.
    if (!refreshTokenGrabber_) refreshSpotifyCredential();
}

// Sets up the link from values the caller already holds, without a browser. The token must reach
// the store to count; if it is empty or can't be stored, the old one is removed from memory and
// store so that it can't be used under the new username.
void VQSpotifyAccountManager::private_spotifyLoginUsingCredentials(const std::string& credential, double credentialExpiration,
                                                                   const std::string& username, const std::string& displayName,
                                                                   bool autoAddToPlaylist, std::function<void(bool)> completion) {
    sequence_.checkCalledOnValidSequence();
    auto& store = platform::CredentialStore::shared();
    const bool stored = !credential.empty() && store.setSecret(platform::Secret(credential), kCredentialKey);
    if (stored) {
        credential_ = credential;
    } else {
        credential_.reset();
        (void)store.removeSecretForKey(kCredentialKey);
    }
    username_ = username;
    displayName_ = displayName;
    credentialExpiration_ = credentialExpiration;
    storeLinkFields();
    internalGetPlaylistId();
    if (const auto& setAutoAdd = VQAccountHooks::current().setAutoAddToPlaylist) setAutoAdd(autoAddToPlaylist);
    recordLink("Spotify Free", std::nullopt);
    if (!stored) {
        hasOAuth2Credential_ = false;
        // Nothing to sign in with: the caller hears so rather than waiting.
        if (completion) completion(false);
        return;
    }
    hasOAuth2Credential_ = true;
    // Here an expiry of 0 means unknown, so the token is tried as it is with the user check. A
    // past expiry goes through a refresh first, and the caller's answer then comes from
    // finishLogin.
    if (credentialExpiration_ != 0 && expiredSpotifyCredential()) {
        loginCompletion_ = [completion](bool success, const std::optional<platform::Error>&) {
            if (completion) completion(success);
        };
        refreshSpotifyCredential();
        return;
    }
    checkForPremiumUser([completion](bool loggedIn) {
        if (completion) completion(loggedIn);
    });
}

// Ends a sign-in that the user left without finishing. It does nothing once the code is being
// exchanged or the user is logged in, nor while Facebook is authorising.
void VQSpotifyAccountManager::cancelConnectTaskIfAppropriate() {
    sequence_.checkCalledOnValidSequence();
    if (authenticationInProgress_ || isLoggedIn_) return;
    if (auto facebook = VQSocialFacebookManager::instance(); facebook && facebook->isAuthorizing()) return;
    // A redirect arriving after this is no longer awaited.
    state_.clear();
    finishLogin(false, VQAccountControllerError::errorWithCode(VQAccountControllerError::Cancelled));
    // The sign-in left for the browser with the window dimmed; the window shows its tint again.
    if (auto window = VQUIAssistant::sharedInstance()->appWideWindowViewController())
        if (auto view = window->windowView()) platform::setTintAdjustmentMode(*view, platform::TintAdjustmentMode::Normal);
    VQUIAlertView::initWithTitle(VQULocalizedString::storeControllerStoreFailedToConnect(), "", {},
                                 VQULocalizedString::generalOKButtonTitleStringKey(), {})
        ->show();
}

// Asks the web API who the token belongs to; the answer sets the login, premium and territory
// fields in grabberFinished. A running check is replaced and its caller told false. The token's
// age isn't tested here, so callers with an expired one refresh first.
void VQSpotifyAccountManager::checkForPremiumUser(std::function<void(bool)> completion) {
    sequence_.checkCalledOnValidSequence();
    dropGrabber(userGrabber_);
    if (auto replaced = std::exchange(userCheckCompletion_, std::move(completion))) replaced(false);
    const std::string url = VQServerHosts::streamingWebAPIBaseURL() + "/v1/me";
    // The token goes only where secrets may.
    if (credential_ && VQAccountRequest::mayCarrySecrets(url)) {
        auto grabber = std::make_shared<PeravoGrabber>(PeravoGrabber::Token{});
        // The slot is filled only after a successful setup, so the test below catches a missing
        // token, a URL that may not carry it and a setup that failed alike.
        if (grabber->setupWithUrl(url, shared_from_this(), std::nullopt, "GET", std::nullopt,
                                  PeravoGrabber::Headers{{"Authorization", "Bearer " + *credential_}},
                                  PeravoGrabber::kDefaultTimeoutInterval))
            userGrabber_ = grabber;
    }
    if (!userGrabber_) {
        isLoggedIn_ = false;
        if (auto waiting = std::exchange(userCheckCompletion_, nullptr)) waiting(false);
    }
}

// Looks up the playlist stored for username_, which must be set beforehand. The answer goes to
// playlistReply, which moves on to adding the track or creating a playlist.
void VQSpotifyAccountManager::internalGetPlaylistId() {
    dropGrabber(getPlaylistIdGrabber_);
    const auto base = VQAccountsManager::sharedManager()->baseURL();
    const std::string url = base.value_or("") + "method=getSpotifyPlaylistId&spotify_user=" + stringByURLEncoding(username_);
    if (base && VQAccountRequest::mayCarrySecrets(url))
        getPlaylistIdGrabber_ = PeravoGrabber::initWithUrl(url, shared_from_this());
}

// Saves a newly created playlist's id with the account, so that a later lookup for the same
// username can find it.
void VQSpotifyAccountManager::internalSetPlaylistId() {
    dropGrabber(setPlaylistIdGrabber_);
    const auto base = VQAccountsManager::sharedManager()->baseURL();
    const std::string url = base.value_or("") + "method=setSpotifyPlaylistId&spotify_user=" + stringByURLEncoding(username_) +
                            "&playlist_id=" + urlFullEncode(playlistId_);
    if (base && VQAccountRequest::mayCarrySecrets(url))
        setPlaylistIdGrabber_ = PeravoGrabber::initWithUrl(url, shared_from_this());
}

// Returns null when there is no token, the URL may not carry it or the setup fails; the callers
// report that through finishAdding, since no reply will follow. The JSON is sent as given, so the
// caller does any escaping.
std::shared_ptr<PeravoGrabber> VQSpotifyAccountManager::webAPIPost(const std::string& url, const std::string& json) {
    if (!credential_ || !VQAccountRequest::mayCarrySecrets(url)) return nullptr;
    auto grabber = std::make_shared<PeravoGrabber>(PeravoGrabber::Token{});
    if (!grabber->setupWithUrl(
            url, shared_from_this(), std::nullopt, "POST", platform::Data(json.begin(), json.end()),
            PeravoGrabber::Headers{{"Content-Type", "application/json"}, {"Authorization", "Bearer " + *credential_}},
            PeravoGrabber::kDefaultTimeoutInterval))
        return nullptr;
    return grabber;
}

void VQSpotifyAccountManager::internalCreatePlaylist() {
    dropGrabber(createGrabber_);
    const std::string url =
        VQServerHosts::streamingWebAPIBaseURL() + "/v1/users/" + stringByURLEncoding(username_) + "/playlists";
    createGrabber_ = webAPIPost(url, R"({"name":"Varnello","public":true})");
    if (!createGrabber_) finishAdding(false, failedRequestError(0, url));
}

void VQSpotifyAccountManager::internalAddTrackToPlaylist() {
    // Usual after a lookup made for a new link with no track waiting: there is then no completion,
    // and the call does nothing.
    if (spotifyTrackId_.empty()) return finishAdding(false, std::nullopt);
    // A lookup answering while the track is already on its way does not send it twice.
    if (addItemGrabber_) return;
    const std::string uri = urlFullEncode(spotifyTrackId_);
    const std::string url = VQServerHosts::streamingWebAPIBaseURL() + "/v1/users/" + stringByURLEncoding(username_) +
                            "/playlists/" + urlFullEncode(playlistId_) + "/tracks?uris=" + uri;
    // The encoded URI holds no quote or backslash.
    addItemGrabber_ = webAPIPost(url, "{\"uris\":[\"" + uri + "\"]}");
    if (!addItemGrabber_) finishAdding(false, failedRequestError(0, url));
}

// A reply with status 200 but no playlist id leaves the id already known in place. A new playlist
// is created only when none is known at all, for example when the reply holds an empty
// playlist_id.
void VQSpotifyAccountManager::playlistReply(const std::shared_ptr<PeravoGrabber>& grabber) {
    getPlaylistIdGrabber_.reset();
    // A track waiting for the playlist hears of the failure rather than waiting for ever.
    if (grabber->resultStatus() != 200)
        return finishAdding(false, failedRequestError(long(grabber->resultStatus()), grabber->urlStr()));
    if (auto playlist = streamingReplyElement(*grabber, "spotify_playlist"))
        if (auto id = text(*playlist, "playlist_id")) {
            playlistId_ = *id;
            streamingDefaults().setObject(platform::Value(playlistId_), kPlaylistDefaultsKey);
        }
    if (!playlistId_.empty())
        internalAddTrackToPlaylist();
    else
        internalCreatePlaylist();
}

void VQSpotifyAccountManager::createReply(const std::shared_ptr<PeravoGrabber>& grabber) {
    createGrabber_.reset();
    std::optional<std::string> id;
    if (grabber->resultStatus() == 201 && grabber->result() && grabber->result()->size() <= kMaximumReplySize)
        if (auto json = platform::JSONSerialization::JSONObjectWithData(*grabber->result()); json && json.value().isDictionary())
            id = text(json.value().dictionary(), "id");
    // Anything but status 201 with a non-empty string id ends here, before playlistId_ is touched,
    // so a failed creation can't overwrite it.
    if (!id || id->empty()) return finishAdding(false, failedRequestError(long(grabber->resultStatus()), grabber->urlStr()));
    // Set before the two calls below, as both put it in their URLs: one saves it with the account,
    // the other adds the track waiting for it.
    playlistId_ = *id;
    streamingDefaults().setObject(platform::Value(playlistId_), kPlaylistDefaultsKey);
    internalSetPlaylistId();
    internalAddTrackToPlaylist();
}

void VQSpotifyAccountManager::finishAdding(bool success, const std::optional<platform::Error>& error) {
    // Cleared with every answer, so that the next playlist lookup doesn't send a finished or
    // failed track again. It comes before the completion, which may already set a new track.
    spotifyTrackId_.clear();
    if (auto completion = std::exchange(addToPlaylistCompletion_, nullptr)) completion(success, error);
}

// Adds a track by the shortest route open: refresh, lookup and creation are each started only when
// needed and not already running. The track waits in spotifyTrackId_ meanwhile, and the completion
// is answered by finishAdding.
void VQSpotifyAccountManager::addTrackToPlaylistWithSpotifyId(const std::string& trackURI, Completion completion) {
    sequence_.checkCalledOnValidSequence();
    // A newer track replaces a waiting one, which is answered rather than left waiting.
    if (auto replaced = std::exchange(addToPlaylistCompletion_, std::move(completion)))
        replaced(false, VQAccountControllerError::errorWithCode(VQAccountControllerError::Cancelled));
    // Must come before the new track is sent, because internalAddTrackToPlaylist returns without
    // sending while an earlier request holds the slot.
    dropGrabber(addItemGrabber_);
    spotifyTrackId_ = trackURI;
    if (expiredSpotifyCredential()) {
        // The refresh looks the playlist up, which adds the track.
        if (!refreshTokenGrabber_) refreshSpotifyCredential();
    } else if (!playlistId_.empty()) {
        internalAddTrackToPlaylist();
    } else if (!getPlaylistIdGrabber_ && !createGrabber_) {
        internalGetPlaylistId();
    }
    // Otherwise the running lookup or creation adds the track when it answers.
}

// Ends the link. Waiting callers are answered and running requests dropped before the stored and
// in-memory fields are cleared, so no late reply can write a token or playlist back.
void VQSpotifyAccountManager::logout() {
    sequence_.checkCalledOnValidSequence();
    finishLogin(false, VQAccountControllerError::errorWithCode(VQAccountControllerError::Cancelled));
    finishAdding(false, VQAccountControllerError::errorWithCode(VQAccountControllerError::Cancelled));
    finishSession(false);
    userCheckCompletion_ = nullptr;
    for (auto* slot : {&tokenGrabber_, &refreshTokenGrabber_, &userGrabber_, &getPlaylistIdGrabber_, &setPlaylistIdGrabber_,
                       &createGrabber_, &addItemGrabber_})
        dropGrabber(*slot);
    // The legacy key is included because load would otherwise move a token left there into the
    // store and restore the link at the next start.
    for (const char* key : {kUsernameDefaultsKey, kLegacyCredentialDefaultsKey, kExpirationDefaultsKey, kPlaylistDefaultsKey,
                            kDisplayNameDefaultsKey})
        streamingDefaults().removeObjectForKey(key);
    (void)streamingDefaults().synchronize();
    (void)platform::CredentialStore::shared().removeSecretForKey(kCredentialKey);
    username_.clear();
    displayName_.clear();
    playlistId_.clear();
    credential_.reset();
    credentialExpiration_ = 0;
    state_.clear();
    // Also clears the authentication in progress, so a later sign-in starts from a clean state.
    setIsLoggedIn(false);
    premiumUser_ = false;
    hasOAuth2Credential_ = false; // no token is left to speak of
}
