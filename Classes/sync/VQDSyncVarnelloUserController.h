#pragma once

#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/sync/VQDSyncUserController.h"
#include "Classes/sync/VQDVarnelloUser.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

inline constexpr const char* kVQDSyncVarnelloUserControllerStateChangedNotification =
    "kVQDSyncVarnelloUserControllerStateChangedNotification";
inline constexpr const char* kVQDSyncVarnelloUserControllerUserChangedNotification =
    "kVQDSyncVarnelloUserControllerUserChangedNotification";
inline constexpr const char* kVQDSyncVarnelloUserControllerFromStateKey = "kVQDSyncVarnelloUserControllerFromStateKey";
inline constexpr const char* kVQDSyncVarnelloUserControllerToStateKey = "kVQDSyncVarnelloUserControllerToStateKey";

// Who is signed in, as far as sync needs to know: the application's own account.
class VQDSyncAccountSource {
public:
    virtual ~VQDSyncAccountSource() = default;
    virtual std::optional<std::string> ownAccountUserID() const = 0;
    // Whether the account's session is held, so the server knows who syncs.
    virtual bool hasSession() const { return true; }
    // The server no longer knows the session: it is dropped and sign-in is asked for again.
    virtual void sessionRefused() {}
};

// Decides whose data sync works for: the signed-in account or the default user. Signing in
// queues every local bookmark and search for the account; signing out removes what the server
// holds (records, blob files, both channels' queues) and keeps the rest as the default user's.
// Keeps the signed-in user's sync statistics. Main thread only.
class VQDSyncVarnelloUserController : public VQDSyncUserController {
public:
    enum State : unsigned long { None = 0, DefaultUser = 1, DefaultToReal = 2, RealUser = 3, RealToDefault = 4 };
    static constexpr long kTransitionInProgressError = 11;
    // The semaphores of the channels are waited for at most this long on sign-out.
    static constexpr double kSemaphoreTimeout = 10;
    using Completion = std::function<void(std::optional<platform::Error>)>;

    // Until the accounts area installs its controller, everyone is the default user.
    static void setAccountSourceMaker(std::function<std::shared_ptr<VQDSyncAccountSource>()> maker);
    static std::string stringForState(unsigned long state);
    static bool userIsDefault(const std::optional<std::string>& userID);

    VQDSyncVarnelloUserController();

    State state() const { return state_; }
    std::optional<std::string> userID() const override { return userID_; }
    // The first 12 hexadecimal digits, upper-cased, of the MD5 of the user ID; empty unless signed in.
    std::string exposableUserIdentity() const override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const { return enabled_; }
    void flagSyncStart() override;
    void flagSyncSuccess() override;
    void flagSyncFailure() override;
    // Without an account source every user is taken as holding the session.
    bool hasSession() const override;
    void sessionWasRefused() override;
    unsigned long failedSyncCount();
    unsigned long successfulSyncCount();
    platform::Date lastSyncAttemptDate();
    platform::Date lastSuccessfulSyncDate();
    // The four statistics as texts; none unless signed in.
    std::optional<platform::Dictionary> statsDictionary();

    // None: the default user.
    void transitionToUserWithID(const std::optional<std::string>& userID, Completion completion) override;
    // The own account changed: follow it.
    void accountDidChange();

private:
    void setState(State state);
    void setUserID(const std::optional<std::string>& userID);
    void signIn(const std::string& userID, Completion completion);
    void signOut(Completion completion);
    std::shared_ptr<VQDVarnelloUser> user();
    // The error of a failed save.
    [[nodiscard]] std::optional<platform::Error> persistStats();

    std::shared_ptr<VQDSyncAccountSource> account_;
    State state_ = None;
    // From the request on: a sign-out enters its state only once it holds both semaphores.
    bool transitionRunning_ = false;
    std::optional<std::string> userID_;
    bool enabled_ = false;
    std::shared_ptr<VQDCoreDataStack> userStack_;
    std::shared_ptr<VQDVarnelloUser> userMO_;
    platform::SequenceChecker mainSequence_;
};
