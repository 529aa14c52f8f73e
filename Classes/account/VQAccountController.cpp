/*
 * Connects a controller to the service of its account type and relays that service's state
 * notifications to the delegate. The constructor looks up the service first, since observe()
 * filters by it. Completion notifications are turned into a success flag and a controller error by
 * outcomeOf().
 */
#include "Classes/account/VQAccountController.h"

#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQAccountServiceError.h"
#include "Classes/account/VQAccountsManager.h"

VQAccountController::VQAccountController(int type)
    : type_(type), service_(VQAccountsManager::sharedManager()->serviceForType(type)) {
    // The handler captures this, so its registration must not outlive the controller; that is why
    // observers_ is a member.
    observe(kVQAccountServiceLoggedInStateChangedNotification, [this](const platform::Notification&) {
        // The delegate is held weakly and locked for each call: once it is gone, the notification
        // is dropped.
        if (auto d = delegate()) d->accountControllerIsLoggedInChanged(*this);
    });
    observe(kVQAccountServiceAuthStateChangedNotification, [this](const platform::Notification&) {
        if (auto d = delegate()) d->accountControllerIsAuthorizedChanged(*this);
    });
    observe(kVQAccountServiceAccountDidChangeNotification, [this](const platform::Notification&) {
        if (auto d = delegate()) d->accountControllerAccountDidChange(*this);
    });
}

VQAccountController::~VQAccountController() = default;

void VQAccountController::observe(const char* name, std::function<void(const platform::Notification&)> handler) {
    // With no service, registering would pass a null sender instead of the one service to listen
    // to.
    if (!service_) return;
    auto& center = platform::NotificationCenter::defaultCenter();
    observers_.emplace_back(center, center.addObserver(name, service_.get(), std::move(handler)));
}

void VQAccountController::saveAccountChanges() {
    sequence_.checkCalledOnValidSequence();
    // isLoggedIn() is false without a service, so it also guards the dereference.
    if (isLoggedIn()) service_->noteAccountWasChanged();
}

std::pair<bool, std::optional<platform::Error>> VQAccountController::outcomeOf(const platform::Notification& notification) {
    const auto error = VQAccountServiceError::fromUserInfo(notification.userInfo);
    if (!error || error->code == 0) return {true, std::nullopt};
    // Service code 11 reaches the delegate as controller code 10, Network, with the service's
    // error attached.
    return {false, VQAccountControllerError::errorWithUnderlyingAccountServiceError(*error)};
}
