/*
 * Holds the application's central state behind one mutex and turns link strings into submitted
 * requests. Reachability reports arrive through an observer registered in the constructor, are
 * kept as the last known flags, and go out again as a notification when they differ from the
 * report before; networkString() is worked out from the stored flags. The lock covers just the
 * copying or storing of a member. Notifications, delegate calls and link requests run without it,
 * because std::mutex is not recursive and the code they reach may ask this object again.
 */
#include "Classes/app/VarnelloController.h"

#include "Classes/app/VQDExternalLinkMailLinkRequest.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQDExternalLinkTwitterAPIHitLinkRequest.h"
#include "Classes/app/VQDExternalLinkVarnelloLinkRequest.h"
#include "Classes/app/VQSession.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "Classes/ui/LoggingManager.h"
#include "library/VQFoundation/UIDevice+VQF.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/net/ReachabilityFlags.h"
#include "platform/system/URLHandlers.h"
#include "platform/ui/NavigationController.h"

std::shared_ptr<VarnelloController> VarnelloController::sharedInstance() {
    return platform::SharedInstance<VarnelloController>::get();
}

void VarnelloController::resetForTesting() { platform::SharedInstance<VarnelloController>::reset(); }

VarnelloController::VarnelloController() {
    auto& center = platform::NotificationCenter::defaultCenter();
    // The callback captures this and uses mutex_ and flags_. networkObserver_ is declared last in
    // the class, so it is destroyed before them; keep it last.
    networkObserver_ = platform::ScopedObserver(
        center,
        center.addObserver(kVQDNetworkCenterReachabilityChangedNotification, nullptr, [this](const platform::Notification& n) {
            // Start and stop carry no flags: nothing was reported.
            auto it = n.userInfo.find(kVQDNetworkCenterReachabilityFlagsKey);
            if (it != n.userInfo.end()) reachabilityFlagsChanged(static_cast<std::uint32_t>(it->second.integerValue()));
        }));
}

std::shared_ptr<platform::NavigationController> VarnelloController::navigationController() const {
    std::lock_guard lock(mutex_);
    return navigationController_;
}

void VarnelloController::setNavigationController(std::shared_ptr<platform::NavigationController> controller) {
    std::lock_guard lock(mutex_);
    navigationController_ = std::move(controller);
}

std::shared_ptr<VarnelloControllerDelegate> VarnelloController::delegate() const {
    std::lock_guard lock(mutex_);
    // Locking the weak reference gives the caller a strong one, so the delegate stays alive for
    // the length of a call, or null when it is gone.
    return delegate_.lock();
}

void VarnelloController::setDelegate(std::weak_ptr<VarnelloControllerDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

void VarnelloController::reachabilityFlagsChanged(std::uint32_t flags) {
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        // With reports 2, 2, 3 the first is stored silently, the second equals it, and the third
        // posts 3. The comparison has to come before flags_ is overwritten.
        changed = flags_.has_value() && *flags_ != flags;
        flags_ = flags;
    }
    if (!changed) return;
    platform::Dictionary userInfo{{kVarnelloNetworkReachabilityDidChangeFlagsKey, platform::Value(flags)}};
    platform::NotificationCenter::defaultCenter().post(kVarnelloNetworkReachabilityDidChangeNotification, nullptr,
                                                       std::move(userInfo));
}

std::optional<std::uint32_t> VarnelloController::reachabilityFlags() const {
    std::lock_guard lock(mutex_);
    return flags_;
}

std::string VarnelloController::networkString() const {
    std::uint32_t flags = reachabilityFlags().value_or(0);
    // Cellular is tested first, so flags with both the cellular and the reachable bit give
    // "&network=cell". With no report yet the flags count as 0 and the result is empty.
    if (flags & platform::kReachabilityFlagsIsWWAN) return "&network=cell";
    if ((flags & platform::kReachabilityFlagsReachable) && !(flags & platform::kReachabilityFlagsConnectionRequired))
        return "&network=wifi";
    return "";
}

bool VarnelloController::isPad() const { return deviceType_vqf() == 1; }

VQFRevision VarnelloController::revisionFromAppBundle() const { return VQFRevision::revisionFromAppBundle(); }

bool VarnelloController::isTypeDevelopment() const { return revisionFromAppBundle().isTypeDevelopment(); }

void VarnelloController::doNewSearchAction() {
    if (auto d = delegate()) d->varnelloControllerDidRequestNewSearch(*this);
}

std::shared_ptr<VQDExternalLinkRequest> VarnelloController::submitRequestForUrlStr(const std::string& urlStr) {
    std::shared_ptr<VQDExternalLinkRequest> request;
    // The first kind that does not answer DoesNotHandle takes the link; priorities are not
    // compared between kinds, so the order of the tests decides. Where null is returned, nothing
    // has been submitted.
    if (VQDExternalLinkMailLinkRequest::handlingPriorityForURLStr(urlStr) != VQDExternalLinkRequest::DoesNotHandle) {
        if (!platform::URLHandlers::canOpenURL("mailto:")) {
            // Shown as an alert once the application's alerts exist.
            LoggingManager::userLog("Mail cannot be sent from this device: " + urlStr);
            return nullptr;
        }
        request = std::make_shared<VQDExternalLinkMailLinkRequest>(urlStr);
    } else if (VQDExternalLinkTwitterAPIHitLinkRequest::handlingPriorityForURLStr(urlStr) !=
               VQDExternalLinkRequest::DoesNotHandle) {
        request = std::make_shared<VQDExternalLinkTwitterAPIHitLinkRequest>(urlStr);
    } else if (VQDExternalLinkVarnelloLinkRequest::handlingPriorityForURLStr(urlStr) != VQDExternalLinkRequest::DoesNotHandle) {
        request = std::make_shared<VQDExternalLinkVarnelloLinkRequest>(urlStr);
    } else {
        return nullptr;
    }
    VQSession::sharedInstance()->linkRequestManager()->submitRequest(request);
    return request;
}
