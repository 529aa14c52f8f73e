#pragma once

#include "Classes/account/VQSocialNetwork.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/system/DeviceAccountStore.h"
#include "platform/system/Secret.h"
#include "platform/ui/ActionSheet.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The second social network's target (type 2): keeps an OAuth 1.0a token pair (screen name in
// the defaults, token and secret in the credential store), signs every request to the network's
// API with it, posts status updates with an optional city, keeps the auto-share switch and tells
// the maker's server about the link. Main thread only: answers are moved there before they
// touch the profile.
class VQSocialTwitterManager : public VQSocialNetwork,
                               public platform::ActionSheetDelegate,
                               public std::enable_shared_from_this<VQSocialTwitterManager> {
public:
    static constexpr const char* kProfileDefaultsKey = "VQSocialTwitterManager.profile";
    static constexpr const char* kAccessTokenCredentialKey = "VQSocialTwitterManager.profile.accessToken";
    static constexpr const char* kAccessTokenSecretCredentialKey = "VQSocialTwitterManager.profile.accessTokenSecret";
    static constexpr const char* kAutoshareDefaultsKey = "autoshare_t";
    // Set when the network refused the stored pair: the link ended without the user's word.
    static constexpr const char* kLinkRejectedDefaultsKey = "VQSocialTwitterManager.linkRejected";
    static constexpr const char* kConsumerKeyDefaultsKey = "twitter_key";
    static constexpr const char* kConsumerSecretDefaultsKey = "twitter_secret";
    static constexpr const char* kWebDomain = "twitter.com";
    // Answers larger than this are refused; none takes longer than the timeout.
    static constexpr std::uint64_t kMaxAnswer = 256 * 1024;
    static constexpr double kRequestTimeout = 30;

    using Parameters = std::vector<std::pair<std::string, std::string>>;
    // Error, HTTP status (0 without an answer) and body.
    using RequestCompletion = std::function<void(std::optional<platform::Error>, long, const std::string&)>;
    using TokenCompletion = std::function<void(std::optional<platform::Error>, std::optional<std::string>)>;
    using AccessTokenCompletion =
        std::function<void(std::optional<platform::Error>, std::string screenName, std::string token, platform::Secret secret)>;
    // The web sign-in screen: presented by the launch's hook; its result is (error, screen
    // name, token, secret).
    using WebLoginPresenter = std::function<void(AccessTokenCompletion)>;

    static std::shared_ptr<VQSocialTwitterManager> instance();
    static void resetForTesting();
    static void migrate();
    static std::optional<std::string> consumerKey();
    static std::optional<platform::Secret> consumerSecret();
    static void setWebLoginPresenter(WebLoginPresenter presenter);

    // Splits at "&" and "="; only pieces of exactly two parts count, "+" is a blank, escapes are
    // decoded, later names win.
    static platform::Dictionary parseQueryFormatString(const std::string& text);

    int type() const override { return VQSocialNetworkTypeTwitter; }
    std::optional<platform::Dictionary> profile() const override;
    bool autoshareEnabled() const override;
    void setAutoshareEnabled(bool enabled) override;
    bool isSupported() const override { return true; }
    bool isAuthorizedForRegistration() const override { return true; }
    bool isAuthorizedForShare() const override;
    void authorizeWithCredentials(const std::shared_ptr<VQUserConnectedServiceRecord>& credentials,
                                  Completion completion) override;
    void authorizeForRegistration(Completion completion) override;
    void authorizeForShare(Completion completion) override;
    void deauthorize() override;
    void postShareObject(const VQShareObject& shareObject, const std::optional<std::string>& userMessage,
                         Completion completion) override;
    void applicationDidBecomeActive() override {}
    bool applicationWillOpenURL(const std::string&, const std::string&, const platform::Value&) override { return false; }
    void applicationDidFinishLaunchingWithOptions(const platform::Dictionary&) override {}

    // A request to the network's API, signed with the stored pair (or `token` when given); the
    // completion runs on the main queue. A URL that may not carry secrets is refused (4).
    void signedRequestToURL(const std::string& url, const std::string& method, const Parameters& parameters,
                            RequestCompletion completion,
                            std::optional<std::pair<std::string, platform::Secret>> token = std::nullopt);
    void requestOAuthToken(TokenCompletion completion);
    void requestAccessToken(const std::string& requestToken, const std::string& verifier, AccessTokenCompletion completion);
    void postStatus(const std::optional<std::string>& status, const std::optional<std::string>& placeID, Completion completion);

    std::optional<std::string> screenName() const { return screenName_; }
    // Asks the network for the linked account's name: stored on an answer, the link forgotten
    // (error 5, `linkRejected`) when the network refuses the pair, error 4 on any other outcome
    // (the pair kept). Error 3 when nothing is linked.
    void checkLink(Completion completion);
    // The last link ended because the network refused its pair; cleared by the next link or a
    // disconnect.
    bool linkRejected() const;

    // The device's accounts: the one of the stored screen name at once, else a chooser of them
    // (cancel gives 1; the last button opens the web sign-in).
    void showAccountSelector(const std::vector<platform::DeviceAccountStore::Account>& accounts, Completion completion);
    void actionSheetDidDismissWithButtonIndex(platform::ActionSheet& sheet, long index) override;
    // Turns a device account into a token pair of this application's own.
    void reverseAuthAccount(const platform::DeviceAccountStore::Account& account, Completion completion);

    VQSocialTwitterManager();

private:
    void migrateStoredLink();
    void showWebLogin(Completion completion);
    void geoSearch(double latitude, double longitude, std::function<void(std::optional<std::string>)> completion);
    // Writes the profile; a complete pair is also linked on the maker's server.
    void saveProfile();
    void clearProfile();
    void requestScreenName(Completion completion);
    void forgetRejectedLink();
    void setConnectedAttribute(bool connected);

    std::vector<platform::DeviceAccountStore::Account> accounts_; // while the chooser is up
    Completion readCompletion_;
    std::shared_ptr<platform::ActionSheet> chooser_;
    std::optional<std::string> screenName_;
    std::optional<std::string> accessToken_;
    platform::Secret accessTokenSecret_;
    platform::SequenceChecker sequence_;
};
