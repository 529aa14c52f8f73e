#include "Classes/streaming/VQUStreamingServiceManager.h"

#include "Classes/account/VQAccountsManager.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDDataElement.h"
#include "Classes/net/VQDGenericServerResponseGrabberOperation.h"
#include "Classes/streaming/VQUAppleMusicStreamingService.h"
#include "Classes/streaming/VQUSpotifyStreamingService.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerService.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

[[maybe_unused]] const bool registeredVQUStreamingServiceManager =
    platform::ResetRegistry::add(&VQUStreamingServiceManager::resetForTesting);

platform::UserDefaults& streamingDefaults() { return platform::UserDefaults::standardUserDefaults(); }

std::shared_ptr<VQUStreamingServiceManager>& streamingManagerSlot() {
    static std::shared_ptr<VQUStreamingServiceManager> slot;
    return slot;
}

VQUStreamingServiceManager::PlaylistServiceChooser& playlistServiceChooserSlot() {
    static VQUStreamingServiceManager::PlaylistServiceChooser chooser;
    return chooser;
}

std::string streamingLowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::shared_ptr<VQUStreamingServiceManager> VQUStreamingServiceManager::sharedInstance() {
    auto& slot = streamingManagerSlot();
    if (!slot) slot = std::make_shared<VQUStreamingServiceManager>();
    return slot;
}

void VQUStreamingServiceManager::resetForTesting() {
    streamingManagerSlot().reset();
    playlistServiceChooserSlot() = nullptr;
    VQUSpotifyStreamingService::resetForTesting();
    VQUAppleMusicStreamingService::resetForTesting();
}

VQUStreamingServiceManager::VQUStreamingServiceManager() {
    auto legacy = streamingDefaults().objectForKey(kLegacyAutoAddDefaultsKey);
    if (legacy.isNull()) return;
    streamingDefaults().setBool(streamingDefaults().boolForKey(kLegacyAutoAddDefaultsKey), kAutoAddDefaultsKey);
    streamingDefaults().removeObjectForKey(kLegacyAutoAddDefaultsKey);
    (void)streamingDefaults().synchronize(); // the values stay in memory; the next synchronize writes them
}

VQUStreamingServiceType VQUStreamingServiceManager::activeServiceType() const {
    const auto stored = streamingDefaults().integerForKey(kActiveServiceDefaultsKey);
    if (stored < 0 || stored > 2) return VQUStreamingServiceType::none;
    return static_cast<VQUStreamingServiceType>(stored);
}

void VQUStreamingServiceManager::setActiveServiceType(VQUStreamingServiceType type) {
    sequence_.checkCalledOnValidSequence();
    if (activeServiceType() == type && !streamingDefaults().objectForKey(kActiveServiceDefaultsKey).isNull()) return;
    streamingDefaults().setInteger(static_cast<std::int64_t>(type), kActiveServiceDefaultsKey);
}

std::shared_ptr<VQUStreamingService> VQUStreamingServiceManager::activeService() const {
    const auto type = activeServiceType();
    return type == VQUStreamingServiceType::none ? nullptr : streamingServiceWithServiceType(type);
}

std::shared_ptr<VQUStreamingService>
VQUStreamingServiceManager::streamingServiceWithServiceType(VQUStreamingServiceType type) const {
    switch (type) {
    case VQUStreamingServiceType::spotify: return VQUSpotifyStreamingService::sharedInstance();
    case VQUStreamingServiceType::appleMusic: return VQUAppleMusicStreamingService::sharedInstance();
    case VQUStreamingServiceType::none: break;
    }
    return std::make_shared<VQUStreamingService>();
}

std::shared_ptr<VQUStreamingService>
VQUStreamingServiceManager::streamingServiceWithTypeString(const std::string& typeString) const {
    for (auto type : {VQUStreamingServiceType::spotify, VQUStreamingServiceType::appleMusic}) {
        auto service = streamingServiceWithServiceType(type);
        if (service->typeString() == typeString) return service;
    }
    return nullptr;
}

std::vector<std::shared_ptr<VQUStreamingService>> VQUStreamingServiceManager::availableServices() const {
    std::vector<std::shared_ptr<VQUStreamingService>> out;
    for (auto type : {VQUStreamingServiceType::spotify, VQUStreamingServiceType::appleMusic})
        if (auto service = streamingServiceWithServiceType(type); service->isAvailable()) out.push_back(service);
    return out;
}

bool VQUStreamingServiceManager::serviceMatchesPlayerType(const VQUStreamingService& service, std::int64_t playerType) {
    const std::string name = streamingLowercased(service.typeString());
    if (name.empty()) return false;
    auto player = VQDPlayerCoordinator::sharedInstance()->playerServiceOfType(playerType);
    return player && streamingLowercased(player->playerTypeString()) == name;
}

void VQUStreamingServiceManager::setActiveServiceTypeDisconnectingCurrentWithActiveServiceType(VQUStreamingServiceType type,
                                                                                               Completion completion) {
    sequence_.checkCalledOnValidSequence();
    const auto current = activeServiceType();
    if (current == type) {
        if (completion) completion(true);
        return;
    }
    if (current == VQUStreamingServiceType::none) {
        setActiveServiceType(type);
        if (completion) completion(true);
        return;
    }
    auto service = activeService();
    std::weak_ptr<VQUStreamingServiceManager> weak = weak_from_this();
    disconnectOnServer(service, [this, weak, service, type, completion](bool told) {
        auto self = weak.lock();
        if (!self) return;
        // The old service is signed out and let go whether or not the server heard it: the new
        // one must not find it still signed in.
        service->disconnectWithCompletionHandler([this, self, service, type, told, completion](bool local) {
            auto end = [self, type, told, completion](bool result) {
                self->setActiveServiceType(type);
                if (completion) completion(told && result);
            };
            if (!local) {
                end(false);
                return;
            }
            finishDisconnecting(service, true, end);
        });
    });
}

void VQUStreamingServiceManager::disconnectActiveServiceWithReportToServer(bool report, Completion completion) {
    sequence_.checkCalledOnValidSequence();
    auto service = activeService();
    if (!service) {
        if (completion) completion(true);
        return;
    }
    std::weak_ptr<VQUStreamingServiceManager> weak = weak_from_this();
    auto disconnectLocally = [weak, service, report, completion] {
        service->disconnectWithCompletionHandler([weak, service, report, completion](bool local) {
            auto self = weak.lock();
            if (!self || !local) {
                if (completion) completion(false);
                return;
            }
            self->finishDisconnecting(service, report, completion);
        });
    };
    if (!report) {
        disconnectLocally();
        return;
    }
    // A server that did not hear it keeps the link: so does the application.
    disconnectOnServer(service, [disconnectLocally, completion](bool told) {
        if (!told) {
            if (completion) completion(false);
            return;
        }
        disconnectLocally();
    });
}

void VQUStreamingServiceManager::finishDisconnecting(const std::shared_ptr<VQUStreamingService>& service, bool report,
                                                     Completion next) {
    struct Handoff {
        std::optional<bool> result;
        bool stepsDone = false;
        Completion next;
    };
    auto handoff = std::make_shared<Handoff>();
    handoff->next = std::move(next);
    auto deliver = [handoff] {
        if (!handoff->stepsDone || !handoff->result) return;
        if (auto next = std::exchange(handoff->next, nullptr)) next(*handoff->result);
    };
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    if (serviceMatchesPlayerType(*service, coordinator->defaultPlayer()))
        coordinator->setDefaultPlayer(VQDPlayerServiceTypePreview, report, [handoff, deliver](bool ok) {
            handoff->result = ok;
            deliver();
        });
    else
        handoff->result = true;
    setActiveServiceType(VQUStreamingServiceType::none);
    platform::NotificationCenter::defaultCenter().post(activeServiceChanged, nullptr);
    handoff->stepsDone = true;
    deliver();
}

void VQUStreamingServiceManager::disconnectOnServer(const std::shared_ptr<VQUStreamingService>& service, Completion completion) {
    if (!service || activeServiceType() == VQUStreamingServiceType::none) {
        completion(true);
        return;
    }
    auto operation = std::make_shared<VQDGenericServerResponseGrabberOperation>(
        "disconnect_service",
        VQDPlayerCoordinator::apiMethodURLString("disconnectService&interface=" + urlFullEncode(service->typeString())));
    // The queue lets go of a finished operation before its completion runs: the block keeps it
    // until then.
    auto kept = std::make_shared<std::shared_ptr<VQDGenericServerResponseGrabberOperation>>(operation);
    operation->setCompletionBlock([kept, completion] {
        auto op = std::exchange(*kept, nullptr);
        completion(op && op->responseData() && !op->responseData()->empty() && !op->operationFailed());
    });
    VQDGrabberOperation::operationQueue()->addOperation(operation);
}

bool VQUStreamingServiceManager::autoAddToPlaylist() const { return streamingDefaults().boolForKey(kAutoAddDefaultsKey); }

void VQUStreamingServiceManager::setAutoAddToPlaylist(bool on) {
    sequence_.checkCalledOnValidSequence();
    if (streamingDefaults().boolForKey(kAutoAddDefaultsKey) == on) return;
    streamingDefaults().setBool(on, kAutoAddDefaultsKey);
    (void)streamingDefaults().synchronize(); // the value stays in memory; the next synchronize writes it
    auto active = activeService();
    const bool appleMusic = active && serviceMatchesPlayerType(*active, VQDPlayerServiceTypeAppleMusic);
    VQInAppAnalytics::setValueForProfileAttribute(platform::Value(on ? "Yes" : "No"),
                                                  appleMusic ? "Apple Music Auto-Add On" : "Spotify Auto-Add On");
    sendAutoAddSetting(on);
}

// Without the account server's address there is no one to tell.
void VQUStreamingServiceManager::sendAutoAddSetting(bool on) {
    auto accounts = VQAccountsManager::sharedManager();
    const auto& base = accounts->baseURL();
    if (!base || base->empty()) return;
    const bool facebook = accounts->facebookService() && accounts->facebookService()->isLoggedIn();
    auto body = VQDDataDocument::documentWithRootElement(VQDDataElement::dataElementWithName(
        "user_info", platform::Dictionary{{"auto_add_playlist", platform::Value(on ? "1" : "0")},
                                          {"type", platform::Value(facebook ? "facebook" : "emailpw")}}));
    auto data = body->xmlDataRepresentation();
    if (!data) return;
    const std::string url =
        stringByAppendingURLQueryParameters_vqf(*base, platform::Dictionary{{"method", platform::Value("updateVQUser")}});
    VQDGrabberOperation::operationQueue()->addOperation(VQDGrabberOperation::initWithURLPostBody(url, *data, {}));
}

void VQUStreamingServiceManager::setPlaylistServiceChooser(PlaylistServiceChooser chooser) {
    playlistServiceChooserSlot() = std::move(chooser);
}

void VQUStreamingServiceManager::choosePlaylistServiceWithTrackIDForLogging(const std::optional<std::string>& trackID,
                                                                            bool continueConnectingUponSelection,
                                                                            Completion completion) {
    sequence_.checkCalledOnValidSequence();
    const auto& chooser = playlistServiceChooserSlot();
    if (availableServices().empty() || !chooser) {
        if (completion) completion(false);
        return;
    }
    continueConnectingUponSelection_ = continueConnectingUponSelection;
    chooserCompletion_ = std::move(completion);
    chooser(trackID);
}

void VQUStreamingServiceManager::finishChoosingPlaylistService(bool success) {
    sequence_.checkCalledOnValidSequence();
    if (auto completion = std::exchange(chooserCompletion_, nullptr)) completion(success);
}
