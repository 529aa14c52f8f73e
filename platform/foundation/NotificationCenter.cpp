/*
 * Keeps a list of registrations and hands each posted notification to those whose name and sender
 * match, directly or through their queue. A post copies the matching registrations under the
 * centre's lock and runs handlers after releasing it, so handlers may post, observe or remove.
 * Each registration shares a Delivery with the posts in flight; its own lock decides whether a
 * handler may still start and lets a removal wait for running ones.
 */
#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/DispatchQueue.h"

#include <algorithm>
#include <condition_variable>
#include <thread>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter() {
    static auto* center = new NotificationCenter; // outlives exit-time posts from other threads
    return *center;
}

void NotificationCenter::resetForTesting() { defaultCenter().removeAllObservers(); }

// Held by shared_ptr from the registration, from post's snapshot and from queued blocks, so it
// outlives its erasure from the list. The state is mutable because deliver takes it const.
struct NotificationCenter::Delivery {
    explicit Delivery(Handler h) : handler(std::move(h)) {}
    const Handler handler;
    mutable std::mutex mutex;
    mutable std::condition_variable finished;
    mutable bool removed = false;
    // One entry per running call: a handler that posts to itself again on the same thread is
    // listed twice.
    mutable std::vector<std::thread::id> running; // threads inside the handler now

    // Marks it removed, then waits for deliveries running on other threads.
    void remove() const {
        std::unique_lock lock(mutex);
        removed = true;
        auto self = std::this_thread::get_id();
        // The calling thread's own entries are ignored, since a handler removing itself would
        // otherwise wait for its own return. With running = {self, other} this waits until other
        // leaves.
        finished.wait(lock, [&] { return std::all_of(running.begin(), running.end(), [&](auto id) { return id == self; }); });
    }
};

void NotificationCenter::deliver(const Delivery& delivery, const Notification& notification) {
    auto self = std::this_thread::get_id();
    {
        // The check and the entry into running share one lock hold, so a concurrent remove()
        // either stops this delivery or sees it and waits.
        std::lock_guard lock(delivery.mutex);
        if (delivery.removed) return;
        delivery.running.push_back(self);
    }
    // A destructor does the leaving, so a handler that throws still clears its entry and wakes
    // waiting removals. It erases a single entry, leaving those of outer calls on this thread.
    struct Leave {
        const Delivery& delivery;
        std::thread::id self;
        ~Leave() {
            std::lock_guard lock(delivery.mutex);
            delivery.running.erase(std::find(delivery.running.begin(), delivery.running.end(), self));
            delivery.finished.notify_all();
        }
    } leave{delivery, self};
    delivery.handler(notification);
}

template <typename Match>
void NotificationCenter::removeMatching(Match match) {
    std::vector<std::shared_ptr<Delivery>> removed;
    {
        std::lock_guard lock(mutex_);
        for (auto it = registrations_.begin(); it != registrations_.end();) {
            if (match(*it)) {
                removed.push_back(std::move(it->delivery));
                it = registrations_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Outside the centre's lock: a running handler may post or observe meanwhile.
    for (auto& delivery : removed) delivery->remove();
}

ObserverToken NotificationCenter::addObserver(std::string name, const void* object, Handler handler,
                                              std::shared_ptr<DispatchQueue> queue, const void* owner) {
    std::lock_guard lock(mutex_);
    // Ids start at 1, so a token with id 0 stands for no registration.
    std::uint64_t id = nextId_++;
    registrations_.push_back(
        {id, std::move(name), object, owner, std::make_shared<Delivery>(std::move(handler)), std::move(queue)});
    return ObserverToken{id};
}

void NotificationCenter::removeObserver(ObserverToken token) {
    removeMatching([&](const Registration& r) { return r.id == token.id; });
}

void NotificationCenter::removeObserver(const void* owner) {
    // Null is the default owner in addObserver; without this check, a null here would remove every
    // registration made without an owner.
    if (!owner) return;
    removeMatching([&](const Registration& r) { return r.owner == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    if (!owner) return;
    removeMatching([&](const Registration& r) { return r.owner == owner && r.name == name; });
}

void NotificationCenter::removeAllObservers() {
    removeMatching([](const Registration&) { return true; });
}

void NotificationCenter::post(const Notification& notification) {
    // Deliver to a snapshot, skipping observers removed by an earlier handler of this post.
    std::vector<Registration> matching;
    {
        std::lock_guard lock(mutex_);
        for (const auto& r : registrations_) {
            // A registration for name "A" with a null object gets "A" from any sender; one with an
            // empty name and a sender gets all that sender's notifications.
            if (!r.name.empty() && r.name != notification.name) continue;
            if (r.object && r.object != notification.object) continue;
            matching.push_back(r);
        }
    }
    // A registration removed by an earlier handler of this post is skipped by deliver().
    for (const auto& r : matching) {
        if (r.queue) {
            // The block holds its own copy of the notification and a share of the Delivery, and
            // the removed check happens when it runs, not when it is queued.
            r.queue->async([delivery = r.delivery, notification] { deliver(*delivery, notification); });
        } else {
            deliver(*r.delivery, notification);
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
    // Without this check a self-move would remove the registration and then keep an empty token.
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
