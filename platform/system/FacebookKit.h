#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

// The first social network's sign-in, graph and share kit, in process: the current token (with
// a change notice), a login answered by a responder the test or driver sets, graph GETs to a
// configurable host, and a share dialog whose outcome the responder decides. Main thread.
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
    // True when the user posted, false when they cancelled.
    using ShareResponder = std::function<bool(const std::optional<std::string>& link)>;

    static FacebookKit& shared();
    static void resetForTesting();

    const std::optional<AccessToken>& currentAccessToken() const { return currentToken_; }
    // Posts the change notice when the token changes.
    void setCurrentAccessToken(std::optional<AccessToken> token);

    void setLoginResponder(LoginResponder responder) { loginResponder_ = std::move(responder); }
    // The answer arrives on the main queue; without a responder the login is cancelled.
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
    // Shows the dialog; the outcome on the main queue. Without a responder the user cancels.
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
    std::optional<AccessToken> currentToken_;
    LoginResponder loginResponder_;
    ShareResponder shareResponder_;
    std::string graphHost_;
    std::vector<std::optional<std::string>> sharedLinks_;
    std::string appID_;
    std::string urlSchemeSuffix_;
    bool autoRecover_ = true;
    int activations_ = 0;
};

} // namespace platform
