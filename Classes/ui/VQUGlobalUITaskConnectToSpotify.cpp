/*
 * Runs one linking attempt as a chain of callbacks, with flowState_ recording which step is
 * waiting. start() leads either to the account popup or straight to the login; the popup's buttons
 * open the sign-in flow, whose callback moves on to the login. The login's result leads to the
 * success popup, the failure alert or a quiet end. The task ends through finishTask() or
 * cancelBase(), and whichever runs first shuts out the other. Callbacks given to the services hold
 * the task weakly, so a late one does nothing once the task is gone.
 */
#include "Classes/ui/VQUGlobalUITaskConnectToSpotify.h"

#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/UIDevice+VQF.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {

const char* const kAccountNeededPage = "VQAccountNeeded";
const char* const kConnectedPopupPage = "connectedPopup";

std::string text(const char* key) { return VQULocalizedString::localizedStringForKey(key); }

bool isPadDevice() { return deviceType_vqf() == 1; }

} // namespace

VQUGlobalUITaskConnectToSpotify::VQUGlobalUITaskConnectToSpotify(std::shared_ptr<VQUConnectToSpotifyServices> services,
                                                                 std::optional<std::string> trackIDToAddAfterConnection)
    : services_(std::move(services)) {
    // An empty id is stored as none, so a reader of trackID_ need not test for an empty string as
    // well.
    if (trackIDToAddAfterConnection && !trackIDToAddAfterConnection->empty()) trackID_ = std::move(trackIDToAddAfterConnection);
}

void VQUGlobalUITaskConnectToSpotify::start() {
    // A task cancelled before its turn must not open a popup.
    if (isCancelled() || isFinished()) return;
    markTaskAsExecuting();
    connectToSpotify();
}

void VQUGlobalUITaskConnectToSpotify::connectToSpotify() {
    // A second call while the prompt or the login is pending is ignored, so neither is opened
    // twice.
    if (flowState_ != Idle) return;
    if (services_->isOwnAccountLoggedIn())
        attemptToConnectToSpotify();
    else
        showVQAccountRequiredPopup();
}

std::string VQUGlobalUITaskConnectToSpotify::subscriptionType() const { return services_->isPremiumUser() ? "paid" : "free"; }

ViewPtr VQUGlobalUITaskConnectToSpotify::makeButtonArea(bool single) {
    // The buttons the popups' button areas hold, tagged as the task looks them up.
    const double height = single ? (isPadDevice() ? 80 : 50) : (isPadDevice() ? 60 : 37);
    // On a phone, two buttons of height 37 give an area of 2 * 37 + 10 = 84: tag 1 sits at y = 0
    // and tag 2 at y = 47, ending exactly at 84. A single button fills the whole area.
    auto area = std::make_shared<View>(Rect(0, 0, 280, single ? height : 2 * height + 10));
    std::weak_ptr<VQUGlobalUITaskConnectToSpotify> weak = weakSelf();
    auto addButton = [&](long tag, const char* titleKey, std::function<void(VQUGlobalUITaskConnectToSpotify&)> action) {
        // The tag also sets the position, so tags must run from 1 without gaps for the buttons to
        // fit the area's height.
        auto button = std::make_shared<Button>(Rect(0, double(tag - 1) * (height + 10), 280, height), ButtonType::System);
        button->setTag(tag);
        button->titleLabel()->setFont(Font::systemFontOfSize(isPadDevice() ? 28 : 17));
        button->setCornerRadius(5);
        button->setTitle(text(titleKey), ControlStateNormal);
        button->setAutoresizingMask(AutoresizingFlexibleWidth);
        button->addTarget(
            this,
            [weak, action](Control&) {
                if (auto self = weak.lock()) action(*self);
            },
            ControlEventTouchUpInside);
        area->addSubview(button);
    };
    if (single) {
        addButton(1, "spotifyAfterConnectionDismissButtonText",
                  [](VQUGlobalUITaskConnectToSpotify& task) { task.spotifySuccessfullyConnectedGotItButtonTapped(); });
    } else {
        addButton(1, "accountCreateAccountTitleStringKey",
                  [](VQUGlobalUITaskConnectToSpotify& task) { task.linkToVarnelloAccountUserTappedCreateButton(); });
        addButton(2, "generalSignInButtonTitleStringKey",
                  [](VQUGlobalUITaskConnectToSpotify& task) { task.linkToVarnelloAccountUserTappedSignInButton(); });
    }
    return area;
}

void VQUGlobalUITaskConnectToSpotify::present(const std::shared_ptr<VQUStreamingServiceConnectViewController>& controller,
                                              const std::string& subscription) {
    // Both captures are weak, so the alert's callbacks keep neither the task nor the controller
    // alive. If the controller has gone, lock() passes null and the two handlers return at once.
    std::weak_ptr<VQUGlobalUITaskConnectToSpotify> weak = weakSelf();
    std::weak_ptr<ViewController> weakController = controller;
    VQUConnectToSpotifyServices::AlertDelegate alertDelegate;
    alertDelegate.willDismissByCancellationPolicy = [weak, weakController] {
        if (auto self = weak.lock()) self->alertViewControllerWillDismissByCancellationPolicy(weakController.lock());
    };
    alertDelegate.didDismiss = [weak, weakController] {
        if (auto self = weak.lock()) self->didDismissAlertViewController(weakController.lock());
    };
    services_->presentAlertViewController(
        controller, VQUIAppearanceFactory::spotifyAlertSize(), std::move(alertDelegate), [weak, subscription] {
            auto self = weak.lock();
            if (!self) return;
            self->services_->logUiEvent(kAccountNeededPage, "popup", "display", "none",
                                        {{"streamingService", self->streamingServiceType()}, {"subscriptionType", subscription}});
        });
}

void VQUGlobalUITaskConnectToSpotify::showVQAccountRequiredPopup() {
    // Set before anything is presented, so that from here on connectToSpotify() refuses a repeat
    // and cancelAnimated() knows there is a prompt to close.
    flowState_ = AccountPrompt;
    std::weak_ptr<VQUGlobalUITaskConnectToSpotify> weak = weakSelf();
    VQUStreamingServiceConnectViewControllerConfiguration configuration(
        Image::imageNamed("ios7_tk-account-varnello"), makeButtonArea(false), [weak] {
            auto self = weak.lock();
            // linkVC_ is empty once another path has dealt with the prompt; a late tap on the
            // close control then logs nothing and dismisses nothing.
            if (!self || !self->linkVC_) return;
            self->services_->logUiEvent(kAccountNeededPage, "dismiss", "tap", "none", {});
            self->services_->enterFrontPage();
            // The task ends only in the dismissal's completion, so whoever hears the end finds the
            // prompt closed and linkVC_ released.
            self->services_->dismissAlertViewController(self->linkVC_, true, [weak] {
                auto task = weak.lock();
                if (!task) return;
                task->linkVC_.reset();
                task->finishTask();
            });
        });
    configuration.logoIsTemplate = true;
    configuration.title = text("audioStreamingLinkToVarnelloAccountMessageTitle");
    configuration.subtitle = text("audioStreamingLinkToVarnelloAccountMessageSubtitle");
    configuration.logoBackgroundColor = VQUIAppearanceFontColorClass::color(0);
    configuration.logoTintColor = Color::colorWithRed(21 / 255.0, 21 / 255.0, 21 / 255.0, 1);
    linkVC_ = std::make_shared<VQUStreamingServiceConnectViewController>(std::move(configuration));
    linkVC_->setLogGAEventPageIdentity(kAccountNeededPage);
    present(linkVC_, "");
}

// Differs from the sign-in button only in the flag passed on. Both ways come back to
// continueConnectingToSpotifyAfterUserLoggedIn(), and the prompt stays up until then.
void VQUGlobalUITaskConnectToSpotify::linkToVarnelloAccountUserTappedCreateButton() {
    std::weak_ptr<VQUGlobalUITaskConnectToSpotify> weak = weakSelf();
    services_->doCreateSignInFlowWithoutIntroScreen(true, [weak] {
        if (auto self = weak.lock()) self->continueConnectingToSpotifyAfterUserLoggedIn();
    });
}

void VQUGlobalUITaskConnectToSpotify::linkToVarnelloAccountUserTappedSignInButton() {
    std::weak_ptr<VQUGlobalUITaskConnectToSpotify> weak = weakSelf();
    services_->doCreateSignInFlowWithoutIntroScreen(false, [weak] {
        if (auto self = weak.lock()) self->continueConnectingToSpotifyAfterUserLoggedIn();
    });
}

// The callback carries no result, so the login state is read again here: a user who came back
// signed out ends the task. The login is started through attemptToConnectToSpotify() and not
// connectToSpotify(), because flowState_ is still AccountPrompt and the latter would return
// without doing anything.
void VQUGlobalUITaskConnectToSpotify::continueConnectingToSpotifyAfterUserLoggedIn() {
    std::weak_ptr<VQUGlobalUITaskConnectToSpotify> weak = weakSelf();
    if (linkVC_)
        services_->dismissAlertViewController(linkVC_, false, [weak] {
            // The controller is released only after its dismissal, which may complete while the
            // login is already under way.
            if (auto self = weak.lock()) self->linkVC_.reset();
        });
    if (services_->isOwnAccountLoggedIn())
        attemptToConnectToSpotify();
    else
        finishTask();
}

void VQUGlobalUITaskConnectToSpotify::attemptToConnectToSpotify() {
    // The delegate is noted as the login starts, and a failure is reported to this one even if
    // setDelegate() is called meanwhile. Success is reported to whatever delegate_ holds when the
    // success popup has closed.
    auto notedDelegate = delegate_;
    flowState_ = Authorising;
    progressIdentifier_ = services_->addTaskProgress(kConnectSpotifyTaskProgressType);
    std::weak_ptr<VQUGlobalUITaskConnectToSpotify> weak = weakSelf();
    services_->attemptLogin([weak, notedDelegate](bool success, std::optional<long> errorCode) {
        if (auto self = weak.lock()) self->authorisationCompleted(success, errorCode, notedDelegate);
    });
}

void VQUGlobalUITaskConnectToSpotify::removeProgressRecord() {
    // Both a cancel and the login's completion come through here. After a cancel during the login
    // the identifier is already empty, so the completion does not remove the record a second time.
    if (!progressIdentifier_) return;
    services_->removeTaskProgressWithIdentifier(*progressIdentifier_);
    progressIdentifier_.reset();
}

void VQUGlobalUITaskConnectToSpotify::authorisationCompleted(
    bool success, std::optional<long> errorCode, const std::shared_ptr<VQUGlobalUITaskConnectToSpotifyDelegate>& notedDelegate) {
    // Done before the outcome is looked at, so the progress record goes away on success, on
    // failure and on a quiet end alike.
    removeProgressRecord();
    // Nothing is pending any more. With Idle set, a cancel while the popup or alert below is
    // showing takes effect at once instead of waiting for a login that is over.
    if (flowState_ == AccountPrompt || flowState_ == Authorising) flowState_ = Idle;
    if (success) {
        // The playback choice is written twice, to the profile and to the local defaults, under
        // the same key and value; change them together.
        services_->setProfileAttribute("No", "youTubeEnabled");
        services_->setProfileAttribute("Spotify", "playback settings");
        UserDefaults::standardUserDefaults().setObject("Spotify", "playback settings");
        showSuccessfullyConnectedPopup();
        return;
    }
    // Signed in after all, or the user came back without finishing: the manager has said so.
    if (services_->isStreamingAccountLoggedIn() || errorCode == 9) {
        // A quiet end: no alert, and the delegate hears neither success nor failure. An empty
        // errorCode never equals 9, so a failure without a code goes on to the alert below.
        finishTask();
        return;
    }
    // The delegate hears of the failure before the alert is up, while the task is still
    // unfinished; the task ends when the alert is dismissed.
    if (notedDelegate) notedDelegate->globalUITaskConnectToSpotifyDidFail(*this);
    failureAlertShown_ = true;
    // Ties the callback to this one alert. If this is generation 1 and a cancel raises the counter
    // to 2, a late call from the alert still carries 1 and is dropped.
    const unsigned generation = ++failureAlertGeneration_;
    std::weak_ptr<VQUGlobalUITaskConnectToSpotify> weak = weakSelf();
    services_->showAlert("", "Unable to connect to Spotify. Please try again later.", "OK", kFailureAlertTag,
                         [weak, generation](long buttonIndex) {
                             auto self = weak.lock();
                             if (!self || generation != self->failureAlertGeneration_) return;
                             self->alertViewDidDismissWithButtonIndex(kFailureAlertTag, buttonIndex);
                         });
}

void VQUGlobalUITaskConnectToSpotify::alertViewDidDismissWithButtonIndex(long alertTag, long) {
    // The index of the button is not looked at: any way of closing the failure alert ends the
    // task, while other tags are ignored.
    if (alertTag != kFailureAlertTag) return;
    failureAlertShown_ = false;
    finishTask();
}

void VQUGlobalUITaskConnectToSpotify::showSuccessfullyConnectedPopup() {
    // Read once, so that the subtitle and the event logged on display agree even if the user's
    // status changes in between.
    const std::string subscription = subscriptionType();
    std::weak_ptr<VQUGlobalUITaskConnectToSpotify> weak = weakSelf();
    VQUStreamingServiceConnectViewControllerConfiguration configuration(
        Image::imageNamed("ic_connect_spotify_big"), makeButtonArea(true), [weak] {
            auto self = weak.lock();
            if (!self || !self->successVC_) return;
            self->services_->logUiEvent(kConnectedPopupPage, "dismiss", "tap", "none", {});
            // No completion is passed and successVC_ is kept, unlike in the account prompt:
            // didDismissAlertViewController() compares against it to recognise this popup and end
            // the task.
            self->services_->dismissAlertViewController(self->successVC_, true, {});
        });
    configuration.title = text("userConnected");
    configuration.subtitle =
        text(subscription == "paid" ? "spotifyPremiumAfterConnectionSubtitle" : "songAutomaticallyAddToSpotifyPlaylist");
    configuration.logoBackgroundColor = VQUIAppearanceFactory::cardSystemColorCardBackgroundOpaque();
    successVC_ = std::make_shared<VQUStreamingServiceConnectViewController>(std::move(configuration));
    successVC_->setLogGAEventPageIdentity(kConnectedPopupPage);
    present(successVC_, subscription);
}

void VQUGlobalUITaskConnectToSpotify::spotifySuccessfullyConnectedGotItButtonTapped() {
    // Only asks for the dismissal. The delegate call and the end of the task follow in
    // didDismissAlertViewController().
    if (!successVC_) return;
    services_->logUiEvent(successVC_->logGAEventPageIdentity(), "select", "tap", "none",
                          {{"streamingService", streamingServiceType()}, {"subscriptionType", subscriptionType()}});
    services_->dismissAlertViewController(successVC_, true, {});
}

void VQUGlobalUITaskConnectToSpotify::alertViewControllerWillDismissByCancellationPolicy(const ViewControllerPtr& controller) {
    // Handles the account prompt alone. A tap outside the success popup is left to
    // didDismissAlertViewController(), which runs for that popup however it was closed.
    if (!controller || controller != linkVC_) return;
    services_->enterFrontPage();
    linkVC_.reset();
    finishTask();
}

void VQUGlobalUITaskConnectToSpotify::didDismissAlertViewController(const ViewControllerPtr& controller) {
    // The account prompt's closing arrives here too and is passed over, since its own paths have
    // their own endings. The task goes on to the login after some of them, so finishing here would
    // cut it short.
    if (!controller || controller != successVC_) return;
    services_->enterFrontPage();
    // The delegate is told while successVC_ is still set and the task unfinished; the starter's
    // completion comes after it.
    if (delegate_) delegate_->globalUITaskConnectToSpotifyDidSucceed(*this);
    successVC_.reset();
    finishTask();
}

// What a cancel does depends on the step. With nothing pending the task ends at once; with the
// account prompt up it ends after the prompt has been dismissed; during the login only the
// progress record goes and the result is still awaited.
void VQUGlobalUITaskConnectToSpotify::cancelAnimated(bool animated) {
    if (isCancelled() || isFinished()) return;
    if (failureAlertShown_) {
        ++failureAlertGeneration_; // its delegate is cleared first
        failureAlertShown_ = false;
        services_->dismissAlert(kFailureAlertTag, false);
    }
    if (flowState_ == Idle) {
        cancelBase();
        return;
    }
    removeProgressRecord();
    if (linkVC_ && services_->isAlertViewControllerPresent(linkVC_)) {
        std::weak_ptr<VQUGlobalUITaskConnectToSpotify> weak = weakSelf();
        // cancelBase() waits for the dismissal, so the task is not reported as cancelled while its
        // prompt is still on screen.
        services_->dismissAlertViewController(linkVC_, animated, [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->linkVC_.reset();
            self->flowState_ = Idle;
            self->cancelBase();
        });
    }
    // During the authorisation the task runs on and ends through its completion.
}

void VQUGlobalUITaskConnectToSpotify::finishTask() {
    // Several callbacks can reach this point for one task. The check lets the first ending win,
    // which is what keeps the completion to a single run.
    if (isFinished() || isCancelled()) return;
    auto keep = weak_from_this().lock(); // the controller may drop its reference as it hears the end
    // Marked before the completion runs, so that a completion which reads the task's state, or
    // cancels it again, finds it already finished.
    markTaskAsFinished();
    if (auto completion = std::move(completion_)) completion();
}

void VQUGlobalUITaskConnectToSpotify::cancelBase() {
    if (isFinished() || isCancelled()) return;
    auto keep = weak_from_this().lock(); // the controller may drop its reference as it hears the end
    // The qualified name is needed: a plain cancelAnimated() would dispatch to this class's
    // override, which calls cancelBase() when idle, and the two would call each other without end.
    VQUGlobalUITask::cancelAnimated(false);
    if (auto completion = std::move(completion_)) completion();
}
