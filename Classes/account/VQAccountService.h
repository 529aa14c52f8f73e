#pragma once

#include "Classes/account/VQAccount.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"

#include <memory>
#include <optional>

inline constexpr const char* kVQAccountServiceLoggedInStateChangedNotification =
    "kVQAccountServiceLoggedInStateChangedNotification";
inline constexpr const char* kVQAccountServiceAuthStateChangedNotification = "kVQAccountServiceAuthStateChangedNotification";
inline constexpr const char* kVQAccountServiceLoginDidFinishNotification = "kVQAccountServiceLoginDidFinishNotification";
inline constexpr const char* kVQAccountServiceAccountDidChangeNotification = "kVQAccountServiceAccountDidChangeNotification";
inline constexpr const char* kVQAccountServiceRefreshDidFinishNotification = "kVQAccountServiceRefreshDidFinishNotification";

// One kind of account: whether the user is signed in with it and whether the server still
// accepts that sign-in, the three scheduled operations, and a notification for every change
// (posted with the service as the object). Main thread only.
class VQAccountService : public std::enable_shared_from_this<VQAccountService> {
public:
    explicit VQAccountService(std::shared_ptr<VQAccount> account);
    virtual ~VQAccountService();
    VQAccountService(const VQAccountService&) = delete;
    VQAccountService& operator=(const VQAccountService&) = delete;

    // Runs setupAccount; call once, right after construction.
    void start();

    virtual std::shared_ptr<VQAccount> account() const { return account_; }
    virtual bool isLoggedIn() const { return isLoggedIn_; }
    virtual bool isAuthorized() const { return isAuthorized_; }

    // Each answers whether the operation was started; the work runs on the next main-queue turn.
    bool login();
    bool logout();
    bool refresh();

    virtual bool canLogin() const { return true; }
    virtual bool canLogout() const { return true; }
    virtual bool canRefresh() const { return true; }
    virtual bool canVerify() const { return true; }

    void resetAccount();
    void noteAccountWasChanged();
    void noteLoginFinishedWithError(const std::optional<platform::Error>& error);
    void noteDidFinishRefreshWithError(const std::optional<platform::Error>& error);
    // One system-error event; an account-service error is described as the user reads it.
    static void logAPIError(const std::optional<platform::Error>& error, bool displayedToUser);

protected:
    virtual void setupAccount() {}
    virtual void doLogin() {}
    virtual void doLogout() {}
    virtual void doRefresh() {}
    virtual void setIsLoggedIn(bool loggedIn);
    void setIsAuthorized(bool authorized);
    void post(const char* name, const std::optional<platform::Error>& error = std::nullopt);
    void schedule(void (VQAccountService::*work)());

    platform::SequenceChecker sequence_;

private:
    std::shared_ptr<VQAccount> account_;
    bool isLoggedIn_ = false;
    bool isAuthorized_ = false;
};
