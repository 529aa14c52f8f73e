#pragma once

#include "Classes/net/VQDImageManagerOwner.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/ui/Image.h"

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

    VQDImageManagerHandler(VQDImageManagerOwner owner, Callback callback, std::shared_ptr<platform::DispatchQueue> queue)
        : owner_(std::move(owner)), callback_(std::move(callback)), queue_(std::move(queue)) {}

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
};
