/*
 * Owns one lazily made connection group and ties it to the state of the network. The group runs
 * while the network is started and is paused while it is stopped; a change between two known
 * reachability states schedules a delayed flush, which pauses and unpauses the group. Work stays
 * on one sequence, which the entry points check.
 */
#include "Classes/net/VQDConnectionGroupCenter.h"

#include "Classes/net/VQDNetworkCenter.h"
#include "platform/foundation/RunLoop.h"

VQDConnectionGroupCenter::~VQDConnectionGroupCenter() { cancelPendingFlush(); }

const std::shared_ptr<VQDResilientHTTPConnectionGroup>&
VQDConnectionGroupCenter::group(std::size_t sizeLimit, unsigned retries, const std::shared_ptr<VQDHTTPResiliencePolicy>& policy) {
    sequence_.checkCalledOnValidSequence();
    // Later calls return here, so the observers below are registered once and new arguments are
    // ignored.
    if (group_) return group_;
    // The group gets a weak reference because the centre owns the group; a strong one would form a
    // cycle. shared_from_this() needs a shared_ptr owner, so group() can't be called from a
    // constructor.
    std::weak_ptr<VQDResilientHTTPConnectionGroupDelegate> self =
        std::static_pointer_cast<VQDResilientHTTPConnectionGroupDelegate>(shared_from_this());
    group_ = std::make_shared<VQDResilientHTTPConnectionGroup>(self, timeoutDuration_);
    group_->setUpGroupWithDataSizeLimit(sizeLimit, 0, retries, false, policy);
    auto& network = VQDNetworkCenter::sharedVQDNetworkCenter();
    // A group made before the network starts waits for the started notification to unpause it.
    if (!network.isNetworkStarted()) group_->pause();
    // The starting point against which the first reachability change is compared.
    currentReachability_ = network.defaultHostReachabilityStatus();
    observe(kVQDNetworkCenterNetworkStartedNotification, &VQDConnectionGroupCenter::networkStarted);
    observe(kVQDNetworkCenterNetworkStoppedNotification, &VQDConnectionGroupCenter::networkStopped);
    observe(kVQDNetworkCenterReachabilityChangedNotification, &VQDConnectionGroupCenter::reachabilityChanged);
    return group_;
}

void VQDConnectionGroupCenter::observe(const char* name,
                                       void (VQDConnectionGroupCenter::*handler)(const platform::Notification&)) {
    observe(name, [this, handler](const platform::Notification& notification) { (this->*handler)(notification); });
}

void VQDConnectionGroupCenter::observe(const char* name, std::function<void(const platform::Notification&)> handler) {
    auto& center = platform::NotificationCenter::defaultCenter();
    observers_.emplace_back(center, center.addObserver(name, nullptr, std::move(handler), nullptr, this));
}

void VQDConnectionGroupCenter::networkStarted(const platform::Notification&) {
    sequence_.checkCalledOnValidSequence();
    if (group_) group_->unpause();
}

void VQDConnectionGroupCenter::networkStopped(const platform::Notification&) {
    sequence_.checkCalledOnValidSequence();
    cancelPendingFlush();
    if (group_) group_->pause();
}

void VQDConnectionGroupCenter::reachabilityChanged(const platform::Notification&) {
    sequence_.checkCalledOnValidSequence();
    long previous = currentReachability_;
    currentReachability_ = VQDNetworkCenter::sharedVQDNetworkCenter().defaultHostReachabilityStatus();
    // Done before the check below, so a move to the unknown status also drops a waiting flush.
    // Several quick changes push the flush back each time and end in a single one, kFlushDelay
    // after the last.
    cancelPendingFlush();
    // Starting or stopping the network passes through the unknown status: no restart for those.
    if (previous == VQDReachabilityStatusUnknown || currentReachability_ == VQDReachabilityStatusUnknown) return;
    std::weak_ptr<VQDConnectionGroupCenter> weak = weak_from_this();
    platform::RunLoop::main().schedule(
        kFlushDelay,
        [weak] {
            if (auto self = weak.lock()) self->flush();
        },
        0, this);
}

void VQDConnectionGroupCenter::flush() {
    sequence_.checkCalledOnValidSequence();
    // A direct call replaces the scheduled flush, so the group isn't restarted a second time
    // shortly after.
    cancelPendingFlush();
    // Without the network check, the unpause below would set a group going that networkStopped()
    // had paused.
    if (!group_ || !VQDNetworkCenter::sharedVQDNetworkCenter().isNetworkStarted()) return;
    group_->pause();
    group_->unpause();
}

void VQDConnectionGroupCenter::cancelPendingFlush() { platform::RunLoop::main().cancelPerforms(this); }
