/*
 * Signs in through a lazily made account controller and reports to one stored completion, which
 * also marks a request as running. Both entry points meet in start(), which may begin watching the
 * sync state before it runs the login; the controller's delegate callback then records the method
 * used and finishes. The sync watch can outlive that completion: it ends on a failed login or when
 * the signed-in state is seen, and the latter may reinstate connected services. The hooks are
 * shared by the whole process, not held per manager.
 */
#include "Classes/account/VQUAccountSignInManager.h"

#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/account/VQVarnelloAccountService.h"
#include "Classes/analytics/VQInAppAnalytics.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"

namespace {

VQUAccountSignInManager::Hooks& signInManagerHooks() {
    static VQUAccountSignInManager::Hooks hooks;
    return hooks;
}

// Registered during static initialisation; a registry reset then puts back empty hooks, which the
// code below treats as absent.
[[maybe_unused]] const bool kSignInHooksResetRegistered = platform::ResetRegistry::add([] { signInManagerHooks() = {}; });

// A refused second request and a login that cannot start give the caller the same error, domain
// and code 1 alike.
platform::Error accountCreationRefusal() { return platform::Error{kAccountCreationErrorDomain, 1, {}, {}}; }

} // namespace

void VQUAccountSignInManager::setHooks(Hooks hooks) { signInManagerHooks() = std::move(hooks); }

std::shared_ptr<VQUAccountSignInManager> VQUAccountSignInManager::sharedInstance() {
    return platform::SharedInstance<VQUAccountSignInManager>::get();
}

void VQUAccountSignInManager::resetForTesting() { platform::SharedInstance<VQUAccountSignInManager>::reset(); }

const std::shared_ptr<VQVarnelloAccountController>& VQUAccountSignInManager::varnelloController() {
    if (!varnelloController_) {
        varnelloController_ = std::make_shared<VQVarnelloAccountController>();
        varnelloController_->setDelegate(weak_from_this());
    }
    return varnelloController_;
}

void VQUAccountSignInManager::signInWithEmailAddress(const std::string& email, const std::string& password,
                                                     bool shouldReinstateConnectedStreamingServices, Completion completion) {
    // Capturing by reference works because start() runs the lambda before it returns. Setting
    // password_ in here, not earlier, means a refused second request cannot overwrite the password
    // of the one under way.
    start(false, email, shouldReinstateConnectedStreamingServices, std::move(completion), [&](VQVarnelloAccountController& c) {
        password_ = password;
        return c.loginWithUsername(email, password);
    });
}

void VQUAccountSignInManager::signInWithFacebookAccessToken(const std::string& token,
                                                            bool shouldReinstateConnectedStreamingServices,
                                                            Completion completion) {
    start(true, {}, shouldReinstateConnectedStreamingServices, std::move(completion),
          [&](VQVarnelloAccountController& c) { return c.loginFacebookAccessToken(token); });
}

void VQUAccountSignInManager::start(bool facebook, const std::string& email, bool reinstate, Completion completion,
                                    const std::function<bool(VQVarnelloAccountController&)>& login) {
    sequence_.checkCalledOnValidSequence();
    // The request under way keeps its completion: a second one is refused.
    if (completionHandler_) {
        if (completion) completion(accountCreationRefusal());
        return;
    }
    // The request's state is set before the login runs, because the delegate callback ignores a
    // result when no completion is stored.
    completionHandler_ = std::move(completion);
    signInUsingFacebook_ = facebook;
    shouldReinstateConnectedStreamingServices_ = reinstate;
    if (!facebook) signInUsingEmailAddress_ = email;
    const auto& hooks = signInManagerHooks();
    // Watching begins before the login, so a state change that happens while it runs is not
    // missed.
    if (reinstate && hooks.observeSyncUserState) {
        std::weak_ptr<VQUAccountSignInManager> weak = weak_from_this();
        // Posted on the sync user controller's thread; the window controller is the main thread's.
        syncObserver_ = hooks.observeSyncUserState([weak] {
            // Only a weak reference is captured at both levels: the manager owns the observer, so
            // a strong one would form a cycle. The manager is locked on the main queue, where it
            // may already be gone.
            platform::DispatchQueue::main()->async([weak] {
                if (auto self = weak.lock()) self->syncUserStateChangedNotification();
            });
        });
        observingSync_ = true;
    }
    // A login that cannot start undoes the setup above before the caller hears of it, leaving
    // neither a watch nor a password behind.
    if (!login(*varnelloController())) {
        stopObservingSync();
        password_.reset();
        finish(accountCreationRefusal());
    }
}

void VQUAccountSignInManager::finish(const std::optional<platform::Error>& error) {
    // Cleared before the call, so the completion can start another sign-in at once.
    auto completion = std::move(completionHandler_);
    completionHandler_ = nullptr;
    if (completion) completion(error);
}

void VQUAccountSignInManager::stopObservingSync() {
    syncObserver_.reset();
    // The flag covers what dropping the observer cannot: a notification already queued on the main
    // queue still arrives, and is ignored there.
    observingSync_ = false;
}

void VQUAccountSignInManager::varnelloAccountControllerLoginDidSucceed(VQVarnelloAccountController&, bool success,
                                                                       const Error& error) {
    sequence_.checkCalledOnValidSequence();
    // Logins started elsewhere reach every controller: only a request of this manager's counts.
    if (!completionHandler_) return;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    if (success) {
        if (signInUsingFacebook_) {
            defaults.setInteger(static_cast<long>(VQULastSignInMethod::facebook), kLastSignInMethodKey);
            // Removes the address of an earlier e-mail sign-in, so lastSignInEmailAddress()
            // doesn't pair it with the social method.
            defaults.removeObjectForKey(kLastSignInEmailAddressKey);
            defaults.setObject(platform::Value("Facebook"), kCustomDimension0Key);
        } else {
            defaults.setInteger(static_cast<long>(VQULastSignInMethod::email), kLastSignInMethodKey);
            defaults.setObject(platform::Value(signInUsingEmailAddress_), kLastSignInEmailAddressKey);
            VQInAppAnalytics::setCustomerEmail(signInUsingEmailAddress_);
            defaults.setObject(platform::Value("Email"), kCustomDimension0Key);
            // Done before the reset below, while the password that just worked is still held.
            if (password_) VQVarnelloAccountService::saveWebCredential(signInUsingEmailAddress_, *password_);
        }
        password_.reset();
        VQInAppAnalytics::setValueForProfileAttribute(platform::Value("Yes"), "Logged In");
    } else {
        password_.reset();
        // Only failure ends the watch here. After a success it goes on, since sync may reach the
        // signed-in user later than the login completes.
        stopObservingSync();
    }
    finish(success ? std::nullopt : error);
}

void VQUAccountSignInManager::syncUserStateChangedNotification() {
    sequence_.checkCalledOnValidSequence();
    if (!observingSync_) return;
    const auto& hooks = signInManagerHooks();
    auto state = hooks.syncUserState ? hooks.syncUserState() : std::nullopt;
    // Other states keep the watch running: with a sequence of 1, 2, 3, the first two return here
    // and 3 goes on.
    if (!state || *state != kSyncSignedInState) return;
    // Stopping first makes this happen once per sign-in. It also holds when the chooser is
    // present: reinstatement is then skipped, and a later state change doesn't retry it.
    stopObservingSync();
    if (hooks.isFullSongChooserPresent && hooks.isFullSongChooserPresent()) return;
    varnelloController()->reinstateConnectedServices(true);
}

std::optional<std::string> VQUAccountSignInManager::lastSignInEmailAddress() {
    return platform::UserDefaults::standardUserDefaults().objectForKey(kLastSignInEmailAddressKey).stringValue();
}

VQULastSignInMethod VQUAccountSignInManager::lastSignInMethod() {
    const auto raw = platform::UserDefaults::standardUserDefaults().integerForKey(kLastSignInMethodKey);
    // Compares the raw number instead of casting it, so a stored value outside the enum, such as
    // 7, reads as none.
    return raw == 1 ? VQULastSignInMethod::facebook : raw == 2 ? VQULastSignInMethod::email : VQULastSignInMethod::none;
}
