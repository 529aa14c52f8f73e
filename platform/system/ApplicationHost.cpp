/*
 * Drives an application through its life cycle, telling the delegate and posting a notification at
 * each step. Transitions are guarded by usable() and the current state, so a call that doesn't fit
 * returns without effect. Larger steps are built from smaller ones: launching and returning to the
 * foreground end in becomeActive(), and terminating passes through the background first.
 * Process-wide atomics hold the latest state and two switches, readable without a host.
 */
#include "platform/system/ApplicationHost.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"

#include <atomic>

namespace platform {

namespace {

void postPlatformNotification(const char* name) { NotificationCenter::defaultCenter().post(name); }

std::atomic<ApplicationState> sharedState{ApplicationState::Active};
std::atomic<bool> idleTimerDisabled{false};
std::atomic<bool> receivingRemoteControlEvents{false};
// The host that launched last, while it lives; main thread only.
ApplicationHost* launchedHost = nullptr;

} // namespace

ApplicationHost::ApplicationHost(std::shared_ptr<ApplicationDelegate> delegate) : delegate_(std::move(delegate)) {}

// Cleared only when it still points here, so destroying an older host leaves a later one
// registered.
ApplicationHost::~ApplicationHost() {
    if (launchedHost == this) launchedHost = nullptr;
}

// An alert over an application that is already inactive leaves the flag alone, so the alert's end
// won't activate what it did not deactivate.
void ApplicationHost::systemAlertWillShow() {
    auto* host = launchedHost;
    if (!host || host->state_ != ApplicationState::Active) return;
    host->resignActive();
    host->resignedForSystemAlert_ = host->state_ == ApplicationState::Inactive;
}

void ApplicationHost::systemAlertDidEnd() {
    auto* host = launchedHost;
    if (!host || !host->resignedForSystemAlert_) return;
    // Cleared before activating, so a repeated end does nothing. If the application went to the
    // background meanwhile, becomeActive() returns without effect.
    host->resignedForSystemAlert_ = false;
    host->becomeActive();
}

ApplicationState ApplicationHost::sharedApplicationState() { return sharedState.load(); }

void ApplicationHost::resetForTesting() {
    sharedState = ApplicationState::Active;
    idleTimerDisabled = false;
    receivingRemoteControlEvents = false;
}

void ApplicationHost::setIdleTimerDisabled(bool disabled) { idleTimerDisabled = disabled; }

bool ApplicationHost::isIdleTimerDisabled() { return idleTimerDisabled.load(); }

void ApplicationHost::beginReceivingRemoteControlEvents() { receivingRemoteControlEvents = true; }
void ApplicationHost::endReceivingRemoteControlEvents() { receivingRemoteControlEvents = false; }
bool ApplicationHost::isReceivingRemoteControlEvents() { return receivingRemoteControlEvents.load(); }

void ApplicationHost::setState(ApplicationState state) {
    state_ = state;
    sharedState = state;
}

bool ApplicationHost::usable() const { return delegate_ && launched_ && !terminated_; }

// A delegate's refusal leaves launched_ false, so usable() stays false.
bool ApplicationHost::launch(const Dictionary& options) {
    if (!delegate_ || launched_ || terminated_) return false;
    setState(ApplicationState::Inactive);
    if (!delegate_->didFinishLaunchingWithOptions(*this, options)) return false;
    launched_ = true;
    launchedHost = this;
    postPlatformNotification(UIApplicationDidFinishLaunchingNotification);
    becomeActive();
    return true;
}

// The delegate is told while the state is still Active; in becomeActive() the state changes first.
void ApplicationHost::resignActive() {
    if (!usable() || state_ != ApplicationState::Active) return;
    delegate_->willResignActive(*this);
    setState(ApplicationState::Inactive);
    postPlatformNotification(UIApplicationWillResignActiveNotification);
}

void ApplicationHost::becomeActive() {
    if (!usable() || state_ != ApplicationState::Inactive) return;
    setState(ApplicationState::Active);
    delegate_->didBecomeActive(*this);
    postPlatformNotification(UIApplicationDidBecomeActiveNotification);
}

void ApplicationHost::enterBackground() {
    if (!usable() || state_ == ApplicationState::Background) return;
    // From Active this gives Active, Inactive, Background; from Inactive it does nothing.
    resignActive();
    setState(ApplicationState::Background);
    delegate_->didEnterBackground(*this);
    postPlatformNotification(UIApplicationDidEnterBackgroundNotification);
}

void ApplicationHost::enterForeground() {
    if (!usable() || state_ != ApplicationState::Background) return;
    delegate_->willEnterForeground(*this);
    setState(ApplicationState::Inactive);
    postPlatformNotification(UIApplicationWillEnterForegroundNotification);
    becomeActive();
}

void ApplicationHost::terminate() {
    if (!usable()) return;
    enterBackground();
    delegate_->willTerminate(*this);
    // Set only after the delegate is told, since usable() is false from here on and a second
    // terminate() returns early.
    terminated_ = true;
    postPlatformNotification(UIApplicationWillTerminateNotification);
}

bool ApplicationHost::openURL(const std::string& url) {
    if (!usable()) return false;
    return delegate_->openURL(*this, url);
}

// Repeats until a pass runs nothing, so work queued by earlier work is included: passes of 3, 1
// and 0 return 4.
std::size_t ApplicationHost::runPendingMainLoopWork() {
    std::size_t total = 0;
    while (std::size_t ran = RunLoop::main().runPending()) total += ran;
    return total;
}

} // namespace platform

namespace {
// Initialising this constant performs the registration during static initialisation; its value is
// not read.
[[maybe_unused]] const bool kApplicationHostResetRegistered =
    platform::ResetRegistry::add(&platform::ApplicationHost::resetForTesting);
} // namespace
