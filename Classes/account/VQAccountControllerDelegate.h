/*
 * Defines the callbacks through which account controllers report to their screens. The base
 * interface covers state changes common to account types, and two derived interfaces add the
 * outcomes of operations for one type each.
 */
#pragma once

#include "platform/foundation/Error.h"

#include <optional>

// The callbacks take controllers by reference, so declarations suffice and this header needn't
// include the controllers, whose own header includes this one.
class VQAccountController;
class VQVarnelloAccountController;
class VQFacebookAccountController;

// Every method is optional: the default does nothing.
class VQAccountControllerDelegate {
public:
    // Lets an implementer be destroyed correctly through a base pointer.
    virtual ~VQAccountControllerDelegate() = default;
    // As the defaults are empty, a mistyped signature would silently leave the default in place;
    // mark implementations with override.
    virtual void accountControllerIsBusyChanged(VQAccountController&) {}
    virtual void accountControllerIsLoggedInChanged(VQAccountController&) {}
    virtual void accountControllerIsAuthorizedChanged(VQAccountController&) {}
    virtual void accountControllerAccountDidChange(VQAccountController&) {}
};

// Virtual inheritance gives a class that implements both derived interfaces one shared base, so
// its conversion to VQAccountControllerDelegate stays unambiguous.
class VQVarnelloAccountControllerDelegate : public virtual VQAccountControllerDelegate {
public:
    using Error = std::optional<platform::Error>;
    // The flag and error have the shape outcomeOf() returns: true with no error, or false with
    // one.
    virtual void varnelloAccountControllerLoginDidSucceed(VQVarnelloAccountController&, bool, const Error&) {}
    virtual void varnelloAccountControllerRefreshDidSucceed(VQVarnelloAccountController&, bool, const Error&) {}
    virtual void varnelloAccountControllerUpdateDidSucceed(VQVarnelloAccountController&, bool, const Error&) {}
    virtual void varnelloAccountControllerResetPasswordDidSucceed(VQVarnelloAccountController&, bool, const Error&) {}
    virtual void varnelloAccountControllerChangePasswordDidSucceed(VQVarnelloAccountController&, bool, const Error&) {}
    virtual void varnelloAccountControllerChangeEmailDidSucceed(VQVarnelloAccountController&, bool, const Error&) {}
};

class VQFacebookAccountControllerDelegate : public virtual VQAccountControllerDelegate {
public:
    using Error = std::optional<platform::Error>;
    virtual void facebookAccountControllerLoginDidSucceed(VQFacebookAccountController&, bool, const Error&) {}
    virtual void facebookAccountControllerRefreshDidSucceed(VQFacebookAccountController&, bool, const Error&) {}
};
