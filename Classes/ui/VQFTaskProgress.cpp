/*
 * Keeps a task's status and error text behind one mutex and calls the status observers on the
 * thread that sets the status.
 */
#include "Classes/ui/VQFTaskProgress.h"

#include <algorithm>

unsigned long VQFTaskProgress::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void VQFTaskProgress::setStatus(unsigned long status) {
    // The list is copied under the lock and called after it is released, because the mutex is not
    // recursive: an observer may then read the status or remove itself without a deadlock. One
    // removed meanwhile can still get this call.
    std::vector<Observer> observers;
    {
        std::lock_guard lock(mutex_);
        status_ = status;
        observers = observers_;
    }
    for (const Observer& o : observers) (*o.observer)(*this, o.context);
}

std::optional<std::string> VQFTaskProgress::errorMessage() const {
    std::lock_guard lock(mutex_);
    return errorMessage_;
}

void VQFTaskProgress::setErrorMessage(std::optional<std::string> message) {
    std::lock_guard lock(mutex_);
    errorMessage_ = std::move(message);
}

std::uint64_t VQFTaskProgress::addStatusObserver(std::string context, StatusObserver observer) {
    std::lock_guard lock(mutex_);
    std::uint64_t token = nextToken_++;
    observers_.push_back({token, std::move(context), std::make_shared<StatusObserver>(std::move(observer))});
    return token;
}

void VQFTaskProgress::removeStatusObserver(std::uint64_t token) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [token](const Observer& o) { return o.token == token; });
}
