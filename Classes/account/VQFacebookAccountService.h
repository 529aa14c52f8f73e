#pragma once

#include "Classes/account/VQAccountService.h"
#include "Classes/account/VQFacebookAccount.h"

// The social sign-in account: signed in as the social sign-in manager says, never authorised
// (so its sign-in is never refused for being authorised); its account shows the manager's
// current profile. Main thread only.
class VQFacebookAccountService : public VQAccountService {
public:
    explicit VQFacebookAccountService(std::shared_ptr<VQFacebookAccount> account);

    std::shared_ptr<VQAccount> account() const override;
    bool isLoggedIn() const override;
    bool isAuthorized() const override { return false; }

protected:
    void doLogin() override;
    void doLogout() override;
    void doRefresh() override;

private:
    void copyProfile() const;
    void loginFinished(const std::optional<platform::Error>& error);

    std::shared_ptr<VQFacebookAccount> facebookAccount_;
};
