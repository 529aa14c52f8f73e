#pragma once

#include "Classes/net/VQDImageManagerOwner.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/ui/Image.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// One requester of one URL. Detached, it stays in its download's list and receives nothing.
// Detaching may happen while a result is on its way, so the fields are read under a lock.
class VQDImageManagerHandler {
public:
    using Callback = std::function<void(std::shared_ptr<const platform::Image> image, const std::optional<platform::Error>& error,
                                        const std::string& url, bool cached)>;

    using Counter = std::shared_ptr<std::atomic<std::size_t>>;

    // `unanswered`, when given, counts this handler from its making until it is let go: after its
    // answer was delivered or its request withdrawn.
    VQDImageManagerHandler(VQDImageManagerOwner owner, Callback callback, std::shared_ptr<platform::DispatchQueue> queue,
                           Counter unanswered = nullptr)
        : owner_(std::move(owner)), callback_(std::move(callback)), queue_(std::move(queue)), unanswered_(std::move(unanswered)) {
        if (unanswered_) unanswered_->fetch_add(1);
    }
    ~VQDImageManagerHandler() {
        if (unanswered_) unanswered_->fetch_sub(1);
    }
    VQDImageManagerHandler(const VQDImageManagerHandler&) = delete;
    VQDImageManagerHandler& operator=(const VQDImageManagerHandler&) = delete;

    VQDImageManagerOwner owner() const {
        std::lock_guard lock(mutex_);
        return owner_;
    }
    Callback callback() const {
        std::lock_guard lock(mutex_);
        return callback_;
    }
    // Absent means the main queue.
    const std::shared_ptr<platform::DispatchQueue>& queue() const { return queue_; }

    bool hasOwner() const {
        std::lock_guard lock(mutex_);
        return owner_.isSet();
    }
    bool isOwnedBy(const std::weak_ptr<void>& owner) const {
        std::lock_guard lock(mutex_);
        return owner_.isSet() && owner_.isSameAs(owner);
    }
    void detach() {
        std::lock_guard lock(mutex_);
        owner_ = {};
        callback_ = nullptr;
    }

private:
    mutable std::mutex mutex_;
    VQDImageManagerOwner owner_;
    Callback callback_;
    std::shared_ptr<platform::DispatchQueue> queue_;
    Counter unanswered_;
};
