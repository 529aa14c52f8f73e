#include "Classes/account/VQFacebookAccountController.h"

VQFacebookAccountController::VQFacebookAccountController() : VQAccountController(VQAccount::Facebook) {
    using D = VQFacebookAccountControllerDelegate;
    forward(kVQAccountServiceLoginDidFinishNotification, &D::facebookAccountControllerLoginDidSucceed);
    forward(kVQAccountServiceRefreshDidFinishNotification, &D::facebookAccountControllerRefreshDidSucceed);
}

void VQFacebookAccountController::forward(const char* notification, Method method) {
    observe(notification, [this, method](const platform::Notification& n) {
        auto d = std::dynamic_pointer_cast<VQFacebookAccountControllerDelegate>(delegate());
        if (!d) return;
        const auto [success, error] = outcomeOf(n);
        ((*d).*method)(*this, success, error);
    });
}

bool VQFacebookAccountController::loginWithPermissions(const std::vector<std::string>&) { return login(); }
