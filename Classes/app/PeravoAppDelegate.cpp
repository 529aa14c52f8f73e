#include "Classes/app/PeravoAppDelegate.h"

#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQAccountsManager.h"
#include "Classes/account/VQSocialFacebookManager.h"
#include "Classes/account/VQSocialNetworkManager.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "platform/net/HTTPCookieStorage.h"

#include "Classes/cards/VQUPageManager.h"

#include "Classes/Model/PeravoObjectPool.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDFormat3Model.h"
#include "Classes/Model/VQDMediaCache.h"
#include "Classes/account/VQSpotifyAccountManager.h"
#include "Classes/account/VQUGDPRFeatures.h"
#include "Classes/app/AppInstaller.h"
#include "Classes/app/IntroMigrationScreen.h"
#include "Classes/app/PRVAppSession.h"
#include "Classes/app/PRVLocationManager.h"
#include "Classes/app/PRVRegisteredDefaults.h"
#include "Classes/app/PRVRevisionMigrationController.h"
#include "Classes/app/PeravoNavigationController.h"
#include "Classes/app/VQDAnalyticsHookup.h"
#include "Classes/app/VQDPlayerCoordinatorHookup.h"
#include "Classes/app/VQLAdHookup.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VQUClientStorageSyncObserver.h"
#include "Classes/app/VQUWindowAlertPresenterAdapter.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/map/VQDMapFilters.h"
#include "Classes/map/VQDMapPlaces.h"
#include "Classes/migration/PRVModelMigration1Steps.h"
#include "Classes/net/PeravoAppServerClient.h"
#include "Classes/net/VQDDataElementBlocks.h"
#include "Classes/net/VQDImageCache.h"
#include "Classes/net/VQDUserAgent.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/sync/CookieStorageManager.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/ui/LoggingManager.h"
#include "Classes/ui/PeravoPlayerStatus.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUGlobalUITaskConnectToSpotify.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQUNavigationTabBar.h"
#include "library/VQFoundation/VQFRevision.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/system/ApplicationHost.h"
#include "platform/system/CredentialStore.h"
#include "platform/system/Geocoder.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

platform::UserDefaults& appDefaults() { return platform::UserDefaults::standardUserDefaults(); }

std::filesystem::path cookieJarFile() {
    return platform::FileLocations::applicationSupportDirectory() / "Cookies" / "cookies.txt";
}

// Blob, audio, credential and cookie files a process did not live to finish writing: no record
// names them, and a half-written credential file or cookie jar may hold a token pair or the
// session, outliving a sign-out.
void sweepUnfinishedStoreWrites() {
    (void)platform::FileManager::removeStaleTemporaryFilesInFolder(VQDFormat3Model::standardBaseURL() / "blobs");
    (void)platform::FileManager::removeStaleTemporaryFilesInFolder(PeravoQuery::queryAudioDirectory());
    (void)platform::FileManager::removeStaleTemporaryFilesInFolder(platform::CredentialStore::defaultFile().parent_path());
    (void)platform::FileManager::removeStaleTemporaryFilesInFolder(cookieJarFile().parent_path());
}

} // namespace

std::shared_ptr<PeravoAppDelegate> PeravoAppDelegate::sharedInstance() {
    return platform::SharedInstance<PeravoAppDelegate>::get();
}

void PeravoAppDelegate::resetForTesting() { platform::SharedInstance<PeravoAppDelegate>::reset(); }

int PeravoAppDelegate::recordRunType(platform::UserDefaults& defaults, const std::string& version) {
    std::optional<std::string> stored = defaults.stringForKey(kLastRunVersionKey);
    int runType = !stored ? 0 : (*stored == version ? 2 : 1);
    defaults.setInteger(runType, kCurrentRunTypeKey);
    defaults.setObject(platform::Value(version), kLastRunVersionKey);
    defaults.synchronizeSoon();
    return runType;
}

// Every step whose subsystem exists, in launch order.
std::vector<PeravoAppDelegate::Step> PeravoAppDelegate::launchSteps() {
    using S = PeravoLaunchStep;
    std::vector<Step> steps = {
        {S::UserLog, [this] { openUserLog(); }},
        {S::TouchSession, [] { VQSession::sharedInstance(); }},
        {S::RunType,
         [this] {
             VQFRevision revision = VQFRevision::revisionFromAppBundle();
             runType_ = recordRunType(appDefaults(), revision.stringRepresentationWithBuild(true, true, true));
         }},
        {S::CookieStorage,
         [] {
             openCookieJar();
             CookieStorageManager::sharedInstance()->initialize();
             VQUClientStorageSyncObserver::install();
         }},
        {S::RegisterDefaults, [this] { registerAndMigrateDefaults(); }},
        {S::SocialNetworks, [] { setUpSocialNetworks(); }},
        {S::CentralControllerDelegate, [this] { VQSession::sharedInstance()->vqController()->setDelegate(weak_from_this()); }},
        {S::UserAgentInfo, [] { setApplicationUserAgentInfo(); }},
        {S::Window, [this] { makeWindow(); }},
        {S::AccountManagerBaseURL, [] { setAccountsBaseURL(); }},
        // A new version's page map replaces the one the old version installed.
        {S::PurgePageMap,
         [this] {
             if (runType_ == 1) (void)VQUPageManager::sharedPageManager()->purgeCachedPageMapIfNeeded();
         }},
        {S::RestoreLocation,
         [] {
             PRVLocationManager::sharedPRVLocationManager()->restoreLastKnownLocation();
             platform::Geocoder::setBaseURL(VQServerHosts::geocoderBaseURL());
         }},
        {S::LoggerSession,
         [weak = weak_from_this()] {
             VQDAnalyticsHookup::startLoggerSession([weak] {
                 auto self = weak.lock();
                 return self && self->applicationState_ == platform::ApplicationState::Background;
             });
         }},
        // The page builders and card kinds the home page needs: the area installers registered
        // them before the launch.
        {S::CardPages, [] {}},
        {S::HomePage,
         [this] {
             buildRootControllers();
             VQUNavigationTabBar::sharedInstance()->setHidden(false);
         }},
        {S::MigrationScreen, [] { presentMigrationScreenIfNeeded(); }},
    };
    if (auto client = PeravoAppServerClient::current())
        steps.push_back({S::ServerClient, [client] { configureServerClient(*client); }});
    steps.push_back({S::SessionDocument, [this] {
                         auto& center = platform::NotificationCenter::defaultCenter();
                         sessionRefreshObserver_ = platform::ScopedObserver(
                             center,
                             center.addObserver(kPRVAppSessionRefreshedNotification, nullptr, [](const platform::Notification&) {
                                 VQDPlayerUI::sharedInstance()->floatyPlayer()->resetDismissTutorialShownOnce();
                             }));
                         // The ad switches are read back before the session document can change them.
                         VQLAdHookup::startServingAds();
                         PRVAppSession::sharedPRVAppSession()->requestNewSession("launch");
                     }});
    steps.push_back({S::MapFiltersAndPlaces, [] {
                         VQDMapFilters::sharedVQDMapFilters();
                         VQDMapPlaces::sharedVQDMapPlaces();
                     }});
    steps.push_back({S::SyncCenter, [] { VQDSyncCenter::sharedVQDSyncCenter()->readTunings(); }});
    steps.push_back({S::StoreFormat, [] {
                         VQDFormat3Model::ensureModel3Exists();
                         sweepUnfinishedStoreWrites();
                     }});
    steps.push_back({S::AudioSession, [this] {
                         setUpAudio();
                         VQDPlayerCoordinatorHookup::handTheCoordinatorItsHooks();
                         if (const auto& presenter = permissionPreScreenPresenter()) presenter();
                     }});
    steps.push_back({S::LaunchEvent, [] { VQDAnalyticsHookup::logLaunch(); }});
    steps.push_back({S::RegistrationUIConfiguration, [] {
                         if (const auto& fetch = registrationUIConfigurationFetcher()) fetch();
                     }});
    steps.push_back({S::ConsentStatus, [] { VQUGDPRFeatures::retrieveGDPRConsentStatus(); }});
    steps.push_back({S::DidLaunchNotification, [this] { postDidLaunch(); }});
    return steps;
}

bool PeravoAppDelegate::didFinishLaunchingWithOptions(platform::ApplicationHost& application, const platform::Dictionary&) {
    applicationState_ = application.applicationState();
    completedSteps_.clear();
    // Parses keep memory for the next ones; it is the first to go when memory runs short.
    VQDDataElementBlocks::giveBackSparesOnMemoryWarnings();
    PeravoObjectPool::giveBackSparesOnMemoryWarnings();
    // A launch in-process (a command, a test) wires the shell and the card kinds its home page
    // shows, as the area list did before the program launched; installing twice changes nothing.
    CardKindsInstaller::install();
    AppInstaller::install();
    for (auto& [step, run] : launchSteps()) {
        run();
        completedSteps_.push_back(step);
    }
    return true;
}

// The social networks' one-time migration, their registry, and the launch forwarded to each.
void PeravoAppDelegate::setUpSocialNetworks() {
    if (!appDefaults().boolForKey(kSocialDidMigrateKey)) {
        appDefaults().setBool(true, kSocialDidMigrateKey);
        VQSocialFacebookManager::migrate();
        if (auto& migrate = VQSocialNetworkManager::targets().migrateSecondNetwork) migrate();
    }
    auto registry = VQSocialNetworkManager::instance();
    registry->setup();
    for (const auto& network : registry->socialNetworks()) network->applicationDidFinishLaunchingWithOptions({});
}

// The first target that takes the URL wins; the first network's sign-in says so.
bool PeravoAppDelegate::offerURLToSocialNetworks(const std::string& url) {
    for (const auto& network : VQSocialNetworkManager::instance()->socialNetworks()) {
        if (!network->applicationWillOpenURL(url, "", {})) continue;
        if (network->type() == VQSocialNetworkTypeFacebook)
            platform::NotificationCenter::defaultCenter().post(kVQFacebookAccountHandleOpenURLNotificationCompleted);
        return true;
    }
    return false;
}

// Signed-in cookies last across launches, in a file only the user may read.
void PeravoAppDelegate::openCookieJar() {
    platform::HTTPCookieStorage::sharedHTTPCookieStorage().setPersistentFile(cookieJarFile());
}

// The account server is the data host's API root; a local service speaks plain HTTP on its port.
void PeravoAppDelegate::setAccountsBaseURL() {
    auto& hooks = VQAccountHooks::current();
    hooks.playerTypeFromString = [](const std::string& source) -> std::optional<int> {
        bool exists = false;
        const auto type = VQDPlayerCoordinator::playerTypeFromString(source, &exists);
        return exists ? std::optional(static_cast<int>(type)) : std::nullopt;
    };
    hooks.setDefaultPlayer = [](int type) { VQDPlayerCoordinator::sharedInstance()->setDefaultPlayer(type); };
    hooks.imageCache = [] { return VQSession::sharedInstance()->imageCache(); };
    VQAccountsManager::sharedManager()->setBaseURL(
        VQAccountsManager::baseURLForDataHost(VQServerHosts::dataHost(), VQServerHosts::serviceOverride().has_value()));
}

// Every user-log line of the application goes to this file from now on.
void PeravoAppDelegate::openUserLog() {
    LoggingManager::initializeWithLogFilePath(platform::FileLocations::temporaryDirectory() / "ios_logs.txt");
}

void PeravoAppDelegate::registerAndMigrateDefaults() {
    PRVRegisteredDefaults::registerDefaults(appDefaults());
    // The housekeeping below removes the cloud choice; the migration's cloud steps still need it.
    const platform::Value cloud = appDefaults().objectForKey("userWantsToUseCloud");
    PRVModelMigration1_MoveICloudData::rememberUserWantsToUseCloud(cloud.isNull() ? std::nullopt
                                                                                  : std::optional<bool>(cloud.boolValue()));
    PRVRevisionMigrationController::migrateUserDefaults(appDefaults(), &VQDMediaCache::migrateAssociationsFileToCaches);
}

void PeravoAppDelegate::setApplicationUserAgentInfo() {
    auto controller = VQSession::sharedInstance()->vqController();
    VQFRevision revision = controller->revisionFromAppBundle();
    VQDUserAgent::sharedVQDUserAgent().setApplicationUserAgentInfo(platform::Dictionary{
        {kVQDUserAgentAppNumberKey, platform::Value(controller->isPad() ? "5" : "2")},
        {kVQDUserAgentAppVersionKey, platform::Value(revision.stringRepresentationWithBuild(false, true, true))},
        {kVQDUserAgentAPIVersionKey, platform::Value("2.0.0.0")},
        {kVQDUserAgentMapKey, platform::Value("1")},
    });
}

void PeravoAppDelegate::makeWindow() {
    window_ = std::make_shared<platform::Window>(platform::Screen::bounds());
    VQUIAppearanceFactory::initialize();
    // The dark theme under every page and on every navigation bar (the account flow's and the
    // other presented ones start from the prototype), and the app's tint in every control and window.
    window_->setBackgroundColor(VQUIAppearanceFactory::defaultVCBackgroundColor());
    VQUIAppearanceFactory::applyStyleToNavigationBarDefaultDark(*platform::NavigationBar::appearance());
    platform::Appearance::setTintColor(VQUIAppearanceFactory::globalTintColor());
    window_->makeKeyAndVisible();
}

// The root navigation controller over the page map's home page (a plain screen when the map has
// none), inside the global task controller, which the UI assistant holds, inside the app-wide
// window controller that holds alerts and overlays above both.
void PeravoAppDelegate::buildRootControllers() {
    auto home = VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName("home", {});
    auto navigation =
        PeravoNavigationController::initWithRootViewController(home ? home : std::make_shared<platform::ViewController>());
    VQUIAppearanceFactory::applyStyleToNavigationBarDefaultDark(*navigation->navigationBar());
    VQSession::sharedInstance()->vqController()->setNavigationController(navigation);
    auto globalTasks = VQUGlobalTaskViewController::initWithLocalRootViewController(navigation);
    VQUIAssistant::sharedInstance()->setGlobalTaskViewController(globalTasks);
    windowViewController_ = VQUWindowViewController::initWithRootViewController(globalTasks);
    VQUWindowViewController::setAppWideWindowViewController(windowViewController_);
    // The foundation's alerts and global tasks present on this same window controller.
    VQUIAssistant::sharedInstance()->setAppWideWindowViewController(
        VQUWindowAlertPresenterAdapter::adapterForWindowViewController(windowViewController_));
    window_->setRootViewController(windowViewController_);
}

// Pausing once creates the downloader and the connection group; becoming active unpauses them.
void PeravoAppDelegate::configureServerClient(PeravoAppServerClient& client) {
    client.setApiRetries(4);
    client.setImageRetries(1);
    client.pauseImageDownloader();
    client.pauseApiConnectionGroup();
    client.setDefaultTrackingHostName(client.apiHostName());
    client.startNetwork();
}

std::function<void()>& PeravoAppDelegate::permissionPreScreenPresenter() {
    static std::function<void()> presenter;
    return presenter;
}

void PeravoAppDelegate::setPermissionPreScreenPresenter(std::function<void()> presenter) {
    permissionPreScreenPresenter() = std::move(presenter);
}

std::function<void()>& PeravoAppDelegate::launchListener() {
    static std::function<void()> listen;
    return listen;
}

void PeravoAppDelegate::setLaunchListener(std::function<void()> listen) { launchListener() = std::move(listen); }

std::function<void()>& PeravoAppDelegate::registrationUIConfigurationFetcher() {
    static std::function<void()> fetcher;
    return fetcher;
}

namespace {
// Installed per launch: a test's fetch or pre-screen must not reach the next test's launch (a
// left pre-screen holds the window for minutes, so a later flow cannot present).
[[maybe_unused]] const bool kRegistrationFetcherResetRegistered =
    platform::ResetRegistry::add([] { PeravoAppDelegate::setRegistrationUIConfigurationFetcher(nullptr); });
[[maybe_unused]] const bool kPermissionPreScreenResetRegistered =
    platform::ResetRegistry::add([] { PeravoAppDelegate::setPermissionPreScreenPresenter(nullptr); });
[[maybe_unused]] const bool kLaunchListenerResetRegistered =
    platform::ResetRegistry::add([] { PeravoAppDelegate::setLaunchListener(nullptr); });
[[maybe_unused]] const bool kSpeechSynthesizerResetRegistered =
    platform::ResetRegistry::add([] { PeravoAppDelegate::setSpeechSynthesizerReset(nullptr); });
} // namespace

void PeravoAppDelegate::setRegistrationUIConfigurationFetcher(std::function<void()> fetcher) {
    registrationUIConfigurationFetcher() = std::move(fetcher);
}

std::function<void()>& PeravoAppDelegate::speechSynthesizerReset() {
    static std::function<void()> reset;
    return reset;
}

void PeravoAppDelegate::setSpeechSynthesizerReset(std::function<void()> reset) { speechSynthesizerReset() = std::move(reset); }

// The audio manager asks whether the application is active before it takes the audio session.
void PeravoAppDelegate::setUpAudio() {
    auto audio = VQSession::sharedInstance()->audioManager();
    VQDAudioManagerHooks hooks;
    hooks.isApplicationActive = [weak = weak_from_this()] {
        auto self = weak.lock();
        return self && self->applicationState_ == platform::ApplicationState::Active;
    };
    hooks.resetSpeechSynthesizer = speechSynthesizerReset();
    audio->setHooks(std::move(hooks));
    audio->prebufferingSettingsUpdated();
    audio->attemptAudioSetup();
}

void PeravoAppDelegate::postDidLaunch() {
    platform::NotificationCenter::defaultCenter().post(kVQLApplicationDidLaunchNotification, this);
}

void PeravoAppDelegate::willResignActive(platform::ApplicationHost&) {
    applicationState_ = platform::ApplicationState::Inactive;
    VQDAnalyticsHookup::willResignActive();
    platform::NotificationCenter::defaultCenter().post(kVQLApplicationWillResignActiveNotification, this);
    // A cache this run never made has nothing pending and nothing to keep.
    if (auto cache = VQDMediaCache::existingInstance()) cache->cancelAllRequests();
    if (auto client = PeravoAppServerClient::current()) {
        client->pauseImageDownloader();
        client->pauseApiConnectionGroup();
    }
}

void PeravoAppDelegate::didBecomeActive(platform::ApplicationHost&) {
    applicationState_ = platform::ApplicationState::Active;
    // The launch's attempt finds the application still inactive; the session is taken now.
    VQSession::sharedInstance()->audioManager()->attemptAudioSetup();
    if (auto client = PeravoAppServerClient::current()) {
        client->unpauseImageDownloader();
        client->unpauseApiConnectionGroup();
    }
    VQDAnalyticsHookup::didBecomeActive();
    for (const auto& network : VQSocialNetworkManager::instance()->socialNetworks()) network->applicationDidBecomeActive();
    // Back from the streaming service's authorisation page without a code: the connection ends.
    if (auto tasks = VQUIAssistant::sharedInstance()->globalTaskViewController();
        tasks && tasks->isExecutingTaskOfClass<VQUGlobalUITaskConnectToSpotify>())
        VQSession::sharedInstance()->spotifyAccountManager()->cancelConnectTaskIfAppropriate();
    platform::NotificationCenter::defaultCenter().post(kVQLApplicationDidBecomeActiveNotification, this);
    // Only the launch listens by the setting; a return from the background does not.
    const bool launching = !becameActiveOnce_;
    becameActiveOnce_ = true;
    if (launching && launchListener() && appDefaults().boolForKey("search_on_startup")) {
        // On the next pass of the main loop, once the launch and its activation are done.
        platform::DispatchQueue::main()->async([] {
            if (const auto& listen = launchListener()) listen();
        });
    }
}

void PeravoAppDelegate::didEnterBackground(platform::ApplicationHost&) {
    applicationState_ = platform::ApplicationState::Background;
    backgroundSince_ = platform::Clock::current()->now();
    VQDAnalyticsHookup::didEnterBackground();
    platform::NotificationCenter::defaultCenter().post(kVQLApplicationDidEnterBackgroundNotification, this);
    if (auto cache = VQDMediaCache::existingInstance()) cache->saveCacheToDisk();
    VQDImageCache::pruneItemsCreatedBefore(backgroundSince_->addingTimeInterval(-VQDImageCache::kPruneAge),
                                           VQDImageCache::kPruneLimit);
}

void PeravoAppDelegate::willEnterForeground(platform::ApplicationHost&) {
    applicationState_ = platform::ApplicationState::Inactive;
    platform::NotificationCenter::defaultCenter().post(kVQLApplicationWillEnterForegroundNotification, this);
    VQDAnalyticsHookup::willEnterForeground();
    VQSocialNetworkManager::instance()->refreshCredentials(nullptr);
    bool timedOut = sessionTimedOut(platform::Clock::current()->now());
    backgroundSince_.reset();
    if (!timedOut) return;
    VQUNavigationTabBar::sharedInstance()->selectTabWithIdentifier(VQUTabIdentifier::home);
    platform::NotificationCenter::defaultCenter().post(kAppSessionTimedOutNotification);
}

bool PeravoAppDelegate::sessionTimedOut(platform::Date now) const {
    if (!backgroundSince_) return false;
    double minutes = appDefaults().doubleForKey(kBackgroundTimeoutKey);
    if (minutes >= kNeverTimeOutMinutes) return false;
    if (now.timeIntervalSince(*backgroundSince_) <= minutes * 60) return false;
    auto player = PeravoPlayerStatus::current();
    return !(player && player->isPlaying());
}

void PeravoAppDelegate::willTerminate(platform::ApplicationHost&) {
    (void)platform::HTTPCookieStorage::sharedHTTPCookieStorage().synchronize(); // a failed write keeps the last copy
    // The bookkeeping still waiting for its save.
    (void)appDefaults().synchronize();
    VQDAnalyticsHookup::willTerminate();
    if (auto client = PeravoAppServerClient::current()) client->stopNetwork();
    if (auto cache = VQDMediaCache::existingInstance()) cache->saveCacheToDisk();
    platform::NotificationCenter::defaultCenter().post(kVQLApplicationWillTerminateNotification, this);
}

bool PeravoAppDelegate::openURL(platform::ApplicationHost&, const std::string& url) {
    // The streaming service's sign-in comes back as the redirect it was sent with.
    if (VQSession::sharedInstance()->spotifyAccountManager()->handleOpenURL(url)) return true;
    if (offerURLToSocialNetworks(url)) return true;
    return VQSession::sharedInstance()->vqController()->handleUrlStr(url);
}

void PeravoAppDelegate::varnelloControllerDidRequestNewSearch(VarnelloController& controller) {
    if (auto navigation = controller.navigationController()) navigation->popToRootViewControllerAnimated(true);
}
