#pragma once

#include "Classes/account/VQSocialNetwork.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

// The first social network's target (type 1): signs in through the network's kit, keeps the
// profile in the defaults (its token in the credential store), links and unlinks the account on
// the server, adopts a token the server holds once the network accepts it, and posts a link
// through the kit's share dialog. Main thread only.
class VQSocialFacebookManager : public VQSocialNetwork {
public:
    static constexpr const char* kProfileDefaultsKey = "profileDictionaryUserDefaultsKey";
    static constexpr const char* kProfileTokenCredentialKey = "profileDictionaryUserDefaultsKey.accessToken";
    static constexpr const char* kAutoshareDefaultsKey = "autoshare_fb";
    static constexpr const char* kAppIDDefaultsKey = "facebook_appId";
    static constexpr const char* kAccountDefaultsKey = "facebook_account";
    static constexpr const char* kProfileFields = "me/?fields=id,name,email,cover";

    static std::shared_ptr<VQSocialFacebookManager> instance();
    static void resetForTesting();
    static const std::set<std::string>& requiredPermissions();
    // Turns the archived account of older versions into the kit's current token, once.
    static void migrate();

    VQSocialFacebookManager();
    ~VQSocialFacebookManager() override;

    int type() const override { return VQSocialNetworkTypeFacebook; }
    // The stored profile with its token; none stored: a dictionary whose every key reads absent.
    std::optional<platform::Dictionary> profile() const override;
    void setProfile(const std::optional<platform::Dictionary>& profile);
    bool autoshareEnabled() const override { return autoshareEnabled_; }
    void setAutoshareEnabled(bool enabled) override { autoshareEnabled_ = enabled; }
    bool isSupported() const override { return true; }
    bool isAuthorizedForRegistration() const override;
    bool isAuthorizedForShare() const override { return false; }
    void authorizeWithCredentials(const std::shared_ptr<VQUserConnectedServiceRecord>& credentials,
                                  Completion completion) override;
    void authorizeForRegistration(Completion completion) override;
    void authorizeForShare(Completion completion) override;
    void deauthorize() override;
    // Completes with the dialog's outcome: posted, or cancelled (1).
    void postShareObject(const VQShareObject& shareObject, const std::optional<std::string>& userMessage,
                         Completion completion) override;
    void applicationDidBecomeActive() override;
    bool applicationWillOpenURL(const std::string& url, const std::string& sourceApplication,
                                const platform::Value& annotation) override;
    void applicationDidFinishLaunchingWithOptions(const platform::Dictionary& options) override;

    bool isAuthorizing() const { return isAuthorizing_; }
    void setIsAuthorizing(bool authorizing) { isAuthorizing_ = authorizing; }
    void refreshProfile(Completion completion);
    // The profile a graph answer makes ("id", "name", "email", "cover" -> "source"), without the token.
    static platform::Dictionary profileFromGraph(const platform::Dictionary& result);
    // The application identifier: "facebook_appId" decoded from Base64, empty when unusable.
    std::string applicationIdentifier() const;

private:
    static bool tokenHasRequiredPermissions();
    void loginFinished(bool cancelled, std::optional<platform::Error> error, Completion completion);
    void storeProfileFromGraph(const platform::Dictionary& result);

    bool isAuthorizing_ = false;
    bool autoshareEnabled_ = false;
    mutable std::optional<std::string> appID_;
    platform::ScopedObserver tokenObserver_;
    platform::SequenceChecker sequence_;
};
