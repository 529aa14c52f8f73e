#include "platform/system/ApplicationHost.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

namespace platform {

namespace {

void postPlatformNotification(const char* name) { NotificationCenter::defaultCenter().post(name); }

} // namespace

ApplicationHost::ApplicationHost(std::shared_ptr<ApplicationDelegate> delegate) : delegate_(std::move(delegate)) {}

bool ApplicationHost::usable() const { return delegate_ && launched_ && !terminated_; }

bool ApplicationHost::launch(const Dictionary& options) {
    if (!delegate_ || launched_ || terminated_) return false;
    state_ = ApplicationState::Inactive;
    if (!delegate_->didFinishLaunchingWithOptions(*this, options)) return false;
    launched_ = true;
    postPlatformNotification(UIApplicationDidFinishLaunchingNotification);
    becomeActive();
    return true;
}

void ApplicationHost::resignActive() {
    if (!usable() || state_ != ApplicationState::Active) return;
    delegate_->willResignActive(*this);
    state_ = ApplicationState::Inactive;
    postPlatformNotification(UIApplicationWillResignActiveNotification);
}

void ApplicationHost::becomeActive() {
    if (!usable() || state_ != ApplicationState::Inactive) return;
    state_ = ApplicationState::Active;
    delegate_->didBecomeActive(*this);
    postPlatformNotification(UIApplicationDidBecomeActiveNotification);
}

void ApplicationHost::enterBackground() {
    if (!usable() || state_ == ApplicationState::Background) return;
    resignActive();
    state_ = ApplicationState::Background;
    delegate_->didEnterBackground(*this);
    postPlatformNotification(UIApplicationDidEnterBackgroundNotification);
}

void ApplicationHost::enterForeground() {
    if (!usable() || state_ != ApplicationState::Background) return;
    delegate_->willEnterForeground(*this);
    state_ = ApplicationState::Inactive;
    postPlatformNotification(UIApplicationWillEnterForegroundNotification);
    becomeActive();
}

void ApplicationHost::terminate() {
    if (!usable()) return;
    enterBackground();
    delegate_->willTerminate(*this);
    terminated_ = true;
    postPlatformNotification(UIApplicationWillTerminateNotification);
}

bool ApplicationHost::openURL(const std::string& url) {
    if (!usable()) return false;
    return delegate_->openURL(*this, url);
}

std::size_t ApplicationHost::runPendingMainLoopWork() {
    std::size_t total = 0;
    while (std::size_t ran = RunLoop::main().runPending()) total += ran;
    return total;
}

} // namespace platform
