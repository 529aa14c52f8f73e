#pragma once

#include "Classes/account/VQAccountControllerDelegate.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class VQVarnelloAccountController;

inline constexpr const char* kAccountCreationErrorDomain = "AccountCreationErrorDomain";

enum class VQULastSignInMethod : long { none = 0, facebook = 1, email = 2 };

// Signs the own account in (e-mail and password, or a social access token) with one completion
// per request, remembers how, offers the e-mail credential to the credential store and, once sync
// has moved to the signed-in user, reinstates the account's connected services. One request at a
// time: a second one while the first runs is refused. Main thread only.
class VQUAccountSignInManager : public VQVarnelloAccountControllerDelegate,
                                public std::enable_shared_from_this<VQUAccountSignInManager> {
public:
    static constexpr const char* kLastSignInMethodKey = "lastSignInMethodDefaultKey";
    static constexpr const char* kLastSignInEmailAddressKey = "lastSignInEmailAddressDefaultKey";
    static constexpr const char* kCustomDimension0Key = "inAppAnalyticsCustomDimension0";
    // The state of the sync user controller in which the signed-in user is in place.
    static constexpr long kSyncSignedInState = 3;

    using Completion = std::function<void(const std::optional<platform::Error>&)>;

    // What this area cannot see: the sync user controller and the full-song chooser alert,
    // installed by the areas above.
    struct Hooks {
        // Calls back, on any thread, whenever the sync user controller's state changes.
        std::function<platform::ScopedObserver(std::function<void()>)> observeSyncUserState;
        // None when there is no sync user controller.
        std::function<std::optional<long>()> syncUserState;
        std::function<bool()> isFullSongChooserPresent;
    };
    static void setHooks(Hooks hooks);

    static std::shared_ptr<VQUAccountSignInManager> sharedInstance();
    static void resetForTesting();

    void signInWithEmailAddress(const std::string& email, const std::string& password,
                                bool shouldReinstateConnectedStreamingServices, Completion completion);
    void signInWithFacebookAccessToken(const std::string& token, bool shouldReinstateConnectedStreamingServices,
                                       Completion completion);
    static std::optional<std::string> lastSignInEmailAddress();
    static VQULastSignInMethod lastSignInMethod();

    void varnelloAccountControllerLoginDidSucceed(VQVarnelloAccountController&, bool success, const Error& error) override;
    void syncUserStateChangedNotification();

    bool isObservingSyncUserState() const { return observingSync_; }
    const std::shared_ptr<VQVarnelloAccountController>& varnelloController();

private:
    void start(bool facebook, const std::string& email, bool reinstate, Completion completion,
               const std::function<bool(VQVarnelloAccountController&)>& login);
    void finish(const std::optional<platform::Error>& error);
    void stopObservingSync();

    Completion completionHandler_;
    bool signInUsingFacebook_ = false;
    std::string signInUsingEmailAddress_;
    bool shouldReinstateConnectedStreamingServices_ = false;
    std::optional<std::string> password_;
    std::shared_ptr<VQVarnelloAccountController> varnelloController_;
    platform::ScopedObserver syncObserver_;
    bool observingSync_ = false;
    platform::SequenceChecker sequence_;
};
