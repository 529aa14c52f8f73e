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
    // Whether the server will know the signed-in user: without the account's session a sync
    // would be nobody's, so none runs until the user signs in again.
    virtual bool hasSession() const { return true; }
    // The server refused the session: it is dropped and sign-in is asked for again.
    virtual void sessionWasRefused() {}

    bool isDefaultUser() const {
        auto id = userID();
        return !id || *id == kDefaultUserID;
    }
};
