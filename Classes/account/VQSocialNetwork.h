/*
 * Defines the interface through which the rest of the app drives a share target, whatever service
 * stands behind it, together with the profile keys and a base class for targets that have no
 * account. Control comes in from outside: life-cycle events and server records are handed to the
 * target, and a result goes back through a completion, where no error means success. Registration
 * and sharing are authorised separately, so a target can be ready for one and not the other.
 */
#pragma once

#include "Classes/account/VQShareObject.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Declared only, because this header just passes a shared pointer to it. An implementation that
// reads the record includes the full type and casts it to its own network's kind.
class VQUserConnectedServiceRecord;

// The kinds of share target; the values are fixed (errors are keyed by them, the shell tests 1).
enum VQSocialNetworkType : int {
    VQSocialNetworkTypeFacebook = 1,
    VQSocialNetworkTypeTwitter = 2,
    VQSocialNetworkTypeEmail = 3,
    VQSocialNetworkTypeSMS = 4,
    VQSocialNetworkTypeCopyURL = 5,
    VQSocialNetworkTypeSnapchat = 6,
    VQSocialNetworkTypeWhatsApp = 7,
    VQSocialNetworkTypeLine = 8,
    VQSocialNetworkTypeMessenger = 9,
};

// Profile keys: a stored format, shared with the account services.
inline constexpr const char* VQSocialNetworkProfileUserID = "VQSocialNetworkProfileUserID";
inline constexpr const char* VQSocialNetworkProfileDisplayName = "VQSocialNetworkProfileDisplayName";
inline constexpr const char* VQSocialNetworkProfileEmail = "VQSocialNetworkProfileEmail";
inline constexpr const char* VQSocialNetworkProfileGender = "VQSocialNetworkProfileGender";
inline constexpr const char* VQSocialNetworkProfileBirthYear = "VQSocialNetworkProfileBirthYear";
inline constexpr const char* VQSocialNetworkProfileLocation = "VQSocialNetworkProfileLocation";
inline constexpr const char* VQSocialNetworkProfileImageURL = "VQSocialNetworkProfileImageURL";
inline constexpr const char* VQSocialNetworkProfileCoverImageURL = "VQSocialNetworkProfileCoverImageURL";
// A live credential. VQSocialTwitterManager hands it out in profile() but keeps it in the
// credential store, outside the profile dictionary it writes to the defaults.
inline constexpr const char* VQSocialNetworkProfileAccessToken = "VQSocialNetworkProfileAccessToken";
inline constexpr const char* VQSocialNetworkProfileAccessTokenExpirationDate = "VQSocialNetworkProfileAccessTokenExpirationDate";
inline constexpr const char* VQSocialNetworkProfileAccessTokenSecret = "VQSocialNetworkProfileAccessTokenSecret";

// One place a share can go. Main thread; completions run on the main queue.
class VQSocialNetwork {
public:
    using Completion = std::function<void(std::optional<platform::Error>)>;

    virtual ~VQSocialNetwork() = default;

    virtual int type() const = 0;
    // The signed-in account's profile, or none.
    virtual std::optional<platform::Dictionary> profile() const = 0;
    virtual bool autoshareEnabled() const = 0;
    virtual void setAutoshareEnabled(bool enabled) = 0;
    virtual bool isSupported() const = 0;
    virtual bool isAuthorizedForRegistration() const = 0;
    virtual bool isAuthorizedForShare() const = 0;
    // Adopts what the user's server account holds for this network.
    virtual void authorizeWithCredentials(const std::shared_ptr<VQUserConnectedServiceRecord>& credentials,
                                          Completion completion) = 0;
    // The completion may run before this call returns, as it does in
    // VQSocialNetworkWithoutAccount, so a caller must have its own state ready first.
    virtual void authorizeForRegistration(Completion completion) = 0;
    virtual void authorizeForShare(Completion completion) = 0;
    virtual void deauthorize() = 0;
    // A missing message is not the same as an empty one: the Twitter target refuses the first with
    // NothingToShare.
    virtual void postShareObject(const VQShareObject& shareObject, const std::optional<std::string>& userMessage,
                                 Completion completion) = 0;
    virtual void applicationDidBecomeActive() = 0;
    // True when this target handled the URL.
    virtual bool applicationWillOpenURL(const std::string& url, const std::string& sourceApplication,
                                        const platform::Value& annotation) = 0;
    virtual void applicationDidFinishLaunchingWithOptions(const platform::Dictionary& options) = 0;
};

// The members most targets answer the same way: no account, nothing to forward.
class VQSocialNetworkWithoutAccount : public VQSocialNetwork {
public:
    // type(), isSupported(), both isAuthorized checks and postShareObject() stay pure, so a
    // derived target still has to supply them.
    std::optional<platform::Dictionary> profile() const override { return std::nullopt; }
    bool autoshareEnabled() const override { return autoshareEnabled_; }
    void setAutoshareEnabled(bool enabled) override { autoshareEnabled_ = enabled; }
    // The record is ignored, but the completion must still run: VQSocialNetworkManager counts one
    // report for each authorisation it starts, and a silent target would leave a refresh
    // unfinished.
    void authorizeWithCredentials(const std::shared_ptr<VQUserConnectedServiceRecord>&, Completion completion) override {
        if (completion) completion(std::nullopt);
    }
    void authorizeForRegistration(Completion completion) override {
        if (completion) completion(std::nullopt);
    }
    void authorizeForShare(Completion completion) override {
        if (completion) completion(std::nullopt);
    }
    void deauthorize() override {}
    void applicationDidBecomeActive() override {}
    bool applicationWillOpenURL(const std::string&, const std::string&, const platform::Value&) override { return false; }
    void applicationDidFinishLaunchingWithOptions(const platform::Dictionary&) override {}

private:
    // Lives in memory only and starts off with each new object. A target whose setting must
    // survive a restart overrides both accessors, as the Twitter one does with the defaults.
    bool autoshareEnabled_ = false;
};
