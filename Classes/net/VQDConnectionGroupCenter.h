#pragma once

#include "Classes/net/VQDHTTPResiliencePolicy.h"
#include "Classes/net/VQDReachabilityTracker.h"
#include "Classes/net/VQDResilientHTTPConnectionGroup.h"
#include "Classes/net/VQDResilientHTTPConnectionGroupDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

// What the API and image centres share: one resilient group, made on first use, kept in step
// with the network centre: paused while the network is stopped, and restarted from scratch
// two seconds after the reachability of the tracking host changes between two known states.
class VQDConnectionGroupCenter : public VQDResilientHTTPConnectionGroupDelegate,
                                 public std::enable_shared_from_this<VQDConnectionGroupCenter> {
public:
    static constexpr double kFlushDelay = 2.0;

    ~VQDConnectionGroupCenter() override;

    long currentReachability() const { return currentReachability_; }

    void networkStarted(const platform::Notification& notification);
    void networkStopped(const platform::Notification& notification);
    void reachabilityChanged(const platform::Notification& notification);
    // Pauses and at once unpauses the group while the network is started: every request in
    // flight starts again from its first attempt.
    void flush();

protected:
    explicit VQDConnectionGroupCenter(double timeoutDuration) : timeoutDuration_(timeoutDuration) {}

    // The size limit and retry budget are read only when the group is made.
    const std::shared_ptr<VQDResilientHTTPConnectionGroup>& group(std::size_t sizeLimit, unsigned retries,
                                                                  const std::shared_ptr<VQDHTTPResiliencePolicy>& policy);
    bool hasGroup() const { return group_ != nullptr; }
    void observe(const char* name, void (VQDConnectionGroupCenter::*handler)(const platform::Notification&));
    void observe(const char* name, std::function<void(const platform::Notification&)> handler);

private:
    void cancelPendingFlush();

    double timeoutDuration_;
    long currentReachability_ = VQDReachabilityStatusUnknown;
    std::shared_ptr<VQDResilientHTTPConnectionGroup> group_;
    std::vector<platform::ScopedObserver> observers_;
    platform::SequenceChecker sequence_; // main thread: the group, its state and the pending flush
};
