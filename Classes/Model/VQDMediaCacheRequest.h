#pragma once

#include "Classes/Model/VQDMediaCacheRequestDelegate.h"
#include "Classes/net/VQDRequestProtocol.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class VQDMediaCache;

// One search of the device library that the matching cache runs on its work queue. Its last step
// runs on the main queue; a cancelled request only completes there.
class VQDMediaCacheRequest : public VQDRequestProtocol, public std::enable_shared_from_this<VQDMediaCacheRequest> {
public:
    static constexpr std::uint64_t kPriorityLow = 0;
    static constexpr std::uint64_t kPriorityHigh = 1;

    // On a work queue: searches unless cancelled, then tells the cache it has finished.
    void run() override;
    void cancel() override { wasCancelled_ = true; }
    // Marks the request complete and tells the delegate.
    void notifyDelegate();

    std::shared_ptr<VQDMediaCache> cache() const { return cache_.lock(); }
    void setCache(const std::shared_ptr<VQDMediaCache>& cache) { cache_ = cache; }
    bool didComplete() const { return didComplete_; }
    void setDidComplete(bool value) { didComplete_ = value; }
    bool wasCancelled() const { return wasCancelled_; }
    std::shared_ptr<VQDMediaCacheRequestDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQDMediaCacheRequestDelegate> delegate) { delegate_ = std::move(delegate); }
    std::uint64_t priority() const { return priority_; }
    void setPriority(std::uint64_t priority) { priority_ = priority; }

    virtual std::string description() const;

protected:
    virtual void doRequest();
    std::string baseDescription(const char* className) const;

private:
    std::weak_ptr<VQDMediaCache> cache_;
    std::atomic<bool> didComplete_{false};
    std::atomic<bool> wasCancelled_{false};
    std::weak_ptr<VQDMediaCacheRequestDelegate> delegate_;
    std::uint64_t priority_ = kPriorityLow;
};
