#pragma once

#include "platform/foundation/Error.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>

namespace platform {

// The system's notification authorisation and remote registration. The question is answered
// on a worker thread: by the answer a test set, else by the user default
// "UserNotificationsAuthorized" (granted when absent). Thread-safe.
class UserNotificationCenter {
public:
    enum AuthorizationOptions : unsigned { Badge = 1u << 0, Sound = 1u << 1, Alert = 1u << 2 };
    static constexpr const char* kAuthorizedDefaultsKey = "UserNotificationsAuthorized";
    using Completion = std::function<void(bool granted, std::optional<Error> error)>;

    static UserNotificationCenter& currentNotificationCenter();
    static void resetForTesting();

    void requestAuthorizationWithOptions(unsigned options, Completion completion);
    void setAnswerForTesting(bool granted, std::optional<Error> error = std::nullopt);
    std::size_t authorizationRequestCount() const;
    unsigned lastRequestedOptions() const;

    void registerForRemoteNotifications();
    std::size_t remoteRegistrationCount() const;

private:
    mutable std::mutex mutex_;
    std::optional<std::pair<bool, std::optional<Error>>> answer_;
    std::size_t requests_ = 0;
    unsigned lastOptions_ = 0;
    std::size_t registrations_ = 0;
};

} // namespace platform
