#pragma once

#include "Classes/account/VQAccountController.h"
#include "Classes/account/VQProposedAccount.h"
#include "Classes/account/VQVarnelloAccountService.h"

// The own account's controller: sign-in, refresh, profile and password editing, deletion.
class VQVarnelloAccountController : public VQAccountController {
public:
    VQVarnelloAccountController();

    std::shared_ptr<VQVarnelloAccountService> myService() const;

    bool loginWithUsername(const std::string& username, const std::string& password);
    bool loginFacebookAccessToken(const std::string& token);
    bool resetPasswordForAccountEmail(const std::string& email);
    bool updateWithNewAccountInfo(const VQProposedAccount& proposed);
    bool changePasswordFrom(const std::string& oldPassword, const std::string& newPassword);
    bool changeEmail(const std::string& email, const std::string& currentPassword);
    bool deleteUser();
    bool deleteUserData();
    void reinstateConnectedServices(bool includeStreaming) { myService()->reinstateConnectedServices(includeStreaming); }
    // Deletes the signed-in cookie, then refreshes.
    bool deleteAuthorizations();
    // Clears both accounts' profile pictures even when the sign-out is refused.
    bool logout() override;

private:
    using Method = void (VQVarnelloAccountControllerDelegate::*)(VQVarnelloAccountController&, bool,
                                                                 const std::optional<platform::Error>&);
    void forward(const char* notification, Method method);
};
