#pragma once

#include "Classes/net/PeravoGrabberDelegate.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/system/Secret.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PeravoGrabber;

// The user's link to the streaming service: the authorisation-code sign-in (the account server
// exchanges the code for a token), the token kept in the credential store and refreshed, the
// user check (premium or not) against the service's Web API. Main thread only.
class VQSpotifyAccountManager : public PeravoGrabberDelegate, public std::enable_shared_from_this<VQSpotifyAccountManager> {
public:
    using Completion = std::function<void(bool success, const std::optional<platform::Error>& error)>;
    // What the service's playback and Web API clients need to act as the user.
    struct Session {
        std::string username;
        platform::Secret accessToken;
        double expirationDate = 0; // seconds since 1970
    };
    using SessionCompletion = std::function<void(std::optional<Session>)>;

    static constexpr const char* kRedirectURL = "varnello://auth/spotify";
    static constexpr const char* kUsernameDefaultsKey = "VQL_spun";
    static constexpr const char* kDisplayNameDefaultsKey = "VQL_spdn";
    static constexpr const char* kLegacyCredentialDefaultsKey = "VQL_spcrd";
    static constexpr const char* kExpirationDefaultsKey = "VQL_spcrdexp";
    static constexpr const char* kPlaylistDefaultsKey = "VQL_sppid";
    static constexpr const char* kClientIDDefaultsKey = "VQL_sp_clientID";
    static constexpr const char* kCredentialKey = "streaming.spotify.credential";
    static constexpr const char* kActiveServiceChangedNotification = "activeServiceChanged";
    static constexpr const char* kConnectedProfileAttribute = "Spotify Connected";

    // Loads the stored link (moving a token left in the defaults into the credential store);
    // a stored token is checked, or refreshed when it has expired.
    static std::shared_ptr<VQSpotifyAccountManager> create();

    // How the authorisation page is opened; unless replaced, the local service's page is followed
    // to its redirect here (nothing else would answer it), any other goes to the system's opener.
    void setURLOpener(std::function<bool(const std::string& url)> opener) { opener_ = std::move(opener); }

    void attemptLoginWithCompletionHandler(Completion completion);
    // Only the redirect URL with the state this sign-in sent and a non-empty code starts an
    // exchange.
    bool handleOpenURL(const std::string& url);
    // Follows the local service's authorisation page to its redirect, which it hands to
    // handleOpenURL; false for a page elsewhere or a request that cannot start.
    [[nodiscard]] bool followLocalAuthorisation(const std::string& url);
    // The user came back without a code: a waiting sign-in is cancelled and the user told, unless
    // a code is being exchanged, the link stands or the social sign-in is under way.
    void cancelConnectTaskIfAppropriate();
    void refreshSpotifyCredential();
    // A session for the stored token, refreshed first when it has expired; none when the refresh
    // fails, the link goes, or a newer request replaces this one.
    void validSession(SessionCompletion completion);
    // Takes over a link the account server kept (an empty credential is none). The completion
    // gets the user check's result, or false when there is no usable credential.
    void private_spotifyLoginUsingCredentials(const std::string& credential, double credentialExpiration,
                                              const std::string& username, const std::string& displayName, bool autoAddToPlaylist,
                                              std::function<void(bool)> completion);
    void checkForPremiumUser(std::function<void(bool loggedIn)> completion);
    // Answers waiting calls as cancelled and forgets the link and its token.
    void logout();
    // Adds the track (the service's URI) to the application's playlist, looked up on the maker's
    // server or made ("Varnello") when it knows none; an expired token is refreshed first.
    void addTrackToPlaylistWithSpotifyId(const std::string& trackURI, Completion completion);

    // Valid up to and including its expiry second; no token is expired.
    bool expiredSpotifyCredential() const;

    bool isLoggedIn() const { return isLoggedIn_; }
    bool hasOAuth2Credential() const { return hasOAuth2Credential_; }
    bool premiumUser() const { return premiumUser_; }
    const std::string& username() const { return username_; }
    const std::string& displayName() const { return displayName_; }
    double credentialExpiration() const { return credentialExpiration_; }
    const std::string& territory() const { return territory_; }
    const std::string& playlistId() const { return playlistId_; }
    bool hasCredential() const { return credential_.has_value(); }

    void grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) override;

private:
    void load();
    void startTokenRequest(const std::string& code);
    void tokenReply(const std::shared_ptr<PeravoGrabber>& grabber, bool exchange);
    void finishLogin(bool success, const std::optional<platform::Error>& error);
    void finishSession(bool valid);
    // Tells the account server which streaming service is linked; the active service changed.
    void sendStreamingService();
    void storeLinkFields();
    void setIsLoggedIn(bool value);
    void internalGetPlaylistId();
    void internalSetPlaylistId();
    void internalCreatePlaylist();
    void internalAddTrackToPlaylist();
    void playlistReply(const std::shared_ptr<PeravoGrabber>& grabber);
    void createReply(const std::shared_ptr<PeravoGrabber>& grabber);
    void finishAdding(bool success, const std::optional<platform::Error>& error);
    // A POST to the service's Web API with the token; none when the token may not go there.
    std::shared_ptr<PeravoGrabber> webAPIPost(const std::string& url, const std::string& json);

    platform::SequenceChecker sequence_;
    std::function<bool(const std::string&)> opener_;
    bool isLoggedIn_ = false;
    bool hasOAuth2Credential_ = false;
    bool premiumUser_ = false;
    bool authenticationInProgress_ = false;
    std::string username_, displayName_, territory_, playlistId_;
    std::optional<std::string> credential_; // only here and in the credential store
    double credentialExpiration_ = 0;
    std::string state_; // sent with the authorisation; the redirect must bring it back
    Completion loginCompletion_;
    std::shared_ptr<PeravoGrabber> tokenGrabber_, refreshTokenGrabber_, userGrabber_;
    std::shared_ptr<PeravoGrabber> getPlaylistIdGrabber_, setPlaylistIdGrabber_, createGrabber_, addItemGrabber_;
    Completion addToPlaylistCompletion_;
    std::string spotifyTrackId_;
    std::function<void(bool)> userCheckCompletion_;
    SessionCompletion validSessionCompletion_;
};
