#pragma once

#include "Classes/account/VQFacebookAccountService.h"
#include "Classes/account/VQVarnelloAccountService.h"
#include "platform/foundation/NotificationCenter.h"

#include <memory>
#include <optional>
#include <string>

// The process's owner of the two account services: restores both accounts from the defaults
// on first use, hands a service out by account type, persists both on every change, and keeps
// the account server's base URL. The own account's social token is kept in the credential
// store. An archive that cannot be read starts the account signed out and is kept aside under
// "<key>_unreadable", never dropped. Main thread only.
class VQAccountsManager {
public:
    static constexpr const char* kVarnelloAccountDefaultsKey = "varnello_account";
    static constexpr const char* kFacebookAccountDefaultsKey = "facebook_account";
    static constexpr const char* kFacebookTokenCredentialKey = "varnello_account.facebookToken";

    static std::shared_ptr<VQAccountsManager> sharedManager();
    static void resetForTesting();

    VQAccountsManager();
    ~VQAccountsManager();

    std::shared_ptr<VQAccountService> serviceForType(int type) const;
    const std::shared_ptr<VQVarnelloAccountService>& varnelloService() const { return varnelloService_; }
    const std::shared_ptr<VQFacebookAccountService>& facebookService() const { return facebookService_; }

    const std::optional<std::string>& baseURL() const { return baseURL_; }
    void setBaseURL(std::optional<std::string> url) { baseURL_ = std::move(url); }
    // The API root of a host: "https://HOST:443/v2/?", or "http://H:P/v2/?" for a local service.
    static std::string baseURLForDataHost(const std::string& host, bool localService);

    void setImageURL(const std::optional<std::string>& url);
    void clearImage();
    void persistAccounts();

private:
    void start();
    template <typename Account>
    std::shared_ptr<Account> restore(const char* key);
    void accountServiceLoginDidFinish(const platform::Notification& notification);
    void accountServiceAuthStateChanged(const platform::Notification& notification);

    std::optional<std::string> baseURL_;
    std::shared_ptr<VQVarnelloAccountService> varnelloService_;
    std::shared_ptr<VQFacebookAccountService> facebookService_;
    std::vector<platform::ScopedObserver> observers_;
    platform::Dictionary unreadable_; // damaged archives, kept aside at the next persist
};
