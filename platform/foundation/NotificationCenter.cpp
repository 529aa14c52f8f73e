#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/DispatchQueue.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter() {
    static auto* center = new NotificationCenter; // outlives exit-time posts from other threads
    return *center;
}

void NotificationCenter::resetForTesting() { defaultCenter().removeAllObservers(); }

ObserverToken NotificationCenter::addObserver(std::string name, const void* object, Handler handler,
                                              std::shared_ptr<DispatchQueue> queue, const void* owner) {
    std::lock_guard lock(mutex_);
    std::uint64_t id = nextId_++;
    registrations_.push_back(
        {id, std::move(name), object, owner, std::make_shared<Handler>(std::move(handler)), std::move(queue)});
    return ObserverToken{id};
}

void NotificationCenter::removeObserver(ObserverToken token) {
    std::lock_guard lock(mutex_);
    std::erase_if(registrations_, [&](const Registration& r) { return r.id == token.id; });
}

void NotificationCenter::removeObserver(const void* owner) {
    if (!owner) return;
    std::lock_guard lock(mutex_);
    std::erase_if(registrations_, [&](const Registration& r) { return r.owner == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    if (!owner) return;
    std::lock_guard lock(mutex_);
    std::erase_if(registrations_, [&](const Registration& r) { return r.owner == owner && r.name == name; });
}

void NotificationCenter::removeAllObservers() {
    std::lock_guard lock(mutex_);
    registrations_.clear();
}

bool NotificationCenter::isRegistered(std::uint64_t id) const {
    std::lock_guard lock(mutex_);
    return std::any_of(registrations_.begin(), registrations_.end(), [&](const Registration& r) { return r.id == id; });
}

void NotificationCenter::post(const Notification& notification) {
    // Deliver to a snapshot, skipping observers removed by an earlier handler of this post.
    std::vector<Registration> matching;
    {
        std::lock_guard lock(mutex_);
        for (const auto& r : registrations_) {
            if (!r.name.empty() && r.name != notification.name) continue;
            if (r.object && r.object != notification.object) continue;
            matching.push_back(r);
        }
    }
    for (const auto& r : matching) {
        if (!isRegistered(r.id)) continue;
        if (r.queue) {
            r.queue->async([handler = r.handler, notification] { (*handler)(notification); });
        } else {
            (*r.handler)(notification);
        }
    }
}

void NotificationCenter::post(std::string name, const void* object, Dictionary userInfo) {
    post(Notification{std::move(name), object, std::move(userInfo)});
}

void NotificationCenter::postOnMainQueue(Notification notification) {
    DispatchQueue::main()->async([this, notification = std::move(notification)] { post(notification); });
}

ScopedObserver& ScopedObserver::operator=(ScopedObserver&& other) noexcept {
    if (this != &other) {
        reset();
        center_ = other.center_;
        token_ = other.token_;
        other.center_ = nullptr;
        other.token_ = {};
    }
    return *this;
}

void ScopedObserver::reset() {
    if (center_ && token_) center_->removeObserver(token_);
    center_ = nullptr;
    token_ = {};
}

} // namespace platform
