/*
 * Turns a connect request into one of three routes chosen by its options: the offer popup, the
 * connect task at once, or a silent sign-in with given credentials. The popup's connect button
 * leads into the same task, and popup and task both settle the request through connectCompletion_.
 * Adding a track runs a task of its own; a missing OAuth2 credential leads first to a reconnect
 * alert, and a sign-out noticed after a failed add starts the connect task again. Callbacks given
 * to buttons, tasks and alerts reach the service weakly, so it must be owned by a shared_ptr.
 */
#include "Classes/streaming/VQUSpotifyStreamingService.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/account/VQSpotifyAccountManager.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/analytics/VQDLogHelper.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/streaming/VQUGlobalUITaskAddTrackToSpotifyPlaylist.h"
#include "Classes/streaming/VQUSessionConnectToSpotifyServices.h"
#include "Classes/ui/UIAlertView+VQU.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUGlobalUITaskConnectToSpotify.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "library/VQFoundation/UIDevice+VQF.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {

// Returned by reference so that the static functions below can fill, replace and clear the one
// slot. Being local to the function, it is built on first use, whatever the order of static
// initialization.
std::shared_ptr<VQUSpotifyStreamingService>& spotifyStreamingServiceSlot() {
    static std::shared_ptr<VQUSpotifyStreamingService> slot;
    return slot;
}

VQUSpotifyStreamingService::ConnectServicesMaker& spotifyConnectServicesMaker() {
    static VQUSpotifyStreamingService::ConnectServicesMaker maker;
    return maker;
}

// Exists for its initializer alone, which registers the reset while statics are set up. After a
// reset the maker is empty and startConnectTask falls back to the session's services.
[[maybe_unused]] const bool registeredSpotifyConnectServicesMaker =
    platform::ResetRegistry::add([] { spotifyConnectServicesMaker() = nullptr; });

std::string spotifyText(const std::string& key) { return Bundle::mainBundle()->localizedString(key, ""); }

std::shared_ptr<VQSpotifyAccountManager> spotifyAccount() { return VQSession::sharedInstance()->spotifyAccountManager(); }
// A session without an account manager counts as signed out.
bool spotifyLoggedIn() {
    auto account = spotifyAccount();
    return account && account->isLoggedIn();
}

// Option values of the wrong type count as missing.
bool spotifyFlag(const Dictionary& options, const char* key) {
    auto it = options.find(key);
    // The type test precedes boolValue, so a number such as 1 under the key reads as false here.
    return it != options.end() && it->second.isBool() && it->second.boolValue();
}
bool spotifyNumberFlag(const Dictionary& options, const char* key) {
    auto it = options.find(key);
    // Looser than spotifyFlag: a number is accepted as well, and its boolValue decides.
    return it != options.end() && (it->second.isBool() || it->second.isNumber()) && it->second.boolValue();
}
std::string spotifyString(const Dictionary& options, const char* key) {
    auto it = options.find(key);
    // A missing key and a value of another type both give an empty string, so the caller cannot
    // tell them apart.
    return it != options.end() && it->second.isString() ? it->second.string() : std::string();
}

// The track's id on the service: a text is the id itself.
std::optional<std::string> spotifyTrackIDOf(const VQDPlayerItem& item) {
    // The text is taken unchecked, so even an empty one counts as an id. Only other items are
    // asked for their track.
    if (const auto* text = std::get_if<std::string>(&item)) return *text;
    if (auto track = VQDPlayerItemTrack(item))
        return track->attributeValueForPlaylistServiceType(static_cast<std::int64_t>(VQUStreamingServiceType::spotify), "id");
    return std::nullopt;
}

// The connect task holds its delegate strongly: this one holds the service weakly, so the two
// make no cycle.
class ConnectTaskDelegate : public VQUGlobalUITaskConnectToSpotifyDelegate {};

} // namespace

std::shared_ptr<VQUSpotifyStreamingService> VQUSpotifyStreamingService::sharedInstance() {
    auto& slot = spotifyStreamingServiceSlot();
    // Created on first request, and again after the slot was emptied. make_shared matters, because
    // weakSelf needs a shared owner.
    if (!slot) slot = std::make_shared<VQUSpotifyStreamingService>();
    return slot;
}

void VQUSpotifyStreamingService::setSharedInstance(std::shared_ptr<VQUSpotifyStreamingService> service) {
    // The slot drops its hold on the previous service. Installing null makes the next
    // sharedInstance build a new one.
    spotifyStreamingServiceSlot() = std::move(service);
}

// Clears only the service; an installed connect services maker stays.
void VQUSpotifyStreamingService::resetForTesting() { spotifyStreamingServiceSlot().reset(); }

void VQUSpotifyStreamingService::setConnectServicesMaker(ConnectServicesMaker maker) {
    spotifyConnectServicesMaker() = std::move(maker);
}

std::weak_ptr<VQUSpotifyStreamingService> VQUSpotifyStreamingService::weakSelf() {
    // shared_from_this yields a base type, hence the cast. It throws when no shared_ptr owns the
    // service, which rules out instances on the stack.
    return std::static_pointer_cast<VQUSpotifyStreamingService>(shared_from_this());
}

bool VQUSpotifyStreamingService::isAvailable() const {
    // Read from the defaults on each call, so a changed setting takes effect without a new
    // service.
    return UserDefaults::standardUserDefaults().boolForKey(kEnabledDefaultsKey);
}

std::string VQUSpotifyStreamingService::typeString() const {
    return VQDPlayerCoordinator::playerTypeStringFromPlayerType(VQDPlayerServiceTypeSpotify).value_or("");
}

void VQUSpotifyStreamingService::connectWithOptions(const Dictionary& options, Completion completion) {
    // This option is tested first: skipPostConnectPopupConnectOptionKey on its own still brings up
    // the popup. Both must be true for the silent sign-in, and the first alone starts the connect
    // task.
    if (!spotifyFlag(options, skipAddToPlaylistScreenConnectOptionKey)) {
        connectCompletion_ = std::move(completion);
        presentConnectPopup();
        return;
    }
    if (spotifyFlag(options, skipPostConnectPopupConnectOptionKey)) {
        // The silent sign-in answers its own caller; a connect in progress keeps its completion.
        signInSilently(options, std::move(completion));
        return;
    }
    // Stored before the task starts, because startConnectTask may finish at once when there is no
    // task controller.
    connectCompletion_ = std::move(completion);
    startConnectTask();
}

void VQUSpotifyStreamingService::signInSilently(const Dictionary& options, Completion completion) {
    auto account = spotifyAccount();
    // Without an account manager there is nobody to pass the completion to, so it is answered
    // here.
    if (!account) {
        if (completion) completion(false);
        return;
    }
    auto expiration = options.find(credentialExpirationConnectOptionKey);
    account->private_spotifyLoginUsingCredentials(
        spotifyString(options, credentialsConnectOptionKey),
        expiration != options.end() && expiration->second.isNumber() ? expiration->second.doubleValue() : 0,
        spotifyString(options, usernameConnectOptionKey), spotifyString(options, displayNameConnectOptionKey),
        spotifyFlag(options, autoAddToPlaylistAfterSuccessfulConnectionOptionKey), std::move(completion));
}

void VQUSpotifyStreamingService::disconnectWithCompletionHandler(Completion completion) {
    // A missing account manager is no failure: there is nothing to sign out and the completion
    // still hears true.
    if (auto account = spotifyAccount()) account->logout();
    if (completion) completion(true);
}

void VQUSpotifyStreamingService::callConnectCompletion(bool connected) {
    // The slot is emptied before the call. A second ending of the same connect then finds nothing
    // to call, and a completion that starts a new connect can store its own without having it
    // wiped.
    if (auto completion = std::exchange(connectCompletion_, nullptr)) completion(connected);
}

void VQUSpotifyStreamingService::logConnectPopupEvent(const char* element, const char* impression) const {
    const Dictionary extra{{"streamingService", Value("spotify")}, {"subscriptionType", Value("")}};
    LOG_GAEvent_UiEvent::logPageName(Value(kConnectPopupPageName), Value(element), Value(impression), Value("none"), {}, {}, {},
                                     {}, {}, {}, {}, {}, {}, {}, {}, &extra);
}

void VQUSpotifyStreamingService::presentConnectPopup() {
    // The window is checked before anything is built, so on this path connectViewController_ is
    // not replaced by a popup that was never shown.
    auto window = VQUWindowViewController::appWideWindowViewController();
    if (!window) {
        // Nothing can show the offer: the user cannot take it.
        callConnectCompletion(false);
        return;
    }
    const bool pad = deviceType_vqf() == 1;
    // Area and button take their height from the same test, 80 or 50 at a width of 280, so the
    // button fills the area. Change both together.
    auto area = std::make_shared<View>(Rect(0, 0, 280, pad ? 80 : 50));
    auto button = std::make_shared<Button>(Rect(0, 0, 280, pad ? 80 : 50), ButtonType::System);
    button->setTag(kConnectButtonTag);
    button->setTitle(spotifyText("settingsAccountConnectButtonTitleStringKey"), ControlStateNormal);
    button->titleLabel()->setFont(Font::systemFontOfSize(pad ? 28 : 17));
    button->setBackgroundColor(Color::colorWithRed(0.12, 0.84, 0.38, 1.0));
    button->setTitleColor(Color::whiteColor(), ControlStateNormal);
    button->setCornerRadius(5);
    button->setAutoresizingMask(AutoresizingFlexibleWidth);
    // The service holds the popup, and the popup's configuration holds these callbacks. A strong
    // capture would close that ring and keep both alive.
    auto weak = weakSelf();
    button->addTarget(
        this,
        [weak](Control&) {
            if (auto self = weak.lock()) self->connectButtonTapped();
        },
        ControlEventTouchUpInside);
    area->addSubview(button);
    VQUStreamingServiceConnectViewControllerConfiguration configuration(Image::imageNamed("ic_connect_spotify_big"), area,
                                                                        [weak] {
                                                                            if (auto self = weak.lock())
                                                                                self->dismissButtonTapped();
                                                                        });
    configuration.title = spotifyText("accountCarouselSlide2AlternateSpotifyTitleKey");
    configuration.subtitle = spotifyText("addToSpotifyPlaylistOfferSubtitle");
    configuration.logoBackgroundColor = VQUIAppearanceFactory::cardSystemColorCardBackgroundOpaque();
    // Kept as a member so that the button handlers can name the popup to dismiss;
    // didDismissAlertViewController clears it.
    connectViewController_ = std::make_shared<VQUStreamingServiceConnectViewController>(std::move(configuration));
    connectViewController_->setLogGAEventPageIdentity(kConnectPopupPageName);
    setLogGAEventPageIdentity(*connectViewController_, std::string(kConnectPopupPageName));
    window->presentAlertViewController(
        connectViewController_, VQUIAppearanceFactory::spotifyAlertSize(),
        std::static_pointer_cast<VQUWindowViewControllerAlertDelegate>(weak.lock()), true,
        [weak] {
            // Logged from the presentation's completion, so a popup refused for lack of a window
            // leaves no display event.
            if (auto self = weak.lock()) self->logConnectPopupEvent("popup", "display");
        },
        VQUWindowViewController::CancellationPolicyTapOutside);
}

// Declines the offer: the completion hears false after the popup has been dismissed, or at once
// when there is no window or popup to wait for.
void VQUSpotifyStreamingService::dismissButtonTapped() {
    logConnectPopupEvent("dismiss", "tap");
    auto window = VQUWindowViewController::appWideWindowViewController();
    // A copy of the pointer, so the popup stays alive through the dismissal even though
    // didDismissAlertViewController resets the member.
    auto popup = connectViewController_;
    if (!window || !popup) return callConnectCompletion(false);
    auto weak = weakSelf();
    window->dismissAlertViewController(popup, true, [weak] {
        if (auto self = weak.lock()) self->callConnectCompletion(false);
    });
}

void VQUSpotifyStreamingService::connectButtonTapped() {
    logConnectPopupEvent("select", "tap");
    auto window = VQUWindowViewController::appWideWindowViewController();
    auto popup = connectViewController_;
    // With no popup to close, the user's choice still counts and the task starts directly.
    if (!window || !popup) return startConnectTask();
    auto weak = weakSelf();
    // The task starts from the dismissal's completion and not next to it, so the popup's closing
    // comes first.
    window->dismissAlertViewController(popup, true, [weak] {
        if (auto self = weak.lock()) self->startConnectTask();
    });
}

void VQUSpotifyStreamingService::alertViewControllerDidDismissByCancellationPolicy(const ViewControllerPtr&, int) {
    // Covers a popup closed by policy, such as a tap outside, where neither button handler runs.
    // If the connect was already answered, the slot is empty and this does nothing.
    callConnectCompletion(false);
}

// Runs for the popup's end and does not touch connectCompletion_, because after a tap on connect
// the request is still open.
void VQUSpotifyStreamingService::didDismissAlertViewController(const ViewControllerPtr&) {
    VQDLogHelper::sharedVQDLogHelper()->enterFrontPage();
    connectViewController_.reset();
}

void VQUSpotifyStreamingService::startConnectTask() {
    const auto& maker = spotifyConnectServicesMaker();
    // The maker is consulted at each start, so a replacement applies from the next connect on. An
    // empty maker selects the session's services.
    auto services = maker ? maker() : std::make_shared<VQUSessionConnectToSpotifyServices>();
    connectTask_ = std::make_shared<VQUGlobalUITaskConnectToSpotify>(services);
    connectTask_->setDelegate(std::make_shared<ConnectTaskDelegate>());
    auto weak = weakSelf();
    // The service owns the task and the task owns this block; a strong capture would keep both
    // alive.
    connectTask_->setCompletionBlockNoRetainCycle([weak] {
        if (auto self = weak.lock()) self->connectTaskFinished();
    });
    auto tasks = VQUIAssistant::sharedInstance()->globalTaskViewController();
    if (!tasks) {
        // Nothing can run the task, but the request must still end, so it is answered from the
        // present sign-in state.
        connectTaskFinished();
        return;
    }
    tasks->submitGlobalUITask(connectTask_);
}

// The sign-in state decides, not the task's own result: an account that was signed in before and
// still is counts as connected even if the task achieved nothing.
void VQUSpotifyStreamingService::connectTaskFinished() { callConnectCompletion(spotifyLoggedIn()); }

void VQUSpotifyStreamingService::addToPlaylistWithId(const VQDPlayerItem& item, const Dictionary& options,
                                                     Completion completion) {
    // The progress entry goes up before addTrack, which may fail at once and then finishes that
    // entry.
    showAddToPlaylistTaskProgress(kAddToPlaylistTaskProgressType);
    addTrack(item, spotifyNumberFlag(options, autoAddOptionKey), true, std::move(completion));
}

// Checks what the add needs, in order, before a task is made. mayReconnect limits the reconnect
// offer to one round: the first attempt passes true, the attempt after a reconnect passes false.
void VQUSpotifyStreamingService::addTrack(const VQDPlayerItem& item, bool autoAdd, bool mayReconnect, Completion completion) {
    // Holds completion by reference, so it may run only while this method does and before
    // completion has been moved away.
    auto fail = [this, &completion] {
        finishAddToPlaylistTaskProgress(kAddToPlaylistTaskProgressType, false);
        if (completion) completion(false);
    };
    auto trackID = spotifyTrackIDOf(item);
    auto account = spotifyAccount();
    if (!trackID || !account || !account->isLoggedIn()) return fail();
    // An add asked for by hand needs the authorized own account; an automatic one goes on without
    // it.
    if (!VQVarnelloAccountController().isAuthorized() && !autoAdd) return fail();
    // Signed in but without an OAuth2 credential is the one case a reconnect can mend. On the
    // second attempt it is a plain failure, which stops the alert from returning endlessly.
    if (!account->hasOAuth2Credential()) {
        if (!mayReconnect) return fail();
        showReconnectAlert(item, autoAdd, std::move(completion));
        return;
    }
    auto task = std::make_shared<VQUGlobalUITaskAddTrackToSpotifyPlaylist>(trackID, autoAdd);
    // The task stores the completion block, so the block may know the task only weakly, or the
    // task would own itself.
    std::weak_ptr<VQUGlobalUITaskAddTrackToSpotifyPlaylist> weakTask = task;
    auto weak = weakSelf();
    // completion is copied here, not moved, because fail still needs it if there is no task
    // controller below. Should the service be gone when the task ends, the caller hears false.
    task->setCompletionBlockNoRetainCycle([weak, weakTask, completion] {
        if (auto self = weak.lock())
            self->addTaskFinished(weakTask, completion);
        else if (completion)
            completion(false);
    });
    auto tasks = VQUIAssistant::sharedInstance()->globalTaskViewController();
    if (!tasks) return fail();
    tasks->submitGlobalUITask(task);
}

void VQUSpotifyStreamingService::addTaskFinished(const std::weak_ptr<VQUGlobalUITaskAddTrackToSpotifyPlaylist>& weakTask,
                                                 Completion completion) {
    auto task = weakTask.lock();
    // Only a live, uncancelled, failed task with the account now signed out leads to a new
    // connect. A failure while still signed in goes straight to the ordinary ending below.
    if (task && !task->isCancelled() && task->status() == VQUGlobalUITaskAddTrackToSpotifyPlaylistStatusFailed &&
        !spotifyLoggedIn()) {
        // Signed out meanwhile: the user may connect again; the track was not added either way.
        auto weak = weakSelf();
        // The connect result is ignored on purpose: the progress entry stays open while the user
        // connects and is then finished as failed. This must be stored before startConnectTask,
        // which may answer immediately.
        connectCompletion_ = [weak, completion](bool) {
            if (auto self = weak.lock()) self->finishAddToPlaylistTaskProgress(kAddToPlaylistTaskProgressType, false);
            if (completion) completion(false);
        };
        startConnectTask();
        return;
    }
    // A task that no longer exists counts as not added, as does every status other than Added.
    const bool added = task && task->status() == VQUGlobalUITaskAddTrackToSpotifyPlaylistStatusAdded;
    finishAddToPlaylistTaskProgress(kAddToPlaylistTaskProgressType, added);
    if (completion) completion(added);
}

// The stored credential is gone: declining signs the account out, reconnecting connects without
// the offer screen and then adds the track. Either way the completion hears whether it was added.
void VQUSpotifyStreamingService::showReconnectAlert(const VQDPlayerItem& item, bool autoAdd, Completion completion) {
    auto weak = weakSelf();
    auto notNow = VQUButtonItem::itemWithLabel(VQULocalizedString::generalNotNowButtonTitleStringKey());
    notNow->setAction([weak, completion] {
        if (auto self = weak.lock()) self->disconnectWithCompletionHandler(nullptr);
        if (completion) completion(false);
    });
    auto reconnect = VQUButtonItem::itemWithLabel(VQULocalizedString::generalReconnectButtonTitleStringKey());
    // The item is captured by value, since the tap comes after the caller's reference may have
    // ended.
    reconnect->setAction([weak, item, autoAdd, completion] {
        auto self = weak.lock();
        if (!self) {
            if (completion) completion(false);
            return;
        }
        // Only the skip flag is passed, so connectWithOptions goes to the connect task, without
        // popup or silent sign-in. The lambda becomes the connect completion and hears whether an
        // account is signed in.
        self->connectWithOptions({{skipAddToPlaylistScreenConnectOptionKey, Value(true)}},
                                 [weak, item, autoAdd, completion](bool connected) {
                                     auto service = weak.lock();
                                     if (!service || !connected) {
                                         if (service)
                                             service->finishAddToPlaylistTaskProgress(kAddToPlaylistTaskProgressType, false);
                                         if (completion) completion(false);
                                         return;
                                     }
                                     // mayReconnect is false: if the new connection brings no
                                     // credential either, addTrack fails and no second alert
                                     // appears.
                                     service->addTrack(item, autoAdd, false, completion);
                                 });
    });
    initWithTitle_vqu("", spotifyText("spotifyReconnect"), notNow, {reconnect})->show();
}

std::string VQUSpotifyStreamingService::trackNotAvailableMessage() const {
    return VQULocalizedString::spotifyAddToPlaylistTrackNotAvailableOnSpotifyMessage();
}
