#pragma once

#include "Classes/account/VQAccountController.h"

#include <string>
#include <vector>

// The social sign-in account's controller: its sign-in and refresh reach the delegate.
class VQFacebookAccountController : public VQAccountController {
public:
    VQFacebookAccountController();

    // The permissions are the sign-in manager's own; these are not used.
    bool loginWithPermissions(const std::vector<std::string>& permissions);

private:
    using Method = void (VQFacebookAccountControllerDelegate::*)(VQFacebookAccountController&, bool,
                                                                 const std::optional<platform::Error>&);
    void forward(const char* notification, Method method);
};
