#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/foundation/Value.h"
#include "platform/net/URLRequest.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

// The first social network's sign-in, graph and share kit, in process: the current token (with
// a change notice), a login, graph GETs to a configurable host, and a share dialog whose outcome
// the responder decides. A login is answered by the responder a test sets; without one, by the
// network's consent dialog at the graph host: the dialog names the network's user, the consent
// presenter asks the user, and only a consent asks the host for a token. Main thread.
class FacebookKit {
public:
    static constexpr const char* kAccessTokenDidChangeNotification = "FBSDKAccessTokenDidChangeNotification";
    // Graph answers larger than this are refused.
    static constexpr std::uint64_t kMaxGraphAnswer = 256 * 1024;
    static constexpr double kGraphTimeout = 20;

    struct AccessToken {
        std::string tokenString;
        std::set<std::string> permissions;
        std::set<std::string> declinedPermissions;
        std::string appID;
        std::string userID;
        std::optional<Date> expirationDate;
    };
    struct LoginResult {
        std::optional<Error> error;
        bool isCancelled = false;
        // Becomes the current token when the login succeeds.
        std::optional<AccessToken> token;
    };
    using LoginResponder = std::function<LoginResult(const std::vector<std::string>& readPermissions)>;
    // What the network's consent dialog asks the user.
    struct ConsentRequest {
        std::string userName; // the network's user the token would be for
        std::vector<std::string> permissions;
    };
    // Shows the dialog and answers once: true when the user consents.
    using ConsentPresenter = std::function<void(const ConsentRequest& request, std::function<void(bool consented)> answer)>;
    // Login errors of the dialog: its answer was unusable, did not come, or was the network's
    // own failure (a status other than success, whatever its body says).
    static constexpr const char* kLoginErrorDomain = "com.facebook.sdk.login";
    enum LoginErrorCode { LoginBadAnswer = 2, LoginUnreachable = 3, LoginServerError = 4 };
    // A token longer than this, or with other characters than letters, digits and "-._~+/=", is refused.
    static constexpr std::size_t kMaxTokenLength = 512;
    static constexpr std::size_t kMaxUserNameLength = 200;
    // True when the user posted, false when they cancelled.
    using ShareResponder = std::function<bool(const std::optional<std::string>& link)>;
    // Shows the share dialog for the link and answers once: true when the user posted.
    using SharePresenter = std::function<void(const std::optional<std::string>& link, std::function<void(bool posted)> answer)>;

    static FacebookKit& shared();
    static void resetForTesting();

    const std::optional<AccessToken>& currentAccessToken() const { return currentToken_; }
    // Posts the change notice when the token changes.
    void setCurrentAccessToken(std::optional<AccessToken> token);

    void setLoginResponder(LoginResponder responder) { loginResponder_ = std::move(responder); }
    void setConsentPresenter(ConsentPresenter presenter) { consentPresenter_ = std::move(presenter); }
    // The answer arrives on the main queue; without a responder, a graph host and a consent
    // presenter the login is cancelled, as it is when the user or the network refuses consent.
    void logIn(std::vector<std::string> readPermissions, int behavior, std::function<void(LoginResult)> completion);
    void logOut() { setCurrentAccessToken(std::nullopt); }

    // "http://host:port" of the graph API; the kit adds the path and the token.
    void setGraphHost(std::string host) { graphHost_ = std::move(host); }
    const std::string& graphHost() const { return graphHost_; }
    // GET of a graph path with the given token (none: the current one); the parsed JSON or the
    // error on the main queue.
    void graphGET(const std::string& path, const std::optional<std::string>& token,
                  std::function<void(Value result, std::optional<Error> error)> completion) const;

    void setShareResponder(ShareResponder responder) { shareResponder_ = std::move(responder); }
    void setSharePresenter(SharePresenter presenter) { sharePresenter_ = std::move(presenter); }
    // Shows the dialog; the outcome on the main queue. A responder answers at once; without one
    // the presenter shows the dialog to the user; without either the user cancels.
    void showShareDialog(std::optional<std::string> link, std::function<void(bool posted)> completion);
    const std::vector<std::optional<std::string>>& sharedLinks() const { return sharedLinks_; }

    void setAppID(std::string appID) { appID_ = std::move(appID); }
    const std::string& appID() const { return appID_; }
    void setURLSchemeSuffix(std::string suffix) { urlSchemeSuffix_ = std::move(suffix); }
    void setAutoRecoverGraphErrors(bool on) { autoRecover_ = on; }
    void activateApp() { ++activations_; }
    int activations() const { return activations_; }
    // The kit's own callback URLs ("fb<app ID><suffix>://..."); true when it was one.
    bool handleOpenURL(const std::string& url) const;

private:
    void logInThroughDialog(std::vector<std::string> permissions, std::function<void(LoginResult)> completion);
    void requestToken(const std::string& state, std::vector<std::string> permissions,
                      std::function<void(LoginResult)> completion);
    // A request to the graph host with the kit's limits; the parsed JSON object or the error on
    // the main queue.
    void jsonRequest(URLRequest request, std::function<void(Dictionary, std::optional<Error>)> completion) const;

    std::optional<AccessToken> currentToken_;
    LoginResponder loginResponder_;
    ConsentPresenter consentPresenter_;
    ShareResponder shareResponder_;
    SharePresenter sharePresenter_;
    std::string graphHost_;
    std::vector<std::optional<std::string>> sharedLinks_;
    std::string appID_;
    std::string urlSchemeSuffix_;
    bool autoRecover_ = true;
    int activations_ = 0;
    SequenceChecker sequence_;
};

} // namespace platform
