#include "Classes/streaming/VQUAppleMusicStreamingService.h"

#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/net/VQDGrabberOperation.h"
#include "Classes/streaming/VQUAppleMusicRequirementsViewController.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/CloudServiceController.h"
#include "platform/system/URLHandlers.h"
#include "platform/ui/NavigationController.h"

namespace {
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

void VQUAppleMusicStreamingService::resetForTesting() { appleMusicStreamingServiceSlot().reset(); }

bool VQUAppleMusicStreamingService::isAvailable() const {
    return platform::UserDefaults::standardUserDefaults().boolForKey(userDefaultAppleMusicEnabledKey);
}

std::string VQUAppleMusicStreamingService::typeString() const {
    return VQDPlayerCoordinator::playerTypeStringFromPlayerType(VQDPlayerServiceTypeAppleMusic).value_or("");
}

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
    screen->setDelegate(std::make_shared<RequirementsAnswer>(next));
    if (!navigation || !navigation->presentViewController(screen, true)) next(false);
}

// Options whose values are not all flags count as none.
platform::Dictionary appleMusicConnectOptions(const platform::Dictionary& options) {
    for (const auto& [key, value] : options)
        if (!value.isBool()) return {};
    return options;
}

} // namespace

bool VQUAppleMusicStreamingService::option(const char* key) const {
    auto it = connectOptions_.find(key);
    return it != connectOptions_.end() && it->second.boolValue();
}

void VQUAppleMusicStreamingService::connectWithOptions(const platform::Dictionary& options, Completion completion) {
    connectOptions_ = appleMusicConnectOptions(options);
    const auto callOptions = connectOptions_;
    std::weak_ptr<VQUStreamingService> weak = weak_from_this();
    connectCompletionHandler_ = [weak, callOptions, completion](bool success) {
        auto self = std::static_pointer_cast<VQUAppleMusicStreamingService>(weak.lock());
        if (!success || !self) {
            if (completion) completion(false);
            return;
        }
        self->successSteps(callOptions, completion);
    };
    // The connect prompt is not here: without its skip option the connection cannot be asked for.
    if (!option(skipAddToPlaylistScreenConnectOptionKey)) {
        finishConnection(false);
        return;
    }
    requestAuthorizationThen([weak](bool granted) {
        if (auto self = std::static_pointer_cast<VQUAppleMusicStreamingService>(weak.lock())) self->accountStep(granted);
    });
}

void VQUAppleMusicStreamingService::requestAuthorizationThen(Completion next) {
    if (CloudService::authorizationStatus() != CloudService::AuthorizationStatus::NotDetermined) {
        requestCloudServiceAccess(std::move(next));
        return;
    }
    std::weak_ptr<VQUStreamingService> weak = weak_from_this();
    CloudService::requestAuthorization([weak, next](CloudService::AuthorizationStatus) {
        if (auto self = std::static_pointer_cast<VQUAppleMusicStreamingService>(weak.lock()))
            self->requestCloudServiceAccess(next);
        else if (next)
            next(false);
    });
}

void VQUAppleMusicStreamingService::requestCloudServiceAccess(Completion next) {
    const auto status = CloudService::authorizationStatus();
    if (status == CloudService::AuthorizationStatus::Denied || status == CloudService::AuthorizationStatus::Restricted) {
        showAppleMusicRequirements(VQUAppleMusicRequirementsViewControllerType::appleMusicAccessRequired, std::move(next));
        return;
    }
    if (status != CloudService::AuthorizationStatus::Authorized) {
        next(false);
        return;
    }
    std::weak_ptr<VQUStreamingService> weak = weak_from_this();
    auto controller = std::make_shared<CloudService>();
    controller->requestCapabilitiesWithCompletionHandler([weak, next, controller](std::uint64_t bits,
                                                                                  std::optional<platform::Error>) {
        auto self = std::static_pointer_cast<VQUAppleMusicStreamingService>(weak.lock());
        if (!self) {
            next(false);
            return;
        }
        // Each check tells what the account can do now.
        self->isPaidUser_ = (bits & CloudService::CapabilityMusicCatalogPlayback) != 0;
        self->canShowSignupFlowInApp_ =
            !self->isPaidUser_ && (bits & CloudService::CapabilityMusicCatalogSubscriptionEligible) != 0;
        platform::UserDefaults::standardUserDefaults().setObject(platform::Value(self->isPaidUser_ ? "Yes" : "No"),
                                                                 kMemberDefaultsKey);
        if (!self->isPaidUser_) {
            self->showAppleMusicSignupFlow(next);
            return;
        }
        if ((bits & CloudService::CapabilityAddToCloudMusicLibrary) == 0) {
            showAppleMusicRequirements(VQUAppleMusicRequirementsViewControllerType::iCloudMusicLibraryCapabilityRequired, next);
            return;
        }
        next(true);
    });
}

std::string VQUAppleMusicStreamingService::subscribePageURL() {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    auto token = [&defaults](const char* key) { return stringByURLEncoding(defaults.stringForKey(key).value_or("")); };
    std::string url = std::string(kSubscribePage) + "?app=music&at=" + token(kAffiliateTokenDefaultsKey);
    if (defaults.stringForKey(kFigaroTokenDefaultsKey))
        url += std::string("&") + vqFigaroToken + "=" + token(kFigaroTokenDefaultsKey);
    return url + "&ct=" + token(kCampaignTokenDefaultsKey);
}

// The offer to subscribe. The in-app sheet is not here: only the store's page is opened.
void VQUAppleMusicStreamingService::showAppleMusicSignupFlow(Completion next) {
    if (option(dontShowSignupConnectOptionKey) || canShowSignupFlowInApp_) {
        next(false);
        return;
    }
    platform::URLHandlers::openURL(subscribePageURL(), nullptr);
    const platform::Dictionary extra{{"streamingService", platform::Value("applemusic")}};
    LOG_GAEvent_UiEvent::logPageName(platform::Value("appleMusicTrialPopup"), platform::Value("popup"),
                                     platform::Value("display"), platform::Value("none"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                     {}, &extra);
    next(false);
}

// The link-account prompt is not here: without the own account the flow ends.
void VQUAppleMusicStreamingService::accountStep(bool granted) {
    if (!granted || !VQVarnelloAccountController().isLoggedIn()) {
        finishConnection(false);
        return;
    }
    postConnectStep();
}

void VQUAppleMusicStreamingService::postConnectStep() {
    VQUStreamingServiceManager::sharedInstance()->setActiveServiceTypeDisconnectingCurrentWithActiveServiceType(
        VQUStreamingServiceType::appleMusic, nullptr);
    // The post-connect prompt succeeds however it is closed.
    finishConnection(true);
}

void VQUAppleMusicStreamingService::finishConnection(bool success) {
    if (auto handler = std::exchange(connectCompletionHandler_, nullptr)) handler(success);
}

void VQUAppleMusicStreamingService::successSteps(platform::Dictionary options, Completion completion) {
    VQInAppAnalytics::setValueForProfileAttribute(platform::Value("Yes"), "Apple Music Connected");
    platform::UserDefaults::standardUserDefaults().setObject(platform::Value("Apple Music"), "localytics_custom_dimension_3");
    auto autoAdd = options.find(autoAddToPlaylistAfterSuccessfulConnectionOptionKey);
    VQUStreamingServiceManager::sharedInstance()->setAutoAddToPlaylist(autoAdd == options.end() || autoAdd->second.boolValue());
    auto operation = VQDGrabberOperation::initWithURL(
        VQDPlayerCoordinator::apiMethodURLString("setStreamingService&interface=" + urlFullEncode(typeString())));
    // The reply is not read: whatever it says, the connection stands.
    auto kept = std::make_shared<std::shared_ptr<VQDGrabberOperation>>(operation);
    operation->setCompletionBlock([kept, completion] {
        kept->reset();
        // The connection is done once the player of choice is stored: a command that ends at the
        // completion would otherwise leave before the server's confirmation stored it.
        VQDPlayerCoordinator::sharedInstance()->setDefaultPlayer(VQDPlayerServiceTypeAppleMusic, true, [completion](bool) {
            platform::NotificationCenter::defaultCenter().post(VQUStreamingServiceManager::activeServiceChanged, nullptr);
            if (completion) completion(true);
        });
    });
    VQDGrabberOperation::operationQueue()->addOperation(operation);
}

std::string VQUAppleMusicStreamingService::trackNotAvailableMessage() const {
    return VQULocalizedString::appleMusicTrackNotAvailable();
}
