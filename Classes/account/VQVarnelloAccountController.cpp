/*
 * Joins the own account's service to the controller's delegate. Requests go straight down to the
 * service, and their outcomes come back as notifications that the constructor ties to delegate
 * methods. Signing out and deleting authorizations add local clean-up before the shared step runs.
 */
#include "Classes/account/VQVarnelloAccountController.h"

#include "Classes/account/VQAccountsManager.h"

VQVarnelloAccountController::VQVarnelloAccountController() : VQAccountController(VQAccount::Varnello) {
    using D = VQVarnelloAccountControllerDelegate;
    forward(kVQAccountServiceLoginDidFinishNotification, &D::varnelloAccountControllerLoginDidSucceed);
    forward(kVQAccountServiceRefreshDidFinishNotification, &D::varnelloAccountControllerRefreshDidSucceed);
    forward(kVQVarnelloAccountServiceUpdateDidFinishNotification, &D::varnelloAccountControllerUpdateDidSucceed);
    forward(kVQVarnelloAccountServiceResetPasswordDidFinishNotification, &D::varnelloAccountControllerResetPasswordDidSucceed);
    forward(kVQVarnelloAccountServiceChangePasswordDidFinishNotification, &D::varnelloAccountControllerChangePasswordDidSucceed);
    forward(kVQVarnelloAccountServiceChangeEmailDidFinishNotification, &D::varnelloAccountControllerChangeEmailDidSucceed);
}

// Ties one notification to one delegate method, unpacking success and error from it. The handler
// holds a plain pointer to this controller, so the observation must not outlive it.
void VQVarnelloAccountController::forward(const char* notification, Method method) {
    observe(notification, [this, method](const platform::Notification& n) {
        // The delegate is looked up at each notification, so a replacement takes effect at once.
        // With no delegate, or one that does not implement this interface, the outcome is dropped.
        auto d = std::dynamic_pointer_cast<VQVarnelloAccountControllerDelegate>(delegate());
        if (!d) return;
        const auto [success, error] = outcomeOf(n);
        ((*d).*method)(*this, success, error);
    });
}

// The cast is unchecked: it holds only while the service behind this controller is a
// VQVarnelloAccountService.
std::shared_ptr<VQVarnelloAccountService> VQVarnelloAccountController::myService() const {
    return std::static_pointer_cast<VQVarnelloAccountService>(service());
}

// The result is the service's immediate answer; how the sign-in ended reaches the delegate through
// the login notification.
bool VQVarnelloAccountController::loginWithUsername(const std::string& username, const std::string& password) {
    return myService()->loginWithUsername(username, password);
}
bool VQVarnelloAccountController::loginFacebookAccessToken(const std::string& token) {
    return myService()->loginFacebookAccessToken(token);
}
bool VQVarnelloAccountController::resetPasswordForAccountEmail(const std::string& email) {
    return myService()->resetPasswordForAccountEmail(email);
}
bool VQVarnelloAccountController::updateWithNewAccountInfo(const VQProposedAccount& proposed) {
    return myService()->updateWithNewAccountInfo(proposed);
}
bool VQVarnelloAccountController::changePasswordFrom(const std::string& oldPassword, const std::string& newPassword) {
    return myService()->changePasswordFrom(oldPassword, newPassword);
}
bool VQVarnelloAccountController::changeEmail(const std::string& email, const std::string& currentPassword) {
    return myService()->changeEmail(email, currentPassword);
}
// The constructor forwards no notification specific to deletion, unlike the password and e-mail
// changes.
bool VQVarnelloAccountController::deleteUser() { return myService()->deleteUser(); }
bool VQVarnelloAccountController::deleteUserData() { return myService()->deleteUserData(); }

bool VQVarnelloAccountController::deleteAuthorizations() {
    // The cookies must go before the refresh, or the refresh would still be sent with them.
    VQVarnelloAccountService::resetCookies();
    return refresh();
}

bool VQVarnelloAccountController::logout() {
    // The picture, its address and the manager's image are dropped first; the result is the base
    // sign-out's alone.
    auto own = myService()->myAccount();
    own->profileImage.reset();
    own->profileImgURLStr.reset();
    VQAccountsManager::sharedManager()->clearImage();
    return VQAccountController::logout();
}
