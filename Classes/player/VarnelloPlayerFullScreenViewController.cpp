/*
 * Adds one offer to the full-screen player: after each appearance it checks a pending flag and,
 * when that is set, shows a toast with an accept and a decline button. Accepting asks the
 * coordinator to change the default player and, on success, leads to a short confirmation toast;
 * declining only logs and closes. The toasts are held weakly, and their callbacks hold the screen
 * weakly, so neither keeps the other alive through this class.
 */
#include "Classes/player/VarnelloPlayerFullScreenViewController.h"

#include "Classes/analytics/LOG_GAEvent_UiEvent2.h"
#include "Classes/ui/NotificationToastView.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/PendingYouTubeDefaultPlayerOffer.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Image.h"

// The name argument is ignored. The screen is already owned by a shared_ptr when prepare()
// receives it.
std::shared_ptr<VarnelloPlayerFullScreenViewController>
VarnelloPlayerFullScreenViewController::initWithNibName(std::optional<std::string>) {
    auto screen = std::make_shared<VarnelloPlayerFullScreenViewController>();
    prepare(screen);
    return screen;
}

void VarnelloPlayerFullScreenViewController::viewDidAppear(bool animated) {
    VQUPlayerFullScreenViewController::viewDidAppear(animated);
    offerYouTubeAsDefaultPlayer();
}

void VarnelloPlayerFullScreenViewController::logOfferEvent(const char* element, const char* impression) {
    // A page without an analytics identity is logged with an empty name, so the event is still
    // sent.
    LOG_GAEvent_UiEvent2::logPageName(platform::Value(logGAEventPageIdentity(*this).value_or("")),
                                      platform::Value(std::string(element)), platform::Value(std::string(impression)));
}

void VarnelloPlayerFullScreenViewController::offerYouTubeAsDefaultPlayer() {
    offerSequence_.checkCalledOnValidSequence();
    // Under a coach mark the offer waits for a later appearance.
    if (calloutTutorial() || !pendingYouTubeDefaultPlayerOffer()) return;
    // Cleared before the toast is built, so an appearance while the toast is up returns at the
    // test above and does not stack a second one.
    setPendingYouTubeDefaultPlayerOffer(false);
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(true, kOfferShownOnceKey);
    (void)defaults.synchronize();
    std::weak_ptr<VarnelloPlayerFullScreenViewController> weak =
        std::static_pointer_cast<VarnelloPlayerFullScreenViewController>(shared_from_this());
    // Turns one of this class's methods into a toast action. The action holds the screen weakly,
    // so a tap that arrives after the screen has gone does nothing.
    auto handler = [weak](void (VarnelloPlayerFullScreenViewController::*action)(NotificationToastView&)) {
        return [weak, action](NotificationToastView& toast, NotificationToastViewAction&) {
            if (auto self = weak.lock()) ((*self).*action)(toast);
        };
    };
    NotificationToastViewActions actions{std::make_shared<NotificationToastViewAction>(
                                             VQULocalizedString::localizedStringForKey("generalOKButtonTitleStringKey"),
                                             handler(&VarnelloPlayerFullScreenViewController::acceptYouTubeDefaultPlayer)),
                                         std::make_shared<NotificationToastViewAction>(
                                             VQULocalizedString::localizedStringForKey("welcomeDeclineOfferFirst"),
                                             handler(&VarnelloPlayerFullScreenViewController::declineYouTubeDefaultPlayer))};
    // One display event for each button, under the same element names that the accept and decline
    // handlers use for their taps.
    logOfferEvent("youTubeOptIn", "display");
    logOfferEvent("youTubeOptInDismiss", "display");
    auto toast = NotificationToastView::initWithTitle(
        std::nullopt, VQULocalizedString::localizedStringForKey("changeDefaultPlayerToYTConfirmationNotification"),
        platform::Image::imageNamed("icBtnNavYoutube"), actions, view());
    offerToast_ = toast;
    // The inset at the top is passed on so that the toast's resting place takes the safe area into
    // account.
    toast->showWithSlideDownAnimation(view()->safeAreaInsets().top);
}

void VarnelloPlayerFullScreenViewController::acceptYouTubeDefaultPlayer(NotificationToastView& toast) {
    logOfferEvent("youTubeOptIn", "tap");
    toast.removeFromSuperviewWithSlideUpAnimationWithDelayBy(0);
    std::weak_ptr<VarnelloPlayerFullScreenViewController> weak =
        std::static_pointer_cast<VarnelloPlayerFullScreenViewController>(shared_from_this());
    // The toast is already on its way out when the change is asked for, so the answer cannot rely
    // on it. A failed change ends without a message.
    VQDPlayerCoordinator::sharedInstance()->setDefaultPlayer(VQDPlayerServiceTypeYouTube, true, [weak](bool succeeded) {
        if (!succeeded) return;
        // The server's answer may come on its own thread: the toast is built on the main queue,
        // and only while the screen is still up.
        platform::DispatchQueue::main()->async([weak] {
            if (auto self = weak.lock()) self->showConfirmation();
        });
    });
}

void VarnelloPlayerFullScreenViewController::showConfirmation() {
    offerSequence_.checkCalledOnValidSequence();
    // The answer can come after the user has left the player. The loaded test stands first, so
    // view() is asked only when there is a view.
    if (!isViewLoaded() || !view()->window()) return;
    auto toast = NotificationToastView::initWithCenterAlignedMessage(
        VQULocalizedString::localizedStringForKey("defaultPlayerChangedToYTNotification"),
        platform::Image::imageNamed("icAlertConfirm"), view());
    confirmationToast_ = toast;
    toast->showWithSlideDownAnimation(view()->safeAreaInsets().top);
    // This toast is given no buttons, so its removal is scheduled at once, with a delay of 2
    // seconds.
    toast->removeFromSuperviewWithSlideUpAnimationWithDelayBy(kConfirmationDuration);
}

// Nothing needs to be undone here: the pending flag was cleared when the offer was shown, and the
// default player has not been touched.
void VarnelloPlayerFullScreenViewController::declineYouTubeDefaultPlayer(NotificationToastView& toast) {
    logOfferEvent("youTubeOptInDismiss", "tap");
    toast.removeFromSuperviewWithSlideUpAnimationWithDelayBy(0);
}
