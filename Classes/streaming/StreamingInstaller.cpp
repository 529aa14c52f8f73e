/*
 * Wires the streaming services into the rest of the program. install() fills hook tables, player
 * makers, link routes and catalogue screens with small functions that look up the session, the
 * window and the streaming manager when they are called, so little is captured at install time.
 * The two choosers are shown as alerts whose delegates own themselves until dismissal and then
 * pass the answer on. Catalogue screens are opened through ready checks that may run many times: a
 * check shows its screen once the page allows it and answers true when that screen is in a window.
 * An observer disconnects the active service when it stops being available, and resetForTesting()
 * removes that observer.
 */
#include "Classes/streaming/StreamingInstaller.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaCache.h"
#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQSpotifyAccountManager.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/accountui/VQUAccountCreationSignInManager.h"
#include "Classes/analytics/VQDLogHelper.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VQScreenCatalogueHookup.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenHooks.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/settings/PreferencesSettingsHooks.h"
#include "Classes/streaming/VQUAddToPlaylistButton.h"
#include "Classes/streaming/VQUAddToPlaylistButtonScreen.h"
#include "Classes/streaming/VQUAppleMusicRequirementsViewController.h"
#include "Classes/streaming/VQUAppleMusicStreamingService.h"
#include "Classes/streaming/VQUChoosePlaylistServiceViewController.h"
#include "Classes/streaming/VQUSelectFullSongPlaybackPlayerViewController.h"
#include "Classes/streaming/VQUSpotifyStreamingService.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "Classes/ui/VQUScreenCatalogue.h"
#include "Classes/ui/VQUStreamingServiceConnectViewController.h"
#include "PlayerSDK/VQDAppleMusicPlayerService.h"
#include "PlayerSDK/VQDAudioMusicAssetPlayer.h"
#include "PlayerSDK/VQDMusicAssetPlayerService.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDSpotifyPlayer.h"
#include "PlayerSDK/VQDSpotifyPlayerService.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/MusicPlayerController.h"
#include "platform/system/ApplicationHost.h"
#include "platform/system/CloudServiceController.h"
#include "platform/ui/CloudServiceSetupViewController.h"
#include "platform/ui/NavigationController.h"

#include <cstdlib>
#include <optional>

namespace {

// Read only while a local service override is in force; otherwise the variable has no effect here.
constexpr const char* kSubscriptionEnvironmentKey = "VARNELLO_SUBSCRIPTION";

// Exists for its initialiser, which registers the reset during static initialisation; the value
// itself is not read, hence maybe_unused.
[[maybe_unused]] const bool registeredStreamingInstaller = platform::ResetRegistry::add(&StreamingInstaller::resetForTesting);

// An empty token means that no observer is registered. install() and resetForTesting() share this
// one slot, which is created on first use.
std::optional<platform::ObserverToken>& streamingAvailabilityObserver() {
    static std::optional<platform::ObserverToken> token;
    return token;
}

// Hook tables carry the service type as a plain int. 1 and 2 pass through unchanged, while 0, 3 or
// -1 become none, so an unknown number is not cast into the enum.
VQUStreamingServiceType streamingTypeFromHook(int type) {
    return type == 1 || type == 2 ? static_cast<VQUStreamingServiceType>(type) : VQUStreamingServiceType::none;
}

std::shared_ptr<VQUStreamingServiceManager> streamingManager() { return VQUStreamingServiceManager::sharedInstance(); }

// The server switched the connected service off: it is disconnected, and the server told.
void disconnectSwitchedOffService() {
    // No active service, or one that is still available, leaves everything as it is, so an
    // availability notice about the other service does no harm to the connection.
    auto active = streamingManager()->activeService();
    if (active && !active->isAvailable()) streamingManager()->disconnectActiveServiceWithReportToServer(true, nullptr);
}

// The system music player's players and the catalogue's player service.
void installSystemMusicPlayers() {
    platform::MusicPlayerController::applicationMusicPlayer()->setStopReportedAsPause(
        VQDAudioMusicAssetPlayer::systemVersionAtLeast11_3());
    VQDAudioMusicAssetPlayer::Hooks hooks;
    // The session is asked on each call rather than captured, so the player sees the media cache
    // of the moment.
    hooks.mediaCache = [] { return VQSession::sharedInstance()->mediaCache(); };
    hooks.isApplicationActive = [] {
        return platform::ApplicationHost::sharedApplicationState() == platform::ApplicationState::Active;
    };
    hooks.setIdleTimerDisabled = [](bool disabled) { platform::ApplicationHost::setIdleTimerDisabled(disabled); };
    // Without an audio manager the request is dropped, and nobody is told, as no completion is
    // passed either.
    hooks.reestablishAudioPipeline = [] {
        if (auto audio = VQSession::sharedInstance()->audioManager()) audio->reestablishAudioPipelineWithCompletionBlock(nullptr);
    };
    VQDAudioMusicAssetPlayer::setHooks(std::move(hooks));
    VQDMusicAssetPlayerService::setPlayerMaker(
        [](bool newer) { return VQDAudioMusicAssetPlayer::sharedPlayer(VQDPlayerServiceTypeLibrary, newer); });
    // Catalogue songs come from the local service's catalogue when the program runs against it.
    platform::MusicPlayerController::setStoreResolver([](const std::string& storeID) -> std::optional<std::string> {
        // Read on each lookup, so a changed override takes effect at once. With no override or an
        // empty ID there is no answer; with an override, ID 42 resolves to the path
        // /catalogue/42.wav on that host. The ID is encoded because it becomes part of a URL.
        auto local = VQServerHosts::serviceOverride();
        if (!local || storeID.empty()) return std::nullopt;
        return "http://" + *local + "/catalogue/" + stringByURLEncoding(storeID) + ".wav";
    });
    // Against the local service the system's subscription account is its stand-in's: it plays
    // that catalogue and keeps a cloud library (VARNELLO_SUBSCRIPTION=eligible: it may subscribe
    // in the system's sheet; none: it may not), and the system grants the application its use
    // when asked (as it grants the microphone), so the subscription service can connect.
    if (VQServerHosts::serviceOverride()) {
        using Cloud = platform::CloudServiceController;
        // getenv gives null for an unset variable, and a std::string must not be built from null.
        // Unset, empty and unrecognised values all fall to the last case below, which grants both
        // playback and the cloud library.
        const char* chosen = std::getenv(kSubscriptionEnvironmentKey);
        const std::string account = chosen ? chosen : "";
        Cloud::setCapabilities(account == "eligible" ? Cloud::CapabilityMusicCatalogSubscriptionEligible
                               : account == "none"
                                   ? 0
                                   : Cloud::CapabilityMusicCatalogPlayback | Cloud::CapabilityAddToCloudMusicLibrary);
        Cloud::setAuthorizationRequestAnswer(true);
    }
    VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeAppleMusic,
                                                [] { return std::make_shared<VQDAppleMusicPlayerService>(); });
}

// The streaming service's player and playlists, acting as the linked account.
void installStreamingPlayer() {
    // Both failure paths, no account manager and no session, still call the completion with an
    // empty value, so the player is not left waiting for an answer. Only the name and the access
    // token are passed on from the account's session.
    VQDSpotifyPlayer::hooks().validSession = [](VQDSpotifyPlayer::SessionCompletion completion) {
        auto account = VQSession::sharedInstance()->spotifyAccountManager();
        if (!account) return completion(std::nullopt);
        account->validSession([completion](std::optional<VQSpotifyAccountManager::Session> session) {
            if (!session) return completion(std::nullopt);
            completion(VQDSpotifyPlayer::Session{session->username, session->accessToken});
        });
    };
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    // Works on a copy of the coordinator's hooks and sets the whole table back, so hooks already
    // placed there by others survive. Assigning a fresh table would clear them.
    auto hooks = coordinator->hooks();
    hooks.isPremiumUser = [] {
        auto account = VQSession::sharedInstance()->spotifyAccountManager();
        // A missing account manager counts as not premium.
        return account && account->premiumUser();
    };
    coordinator->setHooks(std::move(hooks));
    VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeSpotify,
                                                [] { return std::make_shared<VQDSpotifyPlayerService>(); });
}

// Finishes the chooser's link when the chooser goes: a choice sets the default player once
// more; a tap outside only finishes. Keeps itself until then.
class FullSongChooserLinkFinish : public VQUWindowViewControllerAlertDelegate,
                                  public std::enable_shared_from_this<FullSongChooserLinkFinish> {
public:
    // The callback must be called at most once; didDismissAlertViewController takes it out of the
    // member to ensure that.
    explicit FullSongChooserLinkFinish(std::function<void(std::string)> finish) : finish_(std::move(finish)) {}
    // Makes a deliberate reference cycle, which only the dismissal breaks. The object must already
    // be owned by a shared_ptr, since shared_from_this throws otherwise, so this cannot be called
    // from the constructor.
    void keepUntilDismissed() { self_ = shared_from_this(); }
    // Has to arrive before didDismissAlertViewController, which reads the flag: the chooser still
    // has a selected player after a tap outside, and only the flag tells that this was not a
    // choice.
    void alertViewControllerWillDismissByCancellationPolicy(const platform::ViewControllerPtr&, int) override {
        cancelled_ = true;
    }
    void didDismissAlertViewController(const platform::ViewControllerPtr& alert) override {
        // Moving the reference into a local breaks the cycle, yet keeps the object alive until the
        // method returns. Clearing the member directly could destroy the object while it is still
        // running.
        auto keep = std::move(self_);
        auto chooser = std::dynamic_pointer_cast<VQUSelectFullSongPlaybackPlayerViewController>(alert);
        std::string outcome = "closed the full-song chooser";
        if (chooser && !cancelled_) {
            VQDPlayerCoordinator::sharedInstance()->setDefaultPlayer(chooser->selectedPlayer());
            // With player 2 selected the link's outcome reads "chose player 2 for full songs".
            outcome = "chose player " + std::to_string(chooser->selectedPlayer()) + " for full songs";
        }
        // The member is emptied before the call, so a second dismissal, even one made from inside
        // the callback, finds nothing to finish.
        if (auto finish = std::exchange(finish_, nullptr)) finish(std::move(outcome));
    }

private:
    std::function<void(std::string)> finish_;
    std::shared_ptr<FullSongChooserLinkFinish> self_;
    bool cancelled_ = false;
};

// Returns null when there is no app-wide window. The callback is then dropped without being
// called, so a caller that waits for it has to check the result.
std::shared_ptr<VQUSelectFullSongPlaybackPlayerViewController> presentFullSongChooser(std::function<void(std::string)> finish) {
    auto window = VQUWindowViewController::appWideWindowViewController();
    if (!window) return nullptr;
    auto chooser = std::make_shared<VQUSelectFullSongPlaybackPlayerViewController>();
    auto manager = streamingManager();
    // Counts the available services, from 0 to 2, because the popup's height depends on them: with
    // only one switched on, the height is asked for 1.
    int offered = 0;
    for (auto type : {VQUStreamingServiceType::spotify, VQUStreamingServiceType::appleMusic})
        offered += manager->streamingServiceWithServiceType(type)->isAvailable() ? 1 : 0;
    auto delegate = std::make_shared<FullSongChooserLinkFinish>(std::move(finish));
    // The local pointer goes away when this function returns, so the delegate has to hold itself
    // before the chooser is presented.
    delegate->keepUntilDismissed();
    window->presentAlertViewController(
        chooser,
        {VQUSelectFullSongPlaybackPlayerViewController::kWidth,
         VQUSelectFullSongPlaybackPlayerViewController::heightForOfferedStreamingServices(offered)},
        delegate, true, nullptr, VQUWindowViewController::CancellationPolicyTapOutside);
    // Written only after presenting, so an attempt that found no window does not count as shown.
    platform::UserDefaults::standardUserDefaults().setBool(true, "listen_full_song_selection_shown_once");
    return chooser;
}

void installFullSongChooser() {
    // A true answer means that the link stays open until the chooser's delegate calls finish;
    // false means that nothing was presented and finish will not be called.
    VQDExternalLinkRoutes::setWaitingRoute("listen_to_full_song_page",
                                           [](VQDExternalLinkRequest&, std::function<void(std::string)> finish) {
                                               return presentFullSongChooser(std::move(finish)) != nullptr;
                                           });
    VQUScreenCatalogue::sharedInstance().registerScreen(
        "full-song-chooser", [](const VQUScreenCatalogue::Parameters&) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            // The check may run many times and may be copied, so the presented chooser lives in a
            // shared holder. That way later runs look at the same chooser instead of presenting
            // another.
            auto shown = std::make_shared<std::shared_ptr<VQUSelectFullSongPlaybackPlayerViewController>>();
            return VQUScreenCatalogue::ReadyCheck([shown] {
                auto window = VQUWindowViewController::appWideWindowViewController();
                if (!window || !window->view()->window()) return false;
                // Over the settled home page, as the playlist-service chooser below.
                if (!*shown && !VQScreenCatalogueHookup::homeSettled()) return false;
                // No link is waiting here, so the outcome is thrown away. If presenting fails, the
                // holder stays empty and the next run tries again.
                if (!*shown) *shown = presentFullSongChooser([](std::string) {});
                return *shown && (*shown)->isViewLoaded() && (*shown)->view()->window() != nullptr;
            });
        });
}

// Reads the playlist-service chooser's answer once it has closed: with continue-connecting on,
// a chosen service connects without its offer screen; otherwise the choice itself answers.
// Keeps itself until then.
class PlaylistServiceChooserDismissal : public VQUWindowViewControllerAlertDelegate,
                                        public std::enable_shared_from_this<PlaylistServiceChooserDismissal> {
public:
    // Same self-ownership as in FullSongChooserLinkFinish: it needs an existing shared_ptr owner
    // and ends with the dismissal.
    void keepUntilDismissed() { self_ = shared_from_this(); }
    void didDismissAlertViewController(const platform::ViewControllerPtr& alert) override {
        // Keeps the object alive to the end of the method while giving up its hold on itself.
        auto keep = std::move(self_);
        // Logged on every dismissal, whether or not a service was chosen.
        VQDLogHelper::sharedVQDLogHelper()->enterFrontPage();
        auto chooser = std::dynamic_pointer_cast<VQUChoosePlaylistServiceViewController>(alert);
        // A chooser closed without a choice gives none, and so does an alert of another class;
        // both end as a refusal below.
        const auto chosen = chooser ? chooser->selectedService() : VQUStreamingServiceType::none;
        auto manager = streamingManager();
        // Three ways out: a choice with continue-connecting on finishes with the result of the
        // connection, a choice with it off finishes with true, and no choice finishes with false
        // in either mode.
        if (manager->continueConnectingUponSelection() && chosen != VQUStreamingServiceType::none) {
            manager->streamingServiceWithServiceType(chosen)->connectWithOptions(
                {{VQUStreamingService::skipAddToPlaylistScreenConnectOptionKey, platform::Value(true)}},
                [](bool connected) { streamingManager()->finishChoosingPlaylistService(connected); });
            // The connection's completion finishes the choosing later; going on would finish it a
            // second time, before the result is known.
            return;
        }
        manager->finishChoosingPlaylistService(chosen != VQUStreamingServiceType::none);
    }

private:
    std::shared_ptr<PlaylistServiceChooserDismissal> self_;
};

std::shared_ptr<VQUChoosePlaylistServiceViewController> presentPlaylistServiceChooser(const std::optional<std::string>& trackID) {
    auto window = VQUWindowViewController::appWideWindowViewController();
    if (!window) {
        // With no window there will be no dismissal to answer the manager, so the choosing is
        // finished here as not chosen.
        streamingManager()->finishChoosingPlaylistService(false);
        return nullptr;
    }
    auto chooser = VQUChoosePlaylistServiceViewController::initWithTrackID(trackID);
    // The popup has one size for two available services and another for fewer, so availability has
    // to be settled before this point.
    const bool both = streamingManager()->availableServices().size() == 2;
    auto delegate = std::make_shared<PlaylistServiceChooserDismissal>();
    delegate->keepUntilDismissed();
    window->presentAlertViewController(chooser, VQUChoosePlaylistServiceViewController::popupSize(both), delegate, true, nullptr,
                                       VQUWindowViewController::CancellationPolicyTapOutside);
    return chooser;
}

void installPlaylistServiceChooser() {
    // The returned chooser is not needed: the manager gets its answer through
    // finishChoosingPlaylistService, also when no window was found.
    VQUStreamingServiceManager::setPlaylistServiceChooser(
        [](const std::optional<std::string>& trackID) { presentPlaylistServiceChooser(trackID); });
    // A new account is offered the choice, and the chosen service connects at once.
    VQUAccountCreationSignInManager::setPlaylistServiceChooser(
        [] { streamingManager()->choosePlaylistServiceWithTrackIDForLogging(std::nullopt, true, nullptr); });
    VQUScreenCatalogue::sharedInstance().registerScreen(
        "choose-playlist-service", [](const VQUScreenCatalogue::Parameters&) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            // Holds the chooser between runs of the check, so it is presented once.
            auto shown = std::make_shared<std::shared_ptr<VQUChoosePlaylistServiceViewController>>();
            return VQUScreenCatalogue::ReadyCheck([shown] {
                auto window = VQUWindowViewController::appWideWindowViewController();
                if (!window || !window->view()->window()) return false;
                // The order inside matters: the defaults are registered before the chooser is
                // made, because its popup size is taken from the number of available services at
                // that moment.
                if (!*shown) {
                    // Over the home page once it has settled, so the dialog is drawn over the
                    // same page every time.
                    if (!VQScreenCatalogueHookup::homeSettled()) return false;
                    // Both services offered, as the session document may switch them on.
                    platform::UserDefaults::standardUserDefaults().registerDefaults(
                        {{VQUSpotifyStreamingService::kEnabledDefaultsKey, platform::Value(true)},
                         {VQUAppleMusicStreamingService::userDefaultAppleMusicEnabledKey, platform::Value(true)}});
                    *shown = presentPlaylistServiceChooser(std::nullopt);
                }
                return *shown && (*shown)->isViewLoaded() && (*shown)->view()->window() != nullptr;
            });
        });
}

// The subscription service's requirements, type=0 (access refused, the default) or type=1 (the
// cloud library off), full screen over the central navigation.
std::optional<VQUScreenCatalogue::ReadyCheck> openMusicRequirements(const VQUScreenCatalogue::Parameters& parameters) {
    // No type and type=0 keep this default, type=1 asks for the cloud library, and any other text,
    // such as type=2, refuses to open the screen.
    auto type = VQUAppleMusicRequirementsViewControllerType::appleMusicAccessRequired;
    if (auto named = parameters.find("type"); named != parameters.end()) {
        if (named->second == "1")
            type = VQUAppleMusicRequirementsViewControllerType::iCloudMusicLibraryCapabilityRequired;
        else if (named->second != "0")
            return std::nullopt;
    }
    // Shared between runs of the check, so the screen is created and presented once, on the first
    // run that finds the page ready.
    auto screen = std::make_shared<std::shared_ptr<VQUAppleMusicRequirementsViewController>>();
    return VQUScreenCatalogue::ReadyCheck([screen, type] {
        if (!*screen) {
            auto navigation = VQSession::sharedInstance()->vqController()->navigationController();
            // Nothing is presented while another screen is up or the page is not in a window; the
            // check answers false and a later run tries again.
            if (!navigation || navigation->presentedViewController() || !navigation->view()->window()) return false;
            *screen = std::make_shared<VQUAppleMusicRequirementsViewController>(type);
            navigation->presentViewController(*screen, false);
        }
        return (*screen)->isViewLoaded() && (*screen)->view()->window() != nullptr;
    });
}

// The offer to connect a streaming service, as the settings switch shows it (service=spotify,
// the default, or applemusic). The subscription service's step=link is its prompt to sign in
// to the own account, which a signed-out user meets after granting the access.
std::optional<VQUScreenCatalogue::ReadyCheck> openConnectPopup(const VQUScreenCatalogue::Parameters& parameters) {
    auto named = parameters.find("service");
    auto step = parameters.find("step");
    // service=applemusic selects the subscription service; a missing name means spotify, and an
    // unknown one is refused on the next line.
    const bool catalogue = named != parameters.end() && named->second == "applemusic";
    if (named != parameters.end() && !catalogue && named->second != "spotify") return std::nullopt;
    const bool link = step != parameters.end() && step->second == "link";
    // step goes only with applemusic. step=link without a service is refused because that means
    // spotify, and service=applemusic with step=other is refused as unknown, while step=connect
    // gives the same result as leaving step out.
    if (step != parameters.end() && (!catalogue || (!link && step->second != "connect"))) return std::nullopt;
    // A signed-in user is not shown the prompt to sign in, so waiting for it would never end.
    if (link && VQVarnelloAccountController().isLoggedIn()) return std::nullopt;
    // Remembers across runs that the connection has been started.
    auto asked = std::make_shared<bool>(false);
    return VQUScreenCatalogue::ReadyCheck([asked, catalogue, link] {
        auto window = VQUWindowViewController::appWideWindowViewController();
        if (!window || !window->view()->window()) return false;
        std::shared_ptr<VQUStreamingServiceConnectViewController> popup;
        if (catalogue) {
            auto service = VQUAppleMusicStreamingService::sharedInstance();
            // For step=link the offer screen is skipped, so the connection goes on towards the
            // sign-in prompt; for step=connect the option is false and the offer itself is what
            // the check waits for.
            const platform::Dictionary options{
                {VQUStreamingService::skipAddToPlaylistScreenConnectOptionKey, platform::Value(link)}};
            // The exchange sets the flag and returns its old value, so only the first run that has
            // a window connects. Later runs just look for the popup.
            if (!std::exchange(*asked, true)) service->connectWithOptions(options, nullptr);
            // Asked again on each run, since the service may not have its popup yet when
            // connecting returns.
            popup = link ? service->linkToVarnelloViewController() : service->preconnectViewController();
        } else {
            auto service = VQUSpotifyStreamingService::sharedInstance();
            if (!std::exchange(*asked, true)) service->connectWithOptions({}, nullptr);
            popup = service->spotifyConnectViewController();
        }
        // Null while the service has no popup, which counts as not ready.
        return popup && popup->isViewLoaded() && popup->view()->window() != nullptr;
    });
}

// The system's subscription sheet as the subscription service's connection shows it to an
// account that may subscribe.
std::optional<VQUScreenCatalogue::ReadyCheck> openSubscriptionSheet(const VQUScreenCatalogue::Parameters&) {
    // Guards both the connection and the changes to the system account below, which are made once.
    auto asked = std::make_shared<bool>(false);
    return VQUScreenCatalogue::ReadyCheck([asked] {
        auto navigation = VQSession::sharedInstance()->vqController()->navigationController();
        if (!navigation) return false;
        // The sheet covers the page, whose view then leaves the window.
        if (auto sheet =
                std::dynamic_pointer_cast<platform::CloudServiceSetupViewController>(navigation->presentedViewController()))
            return sheet->isViewLoaded() && sheet->view()->window() != nullptr;
        // Reached only while the sheet is not up. A sheet already showing has to be recognised
        // first, because the window test here would fail underneath it and the check would never
        // become true.
        if (*asked || navigation->presentedViewController() || !navigation->view()->window()) return false;
        *asked = true;
        // The access and the capability are set before connecting, so the connection finds an
        // account that is authorised and may subscribe but cannot play yet. Both stay set after
        // the check is done.
        platform::CloudServiceController::setAuthorizationStatus(
            platform::CloudServiceController::AuthorizationStatus::Authorized);
        platform::CloudServiceController::setCapabilities(
            platform::CloudServiceController::CapabilityMusicCatalogSubscriptionEligible);
        VQUAppleMusicStreamingService::sharedInstance()->connectWithOptions(
            {{VQUStreamingService::skipAddToPlaylistScreenConnectOptionKey, platform::Value(true)}}, nullptr);
        // Starting the connection is not yet readiness; a later run finds the presented sheet and
        // answers from it.
        return false;
    });
}

// The add-to-playlist page with the streaming service the local service offers; service=spotify
// or service=applemusic connects that one. Both go into the registered defaults only: what the
// user's session document and connection stored wins, and nothing is written.
std::optional<VQUScreenCatalogue::ReadyCheck> openAddToPlaylistButtons(const VQUScreenCatalogue::Parameters& parameters) {
    auto service = parameters.find("service");
    VQUStreamingServiceType connected = VQUStreamingServiceType::none;
    if (service != parameters.end()) {
        // Names go through the manager's own lookup, and one it does not know refuses the screen.
        // Without the parameter the type stays none, so the page opens with no service connected
        // by default.
        auto named = streamingManager()->streamingServiceWithTypeString(service->second);
        if (!named) return std::nullopt;
        connected = named->serviceType();
    }
    // Holds the page between runs, so it is pushed once.
    auto screen = std::make_shared<std::shared_ptr<VQUAddToPlaylistButtonScreen>>();
    return VQUScreenCatalogue::ReadyCheck([screen, connected] {
        if (!*screen) {
            auto navigation = VQSession::sharedInstance()->vqController()->navigationController();
            if (!navigation || navigation->presentedViewController() || !navigation->view()->window()) return false;
            // Registered before the page is created, so the page can already find the service and
            // the connection when it is built.
            platform::UserDefaults::standardUserDefaults().registerDefaults(
                {{VQUSpotifyStreamingService::kEnabledDefaultsKey, platform::Value(true)},
                 {VQUStreamingServiceManager::kActiveServiceDefaultsKey, platform::Value(static_cast<std::int64_t>(connected))}});
            *screen = std::make_shared<VQUAddToPlaylistButtonScreen>();
            navigation->pushViewController(*screen, false);
        }
        return (*screen)->isViewLoaded() && (*screen)->view()->window() != nullptr;
    });
}

} // namespace

// Meant to run at startup, before links, screens or players are used. Running it again assigns the
// same hooks once more and does not add a second observer.
void StreamingInstaller::install() {
    installSystemMusicPlayers();
    installStreamingPlayer();
    installFullSongChooser();
    installPlaylistServiceChooser();
    VQUScreenCatalogue::sharedInstance().registerScreen("add-to-playlist", openAddToPlaylistButtons);
    VQUScreenCatalogue::sharedInstance().registerScreen("music-requirements", openMusicRequirements);
    VQUScreenCatalogue::sharedInstance().registerScreen("connect-popup", openConnectPopup);
    VQUScreenCatalogue::sharedInstance().registerScreen("subscription-sheet", openSubscriptionSheet);
    VQUScreenCatalogue::sharedInstance().describeParameters(
        "connect-popup", "service=spotify or service=applemusic, and for applemusic step=connect or step=link (signed out)");

    // This table is a reference to the live one, so each assignment takes effect at once and hooks
    // not named here keep their values.
    auto& settings = PreferencesSettingsHooks::current();
    settings.isStreamingServiceAvailable = [](int type) {
        // The test for none comes first and stops the expression, so an unknown number answers
        // false without a service being looked up.
        return streamingTypeFromHook(type) != VQUStreamingServiceType::none &&
               streamingManager()->streamingServiceWithServiceType(streamingTypeFromHook(type))->isAvailable();
    };
    // The enum leaves as a plain int, the form that streamingTypeFromHook turns back on the way
    // in.
    settings.activeStreamingServiceType = [] { return static_cast<int>(streamingManager()->activeServiceType()); };
    settings.autoAddToPlaylist = [] { return streamingManager()->autoAddToPlaylist(); };
    settings.setAutoAddToPlaylist = [](bool on) { streamingManager()->setAutoAddToPlaylist(on); };
    settings.connectStreamingService = [](int type, PreferencesSettingsHooks::Done done) {
        streamingManager()->streamingServiceWithServiceType(streamingTypeFromHook(type))->connectWithOptions({}, std::move(done));
    };
    // A disconnection made in the settings is reported to the server; the account hook of the same
    // name below passes false instead.
    settings.disconnectActiveStreamingService = [](PreferencesSettingsHooks::Done done) {
        streamingManager()->disconnectActiveServiceWithReportToServer(true, std::move(done));
    };
    // Names both events after which the settings' answers above can change: another active
    // service, or a service switched on or off.
    settings.streamingNotificationNames = {VQUStreamingServiceManager::activeServiceChanged,
                                           VQUStreamingServiceManager::serviceAvailabilityChanged};

    auto& accounts = VQAccountHooks::current();
    accounts.disconnectActiveStreamingService = [] {
        // Not reported to the server and without a completion, unlike the settings' disconnection.
        streamingManager()->disconnectActiveServiceWithReportToServer(false, nullptr);
    };
    accounts.connectStreamingService = [](int type, const platform::Dictionary& options, std::function<void(bool)> completion) {
        streamingManager()
            ->streamingServiceWithServiceType(streamingTypeFromHook(type))
            ->connectWithOptions(options, std::move(completion));
    };
    accounts.setAutoAddToPlaylist = [](bool on) { streamingManager()->setAutoAddToPlaylist(on); };
    // Changes which service is active and disconnects the current one, whereas
    // connectStreamingService above runs the service's own connection.
    accounts.makeStreamingServiceActive = [](int type, std::function<void(bool)> completion) {
        streamingManager()->setActiveServiceTypeDisconnectingCurrentWithActiveServiceType(streamingTypeFromHook(type),
                                                                                          std::move(completion));
    };

    // Unlike the settings and account tables, this is a copy: the change counts only once
    // install() puts it back, and copying first keeps the other card hooks.
    auto cards = VQUItemCardHooks::current();
    cards.activeServiceType = [] { return static_cast<std::int64_t>(streamingManager()->activeServiceType()); };
    VQUItemCardHooks::install(std::move(cards));

    // The full-screen player's add-to-playlist command taps a button of its own.
    auto player = VQUPlayerFullScreenHooks::current();
    player.addToPlaylist = [](const std::shared_ptr<PeravoTrack>& track) {
        // The button is made for this one command and is not added to a view; it is used for its
        // state and its tap handling.
        auto button = VQUAddToPlaylistButton::initWithFrame({});
        // The track is passed as its base type, which is what the player item holds. A null track
        // clears the item instead of wrapping a null pointer.
        button->setItem(track ? std::optional<VQDPlayerItem>(std::shared_ptr<PeravoItem>(track)) : std::nullopt);
        // Read before the tap, which may change it, so the caller learns the state in which the
        // command was given.
        const auto state = static_cast<long>(button->addToPlaylistState());
        button->simulateButtonTap();
        return state;
    };
    VQUPlayerFullScreenHooks::install(std::move(player));

    auto& observer = streamingAvailabilityObserver();
    // A repeated install() keeps the existing observer. A second one would run the disconnection
    // twice, and its token would replace the first, which could then no longer be removed.
    if (!observer)
        observer = platform::NotificationCenter::defaultCenter().addObserver(
            VQUStreamingServiceManager::serviceAvailabilityChanged, nullptr,
            [](const platform::Notification&) { disconnectSwitchedOffService(); });
}

// Undoes only the observer; hooks, makers, routes and screens stay as installed. Does nothing when
// install() has not run.
void StreamingInstaller::resetForTesting() {
    if (auto& observer = streamingAvailabilityObserver()) {
        platform::NotificationCenter::defaultCenter().removeObserver(*observer);
        // Clearing the token lets the next install() subscribe again.
        observer.reset();
    }
}
