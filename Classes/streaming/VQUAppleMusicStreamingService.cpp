/*
 * Connects Apple Music and adds tracks to the application's own playlist in the user's media
 * library. A connection is a chain of steps, each started from the one before: prompt, system
 * permission, capability check, account, activation, closing prompt, then the stored completion
 * handler. An add shares the capability check, then finds or makes the playlist and reports
 * through the progress display. connectOptions_ and connectCompletionHandler_ carry a connection
 * from step to step, and three prompt slots tell the alert callbacks which prompt they concern.
 * Callbacks that need the service again capture it weakly.
 */
#include "Classes/streaming/VQUAppleMusicStreamingService.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/accountui/VQUAccountCreationSignInManager.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/analytics/VQDLogHelper.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/net/VQDGrabberOperation.h"
#include "Classes/streaming/VQUAppleMusicRequirementsViewController.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUStreamingServiceConnectViewController.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "library/VQFoundation/UIDevice+VQF.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/MediaLibrary.h"
#include "platform/system/Bundle.h"
#include "platform/system/CloudServiceController.h"
#include "platform/system/URLHandlers.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

namespace {
// Creation in sharedInstance is a plain check and assignment without a lock, so the first use must
// not happen on two threads at once.
std::shared_ptr<VQUAppleMusicStreamingService>& appleMusicStreamingServiceSlot() {
    static std::shared_ptr<VQUAppleMusicStreamingService> slot;
    return slot;
}
} // namespace

std::shared_ptr<VQUAppleMusicStreamingService> VQUAppleMusicStreamingService::sharedInstance() {
    auto& slot = appleMusicStreamingServiceSlot();
    if (!slot) slot = std::make_shared<VQUAppleMusicStreamingService>();
    return slot;
}

// Gives up this one reference. Whoever still holds the old instance keeps it alive, while the next
// sharedInstance call makes a new one with no pending handlers.
void VQUAppleMusicStreamingService::resetForTesting() { appleMusicStreamingServiceSlot().reset(); }

bool VQUAppleMusicStreamingService::isAvailable() const {
    return platform::UserDefaults::standardUserDefaults().boolForKey(userDefaultAppleMusicEnabledKey);
}

std::string VQUAppleMusicStreamingService::typeString() const {
    return VQDPlayerCoordinator::playerTypeStringFromPlayerType(VQDPlayerServiceTypeAppleMusic).value_or("");
}

// Nothing is undone here, so the handler hears true before this call returns.
void VQUAppleMusicStreamingService::disconnectWithCompletionHandler(Completion completion) {
    if (completion) completion(true);
}

namespace {

using CloudService = platform::CloudServiceController;

// Ends the pending step once, with false, whichever button closed the requirements screen: a step
// left waiting would never complete.
class RequirementsAnswer : public VQUAppleMusicRequirementsViewControllerDelegate {
public:
    explicit RequirementsAnswer(VQUStreamingService::Completion next) : next_(std::move(next)) {}
    void requirementsViewControllerDidDismiss() override { finish(); }
    void requirementsViewControllerDidOpenSettings() override { finish(); }

private:
    void finish() {
        // Emptied before it is called, so a second tap, or one that arrives while next is running,
        // finds nothing left to call.
        if (auto next = std::exchange(next_, nullptr)) next(false);
    }
    VQUStreamingService::Completion next_;
};

// Shows what the service needs, full screen over the central navigation; without one the step
// ends at once.
void showAppleMusicRequirements(VQUAppleMusicRequirementsViewControllerType type, VQUStreamingService::Completion next) {
    auto central = VQSession::sharedInstance()->vqController();
    auto navigation = central ? central->navigationController() : nullptr;
    auto screen = std::make_shared<VQUAppleMusicRequirementsViewController>(type);
    // The answer object takes a copy because next is needed again below. If the screen is not
    // presented, none of its buttons can be tapped, so the direct call is the only one.
    screen->setDelegate(std::make_shared<RequirementsAnswer>(next));
    if (!navigation || !navigation->presentViewController(screen, true)) next(false);
}

// Options whose values are not all flags count as none.
platform::Dictionary appleMusicConnectOptions(const platform::Dictionary& options) {
    // One value that is no flag discards the whole set, valid flags included: a true skip flag
    // beside a text value gives an empty dictionary, and the connect prompt is shown after all.
    for (const auto& [key, value] : options)
        if (!value.isBool()) return {};
    return options;
}

} // namespace

// A missing key reads as false. Calling boolValue is fine for those present, since
// connectWithOptions stores nothing but flags.
bool VQUAppleMusicStreamingService::option(const char* key) const {
    auto it = connectOptions_.find(key);
    return it != connectOptions_.end() && it->second.boolValue();
}

// Starts a connection: stores the options and the handler that will end it, then shows the prompt
// or goes straight to the permission. The result arrives through finishConnection, which the later
// steps call.
void VQUAppleMusicStreamingService::connectWithOptions(const platform::Dictionary& options, Completion completion) {
    connectOptions_ = appleMusicConnectOptions(options);
    const auto callOptions = connectOptions_;
    std::weak_ptr<VQUStreamingService> weak = weak_from_this();
    // The service stores this handler itself, so capturing the service strongly would be a cycle.
    // The options are captured by value because connectOptions_ may belong to another run by the
    // time the handler is called.
    connectCompletionHandler_ = [weak, callOptions, completion](bool success) {
        auto self = std::static_pointer_cast<VQUAppleMusicStreamingService>(weak.lock());
        if (!success || !self) {
            if (completion) completion(false);
            return;
        }
        self->successSteps(callOptions, completion);
    };
    if (!option(skipAddToPlaylistScreenConnectOptionKey)) {
        showConnectPrompt();
        return;
    }
    authorizationStep();
}

// Asks for access and passes the answer on to accountStep, so a refusal also ends there. Reached
// directly when the prompt is skipped, otherwise from the connect button.
void VQUAppleMusicStreamingService::authorizationStep() {
    std::weak_ptr<VQUStreamingService> weak = weak_from_this();
    requestAuthorizationThen([weak](bool granted) {
        if (auto self = std::static_pointer_cast<VQUAppleMusicStreamingService>(weak.lock())) self->accountStep(granted);
    });
}

// The system is asked only while the user has not decided; with a decision on record the check
// runs at once.
void VQUAppleMusicStreamingService::requestAuthorizationThen(Completion next) {
    if (CloudService::authorizationStatus() != CloudService::AuthorizationStatus::NotDetermined) {
        requestCloudServiceAccess(std::move(next));
        return;
    }
    std::weak_ptr<VQUStreamingService> weak = weak_from_this();
    // The status handed over is ignored, because requestCloudServiceAccess reads the current one
    // itself. A refusal just made and an old one therefore take the same path to the requirements
    // screen.
    CloudService::requestAuthorization([weak, next](CloudService::AuthorizationStatus) {
        if (auto self = std::static_pointer_cast<VQUAppleMusicStreamingService>(weak.lock()))
            self->requestCloudServiceAccess(next);
        else if (next)
            next(false);
    });
}

// Shared by connecting and adding. A refused or restricted permission shows the requirements
// screen, a missing subscription leads to the sign-up offer, a missing cloud library shows the
// other requirements text, and next hears true only when all three are in order.
void VQUAppleMusicStreamingService::requestCloudServiceAccess(Completion next) {
    const auto status = CloudService::authorizationStatus();
    if (status == CloudService::AuthorizationStatus::Denied || status == CloudService::AuthorizationStatus::Restricted) {
        showAppleMusicRequirements(VQUAppleMusicRequirementsViewControllerType::appleMusicAccessRequired, std::move(next));
        return;
    }
    // Leaves the undecided case: an add can arrive here without the user ever having been asked.
    if (status != CloudService::AuthorizationStatus::Authorized) {
        next(false);
        return;
    }
    std::weak_ptr<VQUStreamingService> weak = weak_from_this();
    auto controller = std::make_shared<CloudService>();
    // The handler captures the controller as well, which keeps it alive until the capabilities
    // arrive; the local pointer is gone as soon as this method returns.
    controller->requestCapabilitiesWithCompletionHandler([weak, next, controller](std::uint64_t bits,
                                                                                  std::optional<platform::Error>) {
        auto self = std::static_pointer_cast<VQUAppleMusicStreamingService>(weak.lock());
        if (!self) {
            next(false);
            return;
        }
        // Each check tells what the account can do now.
        self->isPaidUser_ = (bits & CloudService::CapabilityMusicCatalogPlayback) != 0;
        // Eligibility counts only without a subscription. Playback and eligibility together give
        // false, eligibility alone gives true and opens the sheet, and neither gives false and
        // opens the store page.
        self->canShowSignupFlowInApp_ =
            !self->isPaidUser_ && (bits & CloudService::CapabilityMusicCatalogSubscriptionEligible) != 0;
        // Written before the branches, so the stored answer is fresh even when the check goes on
        // to fail.
        platform::UserDefaults::standardUserDefaults().setObject(platform::Value(self->isPaidUser_ ? "Yes" : "No"),
                                                                 kMemberDefaultsKey);
        if (!self->isPaidUser_) {
            self->showAppleMusicSignupFlow(next);
            return;
        }
        // Only a subscriber gets this far; what may still be lacking is the right to add to the
        // cloud library.
        if ((bits & CloudService::CapabilityAddToCloudMusicLibrary) == 0) {
            showAppleMusicRequirements(VQUAppleMusicRequirementsViewControllerType::iCloudMusicLibraryCapabilityRequired, next);
            return;
        }
        next(true);
    });
}

// The affiliate and campaign parameters are present even without a stored token, then with an
// empty value, while the figaro parameter is left out altogether. Each token is encoded, so a
// reserved character in one cannot break the query.
std::string VQUAppleMusicStreamingService::subscribePageURL() {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    auto token = [&defaults](const char* key) { return stringByURLEncoding(defaults.stringForKey(key).value_or("")); };
    std::string url = std::string(kSubscribePage) + "?app=music&at=" + token(kAffiliateTokenDefaultsKey);
    if (defaults.stringForKey(kFigaroTokenDefaultsKey))
        url += std::string("&") + vqFigaroToken + "=" + token(kFigaroTokenDefaultsKey);
    return url + "&ct=" + token(kCampaignTokenDefaultsKey);
}

namespace {

void logTrialPopup() {
    const platform::Dictionary extra{{"streamingService", platform::Value("applemusic")}};
    LOG_GAEvent_UiEvent::logPageName(platform::Value("appleMusicTrialPopup"), platform::Value("popup"),
                                     platform::Value("display"), platform::Value("none"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                     {}, &extra);
}

std::shared_ptr<platform::NavigationController> centralNavigation() {
    auto central = VQSession::sharedInstance()->vqController();
    return central ? central->navigationController() : nullptr;
}

} // namespace

// The offer to subscribe: the system's sheet when the account may subscribe there, else the
// store's page outside the application. Either way this check ends without access.
void VQUAppleMusicStreamingService::showAppleMusicSignupFlow(Completion next) {
    // Set by the rerun that follows a closed sheet, so a user who did not subscribe is not shown
    // the offer again in a loop.
    if (option(dontShowSignupConnectOptionKey)) return next(false);
    // Here next stays open until the sheet fails or is closed, whereas the store page below ends
    // the check at once, since nothing reports back from outside.
    if (canShowSignupFlowInApp_) return showSubscriptionSheet(std::move(next));
    platform::URLHandlers::openURL(subscribePageURL(), nullptr);
    logTrialPopup();
    next(false);
}

// Loads the system's subscription sheet and shows it once loaded. A failed load, a load error or a
// failed presentation each end the check with false; otherwise the answer waits for the sheet's
// dismissal.
void VQUAppleMusicStreamingService::showSubscriptionSheet(Completion next) {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    platform::Dictionary options{
        {platform::CloudServiceSetupOptionsActionKey, platform::Value(platform::CloudServiceSetupActionSubscribe)},
        {platform::StoreProductParameterAffiliateToken,
         platform::Value(defaults.stringForKey(kAffiliateTokenDefaultsKey).value_or(""))}};
    if (auto figaro = defaults.stringForKey(kFigaroTokenDefaultsKey)) options[vqFigaroToken] = platform::Value(*figaro);
    options[platform::StoreProductParameterCampaignToken] =
        platform::Value(defaults.stringForKey(kCampaignTokenDefaultsKey).value_or(""));
    auto sheet = std::make_shared<platform::CloudServiceSetupViewController>();
    sheet->setDelegate(std::dynamic_pointer_cast<platform::CloudServiceSetupViewControllerDelegate>(shared_from_this()));
    std::weak_ptr<VQUStreamingService> weak = weak_from_this();
    // Capturing the sheet keeps it alive while it loads, since nothing else here holds it until it
    // is presented.
    sheet->loadWithOptions(options, [weak, sheet, next](bool loaded, std::optional<platform::Error> error) {
        auto self = std::static_pointer_cast<VQUAppleMusicStreamingService>(weak.lock());
        if (!self || !loaded || error) return next(false);
        // Stored before the presentation, so the handler is in place whenever the dismissal is
        // reported.
        self->signupFlowCompletionHandler_ = [weak, next] {
            if (auto again = std::static_pointer_cast<VQUAppleMusicStreamingService>(weak.lock()))
                again->connectAgainAfterSubscriptionSheet(next);
            else
                next(false);
        };
        logTrialPopup();
        auto navigation = centralNavigation();
        // A sheet nothing shows is never answered: the offer ends as one not taken.
        if (!navigation || !navigation->presentViewController(sheet, true)) {
            // Cleared before next is called, so a dismissal reported later cannot end the same
            // check a second time.
            self->signupFlowCompletionHandler_ = nullptr;
            next(false);
        }
    });
}

void VQUAppleMusicStreamingService::cloudServiceSetupViewControllerDidDismiss(platform::CloudServiceSetupViewController&) {
    // Taken out before the call, so one sheet is answered once; without a waiting handler the
    // dismissal does nothing.
    if (auto handler = std::exchange(signupFlowCompletionHandler_, nullptr)) handler();
}

// The pending end of the connection (none in an add) waits for a run that offers nothing more:
// a user who subscribed goes on to the account step, one who did not fails.
void VQUAppleMusicStreamingService::connectAgainAfterSubscriptionSheet(Completion next) {
    // Taken out first so that the replacement can carry it along. The caller's handler is thus not
    // told of the failure below, but of the outcome of the second run.
    auto pending = std::exchange(connectCompletionHandler_, nullptr);
    std::weak_ptr<VQUStreamingService> weak = weak_from_this();
    connectCompletionHandler_ = [weak, pending](bool) {
        auto self = std::static_pointer_cast<VQUAppleMusicStreamingService>(weak.lock());
        if (!self) {
            if (pending) pending(false);
            return;
        }
        // Skipping the connect prompt takes the second run directly to the permission and a new
        // capability check, which sees a subscription bought in the sheet.
        self->connectWithOptions({{dontShowSignupConnectOptionKey, platform::Value(true)},
                                  {skipAddToPlaylistScreenConnectOptionKey, platform::Value(true)}},
                                 pending);
    };
    // In a connection this false passes through accountStep to finishConnection, which runs the
    // handler just stored and so starts the second run. In an add it reaches the add's own
    // callback, which ends as not granted.
    next(false);
}

// Access is checked before the account, so nobody is asked to sign in for a service that cannot be
// used. Without an account the chain pauses at the link prompt and resumes at postConnectStep
// after signing in.
void VQUAppleMusicStreamingService::accountStep(bool granted) {
    if (!granted) return finishConnection(false);
    if (!VQVarnelloAccountController().isLoggedIn()) return showLinkAccountPrompt();
    postConnectStep();
}

void VQUAppleMusicStreamingService::postConnectStep() {
    // The service becomes the active one before the closing prompt appears. That is why closing
    // the prompt, in whatever way, reports a connection and not a cancellation.
    VQUStreamingServiceManager::sharedInstance()->setActiveServiceTypeDisconnectingCurrentWithActiveServiceType(
        VQUStreamingServiceType::appleMusic, nullptr);
    if (option(skipPostConnectPopupConnectOptionKey)) return finishConnection(true);
    showPostConnectPrompt();
}

// --- the prompts

namespace {

constexpr const char* kConnectPromptPage = "connectPopup";
constexpr const char* kConnectedPromptPage = "connectedPopup";
constexpr const char* kAccountNeededPage = "VQAccountNeeded";

std::string promptText(const std::string& key) { return platform::Bundle::mainBundle()->localizedString(key, ""); }

platform::Dictionary promptExtra(const char* subscriptionType) {
    return {{"streamingService", platform::Value("applemusic")}, {"subscriptionType", platform::Value(subscriptionType)}};
}

void logPromptEvent(const std::string& page, const char* element, const char* impression, const platform::Dictionary* extra) {
    LOG_GAEvent_UiEvent::logPageName(platform::Value(page), platform::Value(element), platform::Value(impression),
                                     platform::Value("none"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, extra);
}

struct PromptButton {
    int tag;
    const char* titleKey;
    platform::ColorPtr colour;
};

// A prompt's button area: its buttons one above the other, each of the prompt's height and title
// size (a tablet's larger), rounded when asked.
platform::ViewPtr promptButtonArea(const std::vector<PromptButton>& buttons, double padHeight, double phoneHeight,
                                   double cornerRadius, const std::function<void(int)>& tapped, const void* owner) {
    // Device type 1 selects the larger height and the 28-point title; every other type gets the
    // phone's height and 17 points.
    const bool pad = deviceType_vqf() == 1;
    const double height = pad ? padHeight : phoneHeight;
    constexpr double kWidth = 280, kGap = 8;
    // The last button has no gap below it, hence the subtraction: two buttons of 37 make 2 * 45 -
    // 8 = 82. An empty list would give a negative height, so a prompt needs at least one button.
    auto area = std::make_shared<platform::View>(
        platform::Rect(0, 0, kWidth, static_cast<double>(buttons.size()) * (height + kGap) - kGap));
    double y = 0;
    for (const auto& spec : buttons) {
        auto button = std::make_shared<platform::Button>(platform::Rect(0, y, kWidth, height), platform::ButtonType::System);
        button->setTag(spec.tag);
        button->setTitle(promptText(spec.titleKey), platform::ControlStateNormal);
        button->titleLabel()->setFont(platform::Font::systemFontOfSize(pad ? 28 : 17));
        button->setBackgroundColor(spec.colour);
        button->setTitleColor(platform::Color::whiteColor(), platform::ControlStateNormal);
        if (cornerRadius > 0) button->setCornerRadius(cornerRadius);
        button->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
        // The callback and the tag are copied into each handler, because the buttons outlive both
        // the parameter and the loop variable.
        button->addTarget(
            owner, [tapped, tag = spec.tag](platform::Control&) { tapped(tag); }, platform::ControlEventTouchUpInside);
        area->addSubview(button);
        y += height + kGap;
    }
    return area;
}

platform::ColorPtr serviceColour() { return appearanceColorCache()->colorWithRGBAHex("fa2d55"); }
platform::ColorPtr accountColour() { return appearanceColorCache()->colorWithRGBAHex("fb9a34"); }

} // namespace

// What tells one prompt from another.
struct VQUAppleMusicStreamingService::PromptLook {
    const char* page;
    std::vector<PromptButton> buttons;
    double padHeight, phoneHeight, cornerRadius;
    const char* logo;
    const char* titleKey;
    const char* subtitleKey;
    const char* displaySubscription;
    // Being set is what counts, not the text: a set value sends the parameters with the close
    // event even when the text is empty.
    std::optional<const char*> closeSubscription; // the close event's; none: no extra parameters
    bool closedConnects;                          // closing it ends the connection with true
};

// Common ground of the three prompts. Builds the buttons and the configuration from the look,
// keeps the controller in the given slot and presents it. The slot is a pointer to a member, so
// the close handler can find the prompt again later.
void VQUAppleMusicStreamingService::showPrompt(
    const PromptLook& look, Prompt VQUAppleMusicStreamingService::*slot,
    std::function<void(VQUAppleMusicStreamingService&, int)> tapped,
    const std::function<void(VQUStreamingServiceConnectViewControllerConfiguration&)>& dress) {
    std::weak_ptr<VQUStreamingService> weak = weak_from_this();
    const auto self = [weak] { return std::static_pointer_cast<VQUAppleMusicStreamingService>(weak.lock()); };
    auto area = promptButtonArea(
        look.buttons, look.padHeight, look.phoneHeight, look.cornerRadius,
        [self, tapped](int tag) {
            if (auto service = self()) tapped(*service, tag);
        },
        this);
    // The look is a local of the calling method and is gone when the user closes the prompt, so
    // the handler copies what it needs. It ends the connection only after the dismissal, with the
    // look's closedConnects as the result.
    VQUStreamingServiceConnectViewControllerConfiguration configuration(
        platform::Image::imageNamed(look.logo), area,
        [self, slot, page = std::string(look.page), close = look.closeSubscription, connects = look.closedConnects] {
            auto service = self();
            if (!service) return;
            const auto extra = close ? promptExtra(*close) : platform::Dictionary();
            logPromptEvent(page, "dismiss", "tap", close ? &extra : nullptr);
            service->dismissPrompt((*service).*slot, [self, connects] {
                if (auto again = self()) again->finishConnection(connects);
            });
        });
    configuration.title = promptText(look.titleKey);
    configuration.subtitle = promptText(look.subtitleKey);
    // The last chance to change the configuration, which is moved into the controller below; a
    // prompt with nothing to add passes no function.
    if (dress) dress(configuration);
    auto& prompt = this->*slot;
    // Stored before presenting, since the tap handlers and alert callbacks recognise the prompt by
    // this slot.
    prompt = std::make_shared<VQUStreamingServiceConnectViewController>(std::move(configuration));
    prompt->setLogGAEventPageIdentity(look.page);
    presentPrompt(prompt, promptExtra(look.displaySubscription));
}

// First step of a connection that does not skip it. The button leads on to the permission; the
// close button ends the connection with false.
void VQUAppleMusicStreamingService::showConnectPrompt() {
    const PromptLook look{kConnectPromptPage,
                          {{kFirstButtonTag, "settingsAccountConnectButtonTitleStringKey", serviceColour()}},
                          80,
                          50,
                          0,
                          "ic_popup_banner_connect_apple_music",
                          "accountCarouselSlide2AppleMusicTitleKey",
                          "appleMusicConnectPopupSubtitle",
                          "",
                          "",
                          false};
    showPrompt(look, &VQUAppleMusicStreamingService::preconnectViewController_,
               [](VQUAppleMusicStreamingService& service, int) { service.connectButtonTapped(); });
}

void VQUAppleMusicStreamingService::showPostConnectPrompt() {
    // Connected however the prompt is closed.
    const PromptLook look{kConnectedPromptPage,
                          {{kFirstButtonTag, "spotifyAfterConnectionDismissButtonText", serviceColour()}},
                          60,
                          50,
                          0,
                          "ic_popup_banner_connect_apple_music",
                          "userConnected",
                          "appleMusicPostConnectPopupSubtitle",
                          "paid",
                          "",
                          true};
    showPrompt(look, &VQUAppleMusicStreamingService::successfulConnectionViewController_,
               [](VQUAppleMusicStreamingService& service, int) { service.postConnectGotItButtonTapped(); });
}

// Offers to create an account or to sign in. The tag tells the two apart: the first button means
// create, the second sign in. The logo is drawn as a template, so its colours come from the
// configuration.
void VQUAppleMusicStreamingService::showLinkAccountPrompt() {
    const PromptLook look{kAccountNeededPage,
                          {{kFirstButtonTag, "accountCreateAccountTitleStringKey", accountColour()},
                           {kSecondButtonTag, "generalSignInButtonTitleStringKey",
                            VQUIAppearanceFactory::cardSystemColorCardInnerCollectionCellBackgroundColor()}},
                          60,
                          37,
                          5,
                          "ios7_tk-account-varnello",
                          "audioStreamingLinkToVarnelloAccountMessageTitle",
                          "audioStreamingLinkToVarnelloAccountMessageSubtitle",
                          "",
                          std::nullopt,
                          false};
    showPrompt(
        look, &VQUAppleMusicStreamingService::linkToVarnelloVC_,
        [](VQUAppleMusicStreamingService& service, int tag) {
            service.linkToVarnelloAccountButtonTapped(tag == kFirstButtonTag);
        },
        [](VQUStreamingServiceConnectViewControllerConfiguration& configuration) {
            configuration.logoIsTemplate = true;
            configuration.logoBackgroundColor = accountColour();
            configuration.logoTintColor = platform::Color::colorWithRed(21 / 255.0, 21 / 255.0, 21 / 255.0, 1);
        });
}

// Shows a prompt in the application-wide window with this service as the alert delegate. A tap
// outside is allowed and comes back through alertViewControllerDidDismissByCancellationPolicy,
// without passing the close handler.
void VQUAppleMusicStreamingService::presentPrompt(const Prompt& prompt, const platform::Dictionary& displayExtra) {
    auto window = VQUWindowViewController::appWideWindowViewController();
    if (!window) return finishConnection(false); // nothing can show it: the user cannot answer
    setLogGAEventPageIdentity(*prompt, prompt->logGAEventPageIdentity());
    auto delegate = std::dynamic_pointer_cast<VQUWindowViewControllerAlertDelegate>(shared_from_this());
    window->presentAlertViewController(
        prompt, VQUIAppearanceFactory::spotifyAlertSize(), delegate, true,
        [page = prompt->logGAEventPageIdentity(), displayExtra] { logPromptEvent(page, "popup", "display", &displayExtra); },
        VQUWindowViewController::CancellationPolicyTapOutside);
}

void VQUAppleMusicStreamingService::dismissPrompt(const Prompt& prompt, std::function<void()> next) {
    auto window = VQUWindowViewController::appWideWindowViewController();
    // With nothing to dismiss, next still runs, at once; otherwise the chain would stop here
    // without ever being finished.
    if (!window || !prompt) return next();
    window->dismissAlertViewController(prompt, true, std::move(next));
}

void VQUAppleMusicStreamingService::connectButtonTapped() {
    // An empty slot means the prompt was never shown or is already gone, so a late tap cannot
    // start the permission step again.
    if (!preconnectViewController_) return;
    const auto extra = promptExtra("");
    logPromptEvent(kConnectPromptPage, "select", "tap", &extra);
    std::weak_ptr<VQUStreamingService> weak = weak_from_this();
    // The permission step waits for the dismissal, so a system question or the requirements screen
    // does not meet a prompt that is still closing.
    dismissPrompt(preconnectViewController_, [weak] {
        if (auto self = std::static_pointer_cast<VQUAppleMusicStreamingService>(weak.lock())) self->authorizationStep();
    });
}

void VQUAppleMusicStreamingService::postConnectGotItButtonTapped() {
    // The same guard as for the connect button; here the way on is the successful end, since the
    // service is already active.
    if (!successfulConnectionViewController_) return;
    const auto extra = promptExtra("paid");
    logPromptEvent(kConnectedPromptPage, "select", "tap", &extra);
    std::weak_ptr<VQUStreamingService> weak = weak_from_this();
    dismissPrompt(successfulConnectionViewController_, [weak] {
        if (auto self = std::static_pointer_cast<VQUAppleMusicStreamingService>(weak.lock())) self->finishConnection(true);
    });
}

void VQUAppleMusicStreamingService::linkToVarnelloAccountButtonTapped(bool createAccount) {
    if (!linkToVarnelloVC_) return;
    std::weak_ptr<VQUStreamingService> weak = weak_from_this();
    // The account flow starts once the prompt is gone. Signing in rejoins the chain at
    // postConnectStep, where a user with an account would have gone directly; anything else ends
    // the connection with false.
    dismissPrompt(linkToVarnelloVC_, [weak, createAccount] {
        VQUAccountCreationSignInManager::sharedInstance()->doCreateSignInFlowWithoutIntroScreenWithCreateAccount(
            createAccount, [weak](bool signedIn) {
                auto self = std::static_pointer_cast<VQUAppleMusicStreamingService>(weak.lock());
                if (!self) return;
                if (signedIn)
                    self->postConnectStep();
                else
                    self->finishConnection(false);
            });
    });
}

// Compares the alert with the slot, so the slot must still be filled at this point;
// didDismissAlertViewController is what empties it. The null check keeps a null alert from
// matching an empty slot.
void VQUAppleMusicStreamingService::alertViewControllerDidDismissByCancellationPolicy(const platform::ViewControllerPtr& alert,
                                                                                      int) {
    // Tapped outside: connected only from the prompt that says so.
    finishConnection(successfulConnectionViewController_ && alert == successfulConnectionViewController_);
}

void VQUAppleMusicStreamingService::didDismissAlertViewController(const platform::ViewControllerPtr& alert) {
    VQDLogHelper::sharedVQDLogHelper()->enterFrontPage();
    // The matching slot is emptied, which releases the prompt and turns off its tap handler's
    // guard. An alert that is none of the three leaves all slots alone.
    for (auto* prompt : {&successfulConnectionViewController_, &preconnectViewController_, &linkToVarnelloVC_}) {
        if (*prompt && *prompt == alert) {
            prompt->reset();
            return;
        }
    }
}

void VQUAppleMusicStreamingService::finishConnection(bool success) {
    // The member is emptied before the call because the handler may store a new one: the second
    // run after the subscription sheet does just that, and clearing afterwards would lose it. A
    // further call with nothing pending has no effect.
    if (auto handler = std::exchange(connectCompletionHandler_, nullptr)) handler(success);
}

// Records the connection, tells the server, stores the default player and only then announces the
// change and calls the completion. The options come by value, as they were when this connection
// began.
void VQUAppleMusicStreamingService::successSteps(platform::Dictionary options, Completion completion) {
    VQInAppAnalytics::setValueForProfileAttribute(platform::Value("Yes"), "Apple Music Connected");
    platform::UserDefaults::standardUserDefaults().setObject(platform::Value("Apple Music"), "localytics_custom_dimension_3");
    auto autoAdd = options.find(autoAddToPlaylistAfterSuccessfulConnectionOptionKey);
    // Adding automatically is the default: a missing key gives true, and only an explicit false
    // turns it off.
    VQUStreamingServiceManager::sharedInstance()->setAutoAddToPlaylist(autoAdd == options.end() || autoAdd->second.boolValue());
    auto operation = VQDGrabberOperation::initWithURL(
        VQDPlayerCoordinator::apiMethodURLString("setStreamingService&interface=" + urlFullEncode(typeString())));
    // The reply is not read: whatever it says, the connection stands.
    auto kept = std::make_shared<std::shared_ptr<VQDGrabberOperation>>(operation);
    // The block holds the operation through kept while the operation holds the block, a deliberate
    // cycle that keeps the request alive until it ends. The reset inside breaks it; without that
    // line the operation would never be freed.
    operation->setCompletionBlock([kept, completion] {
        kept->reset();
        // The connection is done once the player of choice is stored: a command that ends at the
        // completion would otherwise leave before the server's confirmation stored it.
        VQDPlayerCoordinator::sharedInstance()->setDefaultPlayer(VQDPlayerServiceTypeAppleMusic, true, [completion](bool) {
            // Observers hear of the change before the completion runs, so a button that adds its
            // song on completion has already refreshed its state.
            platform::NotificationCenter::defaultCenter().post(VQUStreamingServiceManager::activeServiceChanged, nullptr);
            if (completion) completion(true);
        });
    });
    VQDGrabberOperation::operationQueue()->addOperation(operation);
}

// --- adding to the application's playlist

std::optional<std::string> VQUAppleMusicStreamingService::catalogueIdentifier(const VQDPlayerItem& item) const {
    // A text item is taken as the identifier itself, without a look at a track.
    if (const auto* text = std::get_if<std::string>(&item)) return *text;
    auto track = VQDPlayerItemTrack(item);
    if (!track) return std::nullopt;
    auto id = track->attributeValueForPlaylistServiceType(static_cast<std::int64_t>(serviceType()), "id");
    // An empty attribute counts as no identifier, so it fails the add instead of being sent to the
    // library.
    if (id.empty()) return std::nullopt;
    return id;
}

void VQUAppleMusicStreamingService::addToPlaylistWithId(const VQDPlayerItem& item, const platform::Dictionary&,
                                                        Completion completion) {
    // Worked out before the check, because the item is a reference and may be gone when the answer
    // arrives.
    const auto productID = catalogueIdentifier(item);
    std::weak_ptr<VQUStreamingService> weak = weak_from_this();
    // The system is never asked here: an undecided permission fails the add.
    requestCloudServiceAccess([weak, productID, completion](bool granted) {
        auto self = std::static_pointer_cast<VQUAppleMusicStreamingService>(weak.lock());
        if (!granted || !self) {
            if (completion) completion(false);
            return;
        }
        // Progress appears only after access is granted, so a refused add has none to close. A
        // missing identifier is tested after it, and finishAdd then closes the progress as failed.
        self->showAddToPlaylistTaskProgress(kAddToPlaylistTaskProgressType);
        if (!productID) return self->finishAdd(false, completion);
        self->addToApplicationPlaylist(*productID, completion);
    });
}

namespace {

// The playlist's texts, read once per process.
const std::string& applicationPlaylistName() {
    // A change of language while the application runs is not picked up, so the name searched for
    // stays the same until the next start.
    static const std::string name = VQULocalizedString::appleMusicPlaylistName();
    return name;
}

const std::string& applicationPlaylistDescription() {
    static const std::string description = VQULocalizedString::appleMusicPlaylistDescriptionText();
    return description;
}

} // namespace

// The first playlist whose name is the application's, ignoring case; else the one that carries
// the application's UUID, made when there is none.
void VQUAppleMusicStreamingService::addToApplicationPlaylist(const std::string& productID, Completion completion) {
    auto library = platform::MediaLibrary::defaultMediaLibrary();
    std::weak_ptr<VQUStreamingService> weak = weak_from_this();
    // Both ways of adding end here. The result is reduced to a flag, no error meaning added, and
    // handed to the main queue, where finishAdd can touch the progress display whatever thread the
    // library answers on.
    auto added = [weak, completion](std::optional<platform::Error> error) {
        platform::DispatchQueue::main()->async([weak, completion, added = !error] {
            if (auto self = std::static_pointer_cast<VQUAppleMusicStreamingService>(weak.lock()))
                self->finishAdd(added, completion);
            else if (completion)
                completion(false);
        });
    };
    // Both names are folded by the same function, so they are compared on equal terms; the wanted
    // one is folded once, outside the loop.
    const auto wanted = platform::MediaLibrary::foldedText(applicationPlaylistName());
    for (const auto& playlist : library->playlists()) {
        // A playlist without a name is passed over before folding. The first match ends the
        // search, so of two playlists with equal names the earlier one gets the song.
        if (playlist->name.empty() || platform::MediaLibrary::foldedText(playlist->name) != wanted) continue;
        library->addItemWithProductID(playlist->persistentID, productID, added);
        return;
    }
    library->getPlaylistWithUUID(
        kPlaylistUUID, {applicationPlaylistName(), kPlaylistAuthor, applicationPlaylistDescription()},
        [library, productID, added](std::shared_ptr<const platform::MediaPlaylist> playlist, std::optional<platform::Error>) {
            // Without a playlist an error is made up, whatever the library reported, so this
            // failure takes the same route through added and the progress is closed.
            if (playlist) return library->addItemWithProductID(playlist->persistentID, productID, added);
            added(platform::Error(platform::MediaLibrary::kErrorDomain, 0, "No playlist"));
        });
}

// The one end of an add whose progress was shown: the progress is closed first, then the caller is
// told, if it asked to be.
void VQUAppleMusicStreamingService::finishAdd(bool added, Completion completion) {
    finishAddToPlaylistTaskProgress(kAddToPlaylistTaskProgressType, added);
    if (completion) completion(added);
}

std::string VQUAppleMusicStreamingService::trackNotAvailableMessage() const {
    return VQULocalizedString::appleMusicTrackNotAvailable();
}
