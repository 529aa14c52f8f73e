#pragma once

#include "platform/foundation/Error.h"

#include <functional>
#include <optional>
#include <string>

// What the sync centre needs of its sync user: who is signed in, the identity other devices may
// see, and the records of sync attempts. Without one the centre acts for the default user.
class VQDSyncUserController {
public:
    static constexpr const char* kDefaultUserID = "<defaultUser>";

    virtual ~VQDSyncUserController() = default;
    virtual std::optional<std::string> userID() const = 0;
    virtual std::string exposableUserIdentity() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void flagSyncStart() = 0;
    virtual void flagSyncSuccess() = 0;
    virtual void flagSyncFailure() = 0;
    // None: the default user. The completion hears the first error of the transition, if any.
    virtual void transitionToUserWithID(const std::optional<std::string>& userID,
                                        std::function<void(std::optional<platform::Error>)> completion) = 0;

    bool isDefaultUser() const {
        auto id = userID();
        return !id || *id == kDefaultUserID;
    }
};
