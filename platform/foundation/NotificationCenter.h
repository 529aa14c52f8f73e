#pragma once

#include "platform/foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class DispatchQueue;

struct Notification {
    std::string name;
    const void* object = nullptr; // the sender's identity; observers may filter on it
    Dictionary userInfo;
};

// Identifies one registration; remove it with NotificationCenter::removeObserver.
struct ObserverToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const ObserverToken&) const = default;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();
    static void resetForTesting(); // drops every observer of the default centre

    // An empty name observes every name; a null object observes every sender. The handler
    // runs on the queue when one is given (asynchronously), else on the posting thread.
    // owner groups registrations for removeObserver(owner).
    //
    // Once a removal returns, the handler never runs again: a queued delivery checks the
    // registration before it runs, and a removal waits for a delivery running on another
    // thread (not for one on its own thread, so a handler may remove itself).
    ObserverToken addObserver(std::string name, const void* object, Handler handler,
                              std::shared_ptr<DispatchQueue> queue = nullptr, const void* owner = nullptr);
    void removeObserver(ObserverToken token);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);

    void post(const Notification& notification);
    void post(std::string name, const void* object = nullptr, Dictionary userInfo = {});
    // Posts from the main queue on a later turn of the main run loop.
    void postOnMainQueue(Notification notification);

    void removeAllObservers();

private:
    struct Delivery; // one registration's handler and its running deliveries
    struct Registration {
        std::uint64_t id;
        std::string name;
        const void* object;
        const void* owner;
        std::shared_ptr<Delivery> delivery;
        std::shared_ptr<DispatchQueue> queue;
    };
    template <typename Match>
    void removeMatching(Match match);
    static void deliver(const Delivery& delivery, const Notification& notification);

    mutable std::mutex mutex_;
    std::vector<Registration> registrations_;
    std::uint64_t nextId_ = 1;
};

// Removes its registration when it goes away: the usual way for a C++ owner to observe.
class ScopedObserver {
public:
    ScopedObserver() = default;
    ScopedObserver(NotificationCenter& center, ObserverToken token) : center_(&center), token_(token) {}
    ScopedObserver(ScopedObserver&& other) noexcept { *this = std::move(other); }
    ScopedObserver& operator=(ScopedObserver&& other) noexcept;
    ~ScopedObserver() { reset(); }
    void reset();

private:
    NotificationCenter* center_ = nullptr;
    ObserverToken token_;
};

} // namespace platform
