#pragma once

#include "platform/system/Secret.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

// The accounts of the second social network stored on the device, each able to sign requests
// with its own token pair: none unless a test adds them, and access granted or refused as the
// test says (refused until then). Main thread; answers come on the main queue.
class DeviceAccountStore {
public:
    struct Account {
        std::string username;
        std::string token;
        Secret tokenSecret;
    };

    static DeviceAccountStore& shared();
    static void resetForTesting();

    void addAccount(Account account) { accounts_.push_back(std::move(account)); }
    void setAccessGranted(bool granted) { granted_ = granted; }
    void requestAccess(std::function<void(bool granted)> completion) const;
    // Empty unless access is granted.
    std::vector<Account> accounts() const { return granted_ ? accounts_ : std::vector<Account>{}; }

private:
    std::vector<Account> accounts_;
    bool granted_ = false;
};

} // namespace platform
