#pragma once

#include "Classes/account/VQAccountService.h"
#include "Classes/account/VQProposedAccount.h"
#include "Classes/account/VQUserConnectedServiceRecord.h"
#include "Classes/account/VQVarnelloAccount.h"
#include "Classes/net/VQDDataDocument.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kVQVarnelloAccountServiceUpdateDidFinishNotification =
    "kVQVarnelloAccountServiceUpdateDidFinishNotification";
inline constexpr const char* kVQVarnelloAccountServiceResetPasswordDidFinishNotification =
    "kVQVarnelloAccountServiceResetPasswordDidFinishNotification";
inline constexpr const char* kVQVarnelloAccountServiceChangePasswordDidFinishNotification =
    "kVQVarnelloAccountServiceChangePasswordDidFinishNotification";
inline constexpr const char* kVQVarnelloAccountServiceChangeEmailDidFinishNotification =
    "kVQVarnelloAccountServiceChangeEmailDidFinishNotification";

// The own account on the maker's server: sign-in by e-mail and password or by a social token,
// refresh, profile and password and e-mail changes, forgotten password, deletion. Signed in
// means a stored user ID; authorised means the server's "vqu_cookie" is held. A failed reply
// that names no known error is a generic failure (code 8), never a success. Main thread only.
class VQVarnelloAccountService : public VQAccountService {
public:
    static constexpr const char* kCookieName = "vqu_cookie";
    // Where a changed password is kept as the web credential of the maker's site.
    static constexpr const char* kWebCredentialDomain = "www.varnello.net";

    explicit VQVarnelloAccountService(std::shared_ptr<VQVarnelloAccount> account);

    std::shared_ptr<VQVarnelloAccount> myAccount() const;

    bool loginWithUsername(const std::string& username, const std::string& password);
    bool loginFacebookAccessToken(const std::string& token);
    bool updateWithNewAccountInfo(const VQProposedAccount& proposed);
    bool changePasswordFrom(const std::string& oldPassword, const std::string& newPassword);
    bool changeEmail(const std::string& email, const std::string& currentPassword);
    bool resetPasswordForAccountEmail(const std::string& email);
    bool deleteUser();
    bool deleteUserData();

    bool canLogin() const override;
    // Another reply (a sync's) said the server no longer knows the session: the cookie goes and
    // the account is signed in but not authorised, as after a refused refresh.
    void sessionWasRefused();

    const std::vector<std::shared_ptr<VQUserConnectedServiceRecord>>& connectedServiceToReinstate() const {
        return connectedServiceToReinstate_;
    }
    std::vector<std::shared_ptr<VQUserConnectedServiceRecord>> takeConnectedServiceToReinstate();
    // Connects again, on this device, the services the last fresh sign-in listed: social links
    // always, streaming links only with the flag; then makes the preferred source the default
    // player. The list is used once.
    void reinstateConnectedServices(bool includeStreaming);
    static constexpr const char* kSpotifyIntegrationEnabledKey = "spotify_integration_enabled";
    const std::shared_ptr<VQUserSpotifyConnectedServiceRecord>& spotifyServiceRecord() const { return spotifyServiceRecord_; }
    const std::optional<std::string>& preferredMusicSource() const { return preferredMusicSource_; }

    static bool hasExisitingCookies();
    static void resetCookies();
    // The web credential saved for an e-mail address, if any.
    static std::optional<std::string> webCredentialKey(const std::string& email);
    // Keeps the password as the web credential of the address (none or empty: nothing).
    static void saveWebCredential(const std::optional<std::string>& email, const std::string& password);

protected:
    void setupAccount() override;
    void doLogin() override;
    void doLogout() override;
    void doRefresh() override;
    void setIsLoggedIn(bool loggedIn) override;

private:
    using Document = std::shared_ptr<VQDDataDocument>;
    void loginFinished(const Document& document, const std::optional<platform::Error>& transportError,
                       std::optional<std::string> token);
    // Refresh, profile update, password and e-mail changes: the common reply handling. Answers the
    // record on success; on failure it has posted the notification already.
    void editFinished(const char* notification, const Document& document, const std::optional<platform::Error>& transportError,
                      bool logError, const std::function<void(const class VQServerResponse&)>& onSuccess);
    void updateAccountFromRecord(const struct VQUserServerRecord& record);
    void postLogged(const char* notification, const std::optional<platform::Error>& error, bool logError);

    std::string username_;
    std::string password_;
    std::optional<std::string> fbAccessToken_;
    std::vector<std::shared_ptr<VQUserConnectedServiceRecord>> connectedServiceToReinstate_;
    std::optional<std::string> preferredMusicSource_;
    std::shared_ptr<VQUserSpotifyConnectedServiceRecord> spotifyServiceRecord_;
};
