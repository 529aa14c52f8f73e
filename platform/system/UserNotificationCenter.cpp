#include "platform/system/UserNotificationCenter.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"

namespace platform {

UserNotificationCenter& UserNotificationCenter::currentNotificationCenter() {
    static UserNotificationCenter center;
    return center;
}

void UserNotificationCenter::resetForTesting() {
    auto& center = currentNotificationCenter();
    std::lock_guard lock(center.mutex_);
    center.answer_.reset();
    center.requests_ = 0;
    center.lastOptions_ = 0;
    center.registrations_ = 0;
}

void UserNotificationCenter::requestAuthorizationWithOptions(unsigned options, Completion completion) {
    std::optional<std::pair<bool, std::optional<Error>>> answer;
    {
        std::lock_guard lock(mutex_);
        ++requests_;
        lastOptions_ = options;
        answer = answer_;
    }
    if (!answer) {
        const Value stored = UserDefaults::standardUserDefaults().objectForKey(kAuthorizedDefaultsKey);
        answer.emplace(stored.isNull() || stored.boolValue(), std::nullopt);
    }
    DispatchQueue::global()->async([completion = std::move(completion), answer = *answer] {
        if (completion) completion(answer.first, answer.second);
    });
}

void UserNotificationCenter::setAnswerForTesting(bool granted, std::optional<Error> error) {
    std::lock_guard lock(mutex_);
    answer_.emplace(granted, std::move(error));
}

std::size_t UserNotificationCenter::authorizationRequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

unsigned UserNotificationCenter::lastRequestedOptions() const {
    std::lock_guard lock(mutex_);
    return lastOptions_;
}

void UserNotificationCenter::registerForRemoteNotifications() {
    std::lock_guard lock(mutex_);
    ++registrations_;
}

std::size_t UserNotificationCenter::remoteRegistrationCount() const {
    std::lock_guard lock(mutex_);
    return registrations_;
}

} // namespace platform
