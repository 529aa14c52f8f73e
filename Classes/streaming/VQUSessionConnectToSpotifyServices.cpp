/*
 * Carries the connect task's requests to the application's shared objects and turns their answers
 * into plain values and callbacks. The account manager, window and progress group are looked up
 * afresh when a call needs them, so a change between two calls is picked up. When one of them is
 * missing, queries answer false, a login fails and a dismissal completes at once, which keeps the
 * waiting task moving. Shown alerts are the one thing remembered between calls, weakly and by tag,
 * so that dismissAlert can find them.
 */
#include "Classes/streaming/VQUSessionConnectToSpotifyServices.h"

#include "Classes/account/VQSpotifyAccountManager.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/accountui/VQUAccountCreationSignInManager.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/analytics/VQDLogHelper.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/ui/UIAlertView+VQU.h"
#include "Classes/ui/VQFTaskProgress.h"
#include "Classes/ui/VQFTaskProgressGroup.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUIAssistant.h"

namespace {

// Hands the window controller's alert calls to the task; keeps itself until the alert has gone.
class ConnectTaskAlertDelegate : public VQUWindowViewControllerAlertDelegate,
                                 public std::enable_shared_from_this<ConnectTaskAlertDelegate> {
public:
    explicit ConnectTaskAlertDelegate(VQUConnectToSpotifyServices::AlertDelegate calls) : calls_(std::move(calls)) {}
    // Makes the object own itself through self_, so it outlives the presenting method however the
    // window holds its delegate. It must already belong to a shared_ptr, or shared_from_this
    // throws.
    void keepUntilDismissed() { self_ = shared_from_this(); }
    // Passes the cancellation on but leaves self_ in place; only didDismissAlertViewController
    // gives up that hold.
    void alertViewControllerWillDismissByCancellationPolicy(const platform::ViewControllerPtr&, int) override {
        if (calls_.willDismissByCancellationPolicy) calls_.willDismissByCancellationPolicy();
    }
    void didDismissAlertViewController(const platform::ViewControllerPtr&) override {
        // Moving self_ out ends the self-ownership, while the local keeps the object alive until
        // the method returns. Clearing self_ directly could destroy calls_ before didDismiss has
        // run.
        auto keep = std::move(self_);
        if (calls_.didDismiss) calls_.didDismiss();
    }

private:
    VQUConnectToSpotifyServices::AlertDelegate calls_;
    std::shared_ptr<ConnectTaskAlertDelegate> self_;
};

// The result may be null, so the callers below test it before use.
std::shared_ptr<VQSpotifyAccountManager> connectSpotifyAccount() { return VQSession::sharedInstance()->spotifyAccountManager(); }

// Null means there is nowhere to show progress; adding and removing then do nothing.
std::shared_ptr<VQFTaskProgressGroup> connectProgressGroup() {
    auto tasks = VQUIAssistant::sharedInstance()->globalTaskViewController();
    return tasks ? tasks->taskProgressGroup() : nullptr;
}

} // namespace

bool VQUSessionConnectToSpotifyServices::isOwnAccountLoggedIn() { return VQVarnelloAccountController().isLoggedIn(); }

void VQUSessionConnectToSpotifyServices::doCreateSignInFlowWithoutIntroScreen(bool createAccount,
                                                                              std::function<void()> completion) {
    // The sign-in result is dropped: the completion only says that the flow has ended. A caller
    // that needs the outcome asks isOwnAccountLoggedIn afterwards.
    VQUAccountCreationSignInManager::sharedInstance()->doCreateSignInFlowWithoutIntroScreenWithCreateAccount(createAccount,
                                                                                                             [completion](bool) {
                                                                                                                 if (completion)
                                                                                                                     completion();
                                                                                                             });
}

// The completion must be callable, as it is invoked without a test on both paths.
void VQUSessionConnectToSpotifyServices::attemptLogin(std::function<void(bool, std::optional<long>)> completion) {
    auto account = connectSpotifyAccount();
    if (!account) {
        // No account manager gives a failure without a code, so a caller cannot count on a code
        // with every failure.
        completion(false, std::nullopt);
        return;
    }
    account->attemptLoginWithCompletionHandler([completion](bool success, const std::optional<platform::Error>& error) {
        // Only the error's code goes on. An error with code 7 arrives as 7, and no error arrives
        // as an empty optional, which keeps it distinct from code 0.
        completion(success, error ? std::optional<long>(error->code) : std::nullopt);
    });
}

// Without an account manager the answer is false, the same as for a signed-out account.
bool VQUSessionConnectToSpotifyServices::isStreamingAccountLoggedIn() {
    auto account = connectSpotifyAccount();
    return account && account->isLoggedIn();
}

bool VQUSessionConnectToSpotifyServices::isPremiumUser() {
    auto account = connectSpotifyAccount();
    // The null test comes first, so premiumUser is asked only of an existing manager.
    return account && account->premiumUser();
}

void VQUSessionConnectToSpotifyServices::presentAlertViewController(const platform::ViewControllerPtr& controller,
                                                                    platform::Size size, AlertDelegate alertDelegate,
                                                                    std::function<void()> completion) {
    // The window is tested before alertDelegate is moved from, because the early return still
    // needs its didDismiss.
    auto window = VQUWindowViewController::appWideWindowViewController();
    if (!window) {
        // Nothing can show it: it closes at once, as a tap outside would.
        if (alertDelegate.didDismiss) alertDelegate.didDismiss();
        return;
    }
    // A fresh delegate per presentation keeps the callbacks of two alerts apart.
    auto delegate = std::make_shared<ConnectTaskAlertDelegate>(std::move(alertDelegate));
    // The local shared_ptr ends with this method, so the delegate takes hold of itself before the
    // window receives it.
    delegate->keepUntilDismissed();
    window->presentAlertViewController(controller, size, delegate, true, std::move(completion),
                                       VQUWindowViewController::CancellationPolicyTapOutside);
}

void VQUSessionConnectToSpotifyServices::dismissAlertViewController(const platform::ViewControllerPtr& controller, bool animated,
                                                                    std::function<void()> completion) {
    auto window = VQUWindowViewController::appWideWindowViewController();
    if (!window) {
        // With no window there is nothing to close, yet the completion still runs, so a caller
        // that continues from it is not left waiting.
        if (completion) completion();
        return;
    }
    window->dismissAlertViewController(controller, animated, std::move(completion));
}

// No window counts as the alert not being present.
bool VQUSessionConnectToSpotifyServices::isAlertViewControllerPresent(const platform::ViewControllerPtr& controller) {
    auto window = VQUWindowViewController::appWideWindowViewController();
    return window && window->isAlertViewControllerPresent(controller);
}

void VQUSessionConnectToSpotifyServices::showAlert(const std::string& title, const std::string& message,
                                                   const std::string& cancelButtonTitle, long tag,
                                                   std::function<void(long)> dismissed) {
    auto cancel = VQUButtonItem::itemWithLabel(cancelButtonTitle);
    // The lambda copies dismissed, since the button is tapped after this method has returned. The
    // cancel button is the only one, so the reported index is fixed at 0.
    cancel->setAction([dismissed] {
        if (dismissed) dismissed(0);
    });
    auto alert = initWithTitle_vqu(title, message, cancel, {});
    alert->setTag(tag);
    // A reused tag overwrites the earlier entry: after two alerts with tag 3, dismissAlert(3)
    // reaches the second only. The entry is weak and does not prolong the alert's life.
    alerts_[tag] = alert;
    alert->show();
}

// An unknown tag, or one already dismissed through here, is ignored.
void VQUSessionConnectToSpotifyServices::dismissAlert(long tag, bool animated) {
    auto found = alerts_.find(tag);
    if (found == alerts_.end()) return;
    auto alert = found->second.lock();
    // The entry goes before the alert is closed, so an alert shown under the same tag during the
    // dismissal keeps its own entry.
    alerts_.erase(found);
    // The weak entry may outlast its alert, and a live alert may already be off screen; both cases
    // need no dismissal.
    if (alert && alert->isVisible()) alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), animated);
}

std::string VQUSessionConnectToSpotifyServices::addTaskProgress(long taskProgressType) {
    auto group = connectProgressGroup();
    // The empty identifier tells the caller that no entry was made.
    if (!group) return {};
    // The type must not be negative, because the cast to unsigned long would wrap -1 to the
    // largest value.
    return group->addTaskProgress(VQFTaskProgress::initWithTaskProgressType(static_cast<unsigned long>(taskProgressType)));
}

void VQUSessionConnectToSpotifyServices::removeTaskProgressWithIdentifier(const std::string& identifier) {
    // The group is looked up again here and may have gone since the entry was added; then nothing
    // is left to remove.
    if (auto group = connectProgressGroup()) group->removeTaskProgressWithIdentifier(identifier);
}

void VQUSessionConnectToSpotifyServices::logUiEvent(const std::string& page, const std::string& element,
                                                    const std::string& impression, const std::string& itemIdentifierType,
                                                    const platform::Dictionary& extra) {
    // The arguments are positional: eleven empty ones stand between the identifier type and extra.
    // Adding or dropping one would shift extra out of its place.
    LOG_GAEvent_UiEvent::logPageName(platform::Value(page), platform::Value(element), platform::Value(impression),
                                     platform::Value(itemIdentifierType), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, &extra);
}

void VQUSessionConnectToSpotifyServices::enterFrontPage() { VQDLogHelper::sharedVQDLogHelper()->enterFrontPage(); }

void VQUSessionConnectToSpotifyServices::setProfileAttribute(const std::string& value, const std::string& attribute) {
    VQInAppAnalytics::setValueForProfileAttribute(platform::Value(value), attribute);
}
