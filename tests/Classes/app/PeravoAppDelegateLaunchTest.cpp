#include "AppShellTestFixture.h"
#include "Classes/account/VQAccountsManager.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUIAssistant.h"
#include "platform/net/HTTPCookieStorage.h"

#include "Classes/migration/PRVModelMigrationEngine.h"
#include "Classes/sync/VQDSyncCenter.h"

#include "platform/foundation/FileLocations.h"
#include "support/DamagedPreferences.h"

#include <filesystem>
#include <fstream>

#include "Classes/app/VQUWindowViewController.h"
#include "Classes/net/VQDUserAgent.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"

#include "platform/data/ManagedObjectContext.h"
#include "platform/foundation/FileLocations.h"

#include <filesystem>
#include <fstream>

using Step = PeravoLaunchStep;

TEST_F(AppShellTest, LaunchRunsItsStepsInLaunchOrderAndAnnouncesItselfLast) {
    auto client = std::make_shared<FakeServerClient>();
    PeravoAppServerClient::setCurrent(client);
    auto delegate = PeravoAppDelegate::sharedInstance();

    // What the did-launch observer sees proves that every step ran before it.
    bool sawLaunch = false;
    platform::ScopedObserver observer(platform::NotificationCenter::defaultCenter(),
                                      platform::NotificationCenter::defaultCenter().addObserver(
                                          kVQLApplicationDidLaunchNotification, nullptr, [&](const platform::Notification& n) {
                                              sawLaunch = true;
                                              EXPECT_TRUE(platform::RunLoop::isMainThread());
                                              EXPECT_EQ(n.object, delegate.get());
                                              EXPECT_TRUE(client->calls.size() >= 6);
                                              EXPECT_EQ(platform::Window::keyWindow(), delegate->window());
                                              auto navigation = VarnelloController::sharedInstance()->navigationController();
                                              ASSERT_NE(navigation, nullptr);
                                              // The page map's home page is the root of the navigation.
                                              ASSERT_FALSE(navigation->viewControllers().empty());
                                              EXPECT_EQ(navigation->viewControllers().front()->className(),
                                                        "VQUHomePageViewController");
                                          }));
    NotificationRecorder recorder;
    launch();

    std::vector<Step> expected = {Step::UserLog,
                                  Step::TouchSession,
                                  Step::RunType,
                                  Step::CookieStorage,
                                  Step::RegisterDefaults,
                                  Step::SocialNetworks,
                                  Step::CentralControllerDelegate,
                                  Step::UserAgentInfo,
                                  Step::Window,
                                  Step::AccountManagerBaseURL,
                                  Step::PurgePageMap,
                                  Step::RestoreLocation,
                                  Step::LoggerSession,
                                  Step::CardPages,
                                  Step::HomePage,
                                  Step::MigrationScreen,
                                  Step::ServerClient,
                                  Step::SessionDocument,
                                  Step::MapFiltersAndPlaces,
                                  Step::SyncCenter,
                                  Step::StoreFormat,
                                  Step::AudioSession,
                                  Step::LaunchEvent,
                                  Step::RegistrationUIConfiguration,
                                  Step::ConsentStatus,
                                  Step::DidLaunchNotification};
    EXPECT_EQ(delegate->completedLaunchSteps(), expected);
    // The steps list the launch sequence in its documented order: whatever runs, runs in it.
    const auto& steps = delegate->completedLaunchSteps();
    for (std::size_t i = 1; i < steps.size(); ++i)
        EXPECT_LT(static_cast<int>(steps[i - 1]), static_cast<int>(steps[i]))
            << launchStepName(steps[i - 1]) << " runs before " << launchStepName(steps[i]);
    EXPECT_TRUE(std::filesystem::is_directory(platform::FileLocations::libraryDirectory() / "model" / "3" / "blobs"));
    EXPECT_TRUE(sawLaunch);
    // The delegate's own notification comes before the platform's and the first activation.
    // (The data migration that the launch starts reports its progress meanwhile and pauses sync.)
    std::vector<std::string> names;
    for (const auto& name : recorder.names)
        if (name != kPRVModelMigrationEngineProgressNotification && name != kVQDSyncCenterPauseChangeNotification)
            names.push_back(name);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), kVQLApplicationDidLaunchNotification);
    EXPECT_EQ(recorder.count(kVQLApplicationDidLaunchNotification), 1);
}

TEST_F(AppShellTest, LaunchBuildsTheWindowTheRootControllerAndTheUserLog) {
    auto delegate = PeravoAppDelegate::sharedInstance();
    launch();

    auto logPath = platform::FileLocations::temporaryDirectory() / "ios_logs.txt";
    EXPECT_TRUE(std::filesystem::exists(logPath));
    LoggingManager::userLog("after launch");
    std::ifstream log(logPath);
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, "after launch");

    auto navigation = VQSession::sharedInstance()->vqController()->navigationController();
    ASSERT_NE(navigation, nullptr);
    auto globalTasks = VQUIAssistant::sharedInstance()->globalTaskViewController();
    ASSERT_NE(globalTasks, nullptr);
    EXPECT_EQ(delegate->window()->rootViewController(), delegate->windowViewController());
    EXPECT_EQ(delegate->windowViewController()->rootViewController(), globalTasks);
    EXPECT_EQ(globalTasks->localRootViewController(), navigation);
    EXPECT_EQ(navigation->parentViewController(), globalTasks);
    EXPECT_TRUE(delegate->window()->isKeyWindow());
    EXPECT_EQ(VarnelloController::sharedInstance()->delegate(), delegate);
}

TEST_F(AppShellTest, LaunchRegistersTheDefaultsBeforeAnyoneReadsThem) {
    EXPECT_EQ(defaults().objectForKey("background_timeout"), platform::Value());
    launch();
    EXPECT_EQ(defaults().stringForKey("background_timeout"), "15");
    EXPECT_EQ(defaults().stringForKey("should_use_port"), "auto");
    EXPECT_EQ(defaults().integerForKey("pull_batch_size"), 50);
    EXPECT_TRUE(defaults().objectForKey("locShareEnabled").isNull());
}

TEST_F(AppShellTest, LaunchWithADamagedPreferencesFileStartsFromTheRegisteredValues) {
    for (const auto& damaged : testsupport::damagedPreferenceFiles()) {
        SCOPED_TRACE(damaged.name);
        resetShell();
        const auto folder = platform::FileLocations::libraryDirectory() / "Preferences";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const auto file = folder / (std::string(platform::UserDefaults::kStandardDomain) + ".plist");
        std::ofstream(file, std::ios::binary) << damaged.bytes;
        // No home page fetch: its answer comes on a loop of its own and reads the defaults, so it
        // could land in the next case, after that case's fresh start and before its damaged file.
        defaults().setObject(platform::Value("no-host"), VQServerHosts::kSecureAPIBaseURLKey);

        launch();
        EXPECT_EQ(defaults().stringForKey("background_timeout"), "15");
        EXPECT_EQ(defaults().integerForKey("pull_batch_size"), 50);
        std::size_t kept = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            kept += entry.path().filename().string().starts_with(file.filename().string() + ".damaged-");
        EXPECT_EQ(kept, 1u);
        host_.reset();
        env_.drain();
    }
}

TEST_F(AppShellTest, ServerClientIsConfiguredAtLaunchAndFollowsTheLifeCycle) {
    auto client = std::make_shared<FakeServerClient>();
    PeravoAppServerClient::setCurrent(client);
    platform::ApplicationHost& host = launch();
    EXPECT_EQ(client->calls,
              (std::vector<std::string>{"apiRetries 4", "imageRetries 1", "pause images", "pause api",
                                        "tracking api.example.test", "start network", "unpause images", "unpause api"}));

    client->calls.clear();
    host.resignActive();
    host.becomeActive();
    host.terminate();
    EXPECT_EQ(client->calls, (std::vector<std::string>{"pause images", "pause api", "unpause images", "unpause api",
                                                       "pause images", "pause api", "stop network"}));
}

TEST_F(AppShellTest, WithoutAServerClientTheLaunchLeavesItsStepOut) {
    launch();
    const auto& steps = PeravoAppDelegate::sharedInstance()->completedLaunchSteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), Step::ServerClient), 0);
    EXPECT_EQ(steps.back(), Step::DidLaunchNotification);
}

TEST_F(AppShellTest, NewSearchActionPopsTheRootNavigationToItsRoot) {
    launch();
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    navigation->pushViewController(std::make_shared<platform::ViewController>(), false);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    VarnelloController::sharedInstance()->doNewSearchAction();
    env_.drain();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(AppShellTest, LaunchGivesTheUserAgentTheApplicationFacts) {
    struct Case {
        platform::UserInterfaceIdiom idiom;
        const char* appNumber;
    };
    for (Case c :
         {Case{platform::UserInterfaceIdiom::Phone, "AppNumber=2 "}, Case{platform::UserInterfaceIdiom::Pad, "AppNumber=5 "}}) {
        resetShell();
        platform::Device::setUserInterfaceIdiom(c.idiom);
        platform::Bundle::mainBundle()->setInfoValue("CFBundleShortVersionString", platform::Value("7.2.1"));
        platform::Bundle::mainBundle()->setInfoValue("CFBundleVersion", platform::Value("345"));
        platform::Bundle::mainBundle()->setInfoValue("VQF_PACKAGING_SUFFIX", platform::Value("b"));
        launch();
        std::string agent = VQDUserAgent::sharedVQDUserAgent().userAgentString();
        EXPECT_EQ(agent.rfind(std::string(c.appNumber) + "AppVersion=7.2.1b APIVersion=2.0.0.0 ", 0), 0u) << agent;
        EXPECT_NE(agent.find("MAPS=1 "), std::string::npos);
    }
}

TEST_F(AppShellTest, SessionHandsOutTheSharedAudioManager) {
    launch();
    auto audio = VQSession::sharedInstance()->audioManager();
    EXPECT_EQ(audio, VQDAudioManager::sharedInstance());
}

TEST_F(AppShellTest, LaunchPointsTheAccountsAtTheDataHostAndKeepsCookiesUserOnly) {
    ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:4567"));
    launch();
    EXPECT_EQ(VQAccountsManager::sharedManager()->baseURL(), "http://127.0.0.1:4567/v2/?");
    EXPECT_EQ(VQAccountsManager::baseURLForDataHost("data.example.net", false), "https://data.example.net:443/v2/?");
    platform::HTTPCookie cookie{"vqu_cookie", "abc", "127.0.0.1", "/",
                                true,         false, true,        platform::Date::fromTimeIntervalSince1970(4102444800.0)};
    platform::HTTPCookieStorage::sharedHTTPCookieStorage().setCookie(cookie);
    const auto jar = platform::FileLocations::applicationSupportDirectory() / "Cookies" / "cookies.txt";
    EXPECT_EQ(std::filesystem::status(jar).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A jar's write a process did not live to finish holds the session: the next launch removes it.
TEST_F(AppShellTest, LaunchSweepsTheCookieJarsUnfinishedWrites) {
    const auto folder = platform::FileLocations::applicationSupportDirectory() / "Cookies";
    std::filesystem::create_directories(folder);
    const auto unfinished = folder / ".cookies.txt.Ab3dE9";
    std::ofstream(unfinished) << "127.0.0.1\tFALSE\t/\tFALSE\t4102444800\tvqu_cookie\tsecret\n";
    launch();
    EXPECT_FALSE(std::filesystem::exists(unfinished));
}

TEST_F(AppShellTest, ALaunchListensOnlyWhenTheUserTurnedListeningAtLaunchOn) {
    for (const bool turnedOn : {false, true}) {
        SCOPED_TRACE(turnedOn);
        host_.reset();
        resetShell();
        int listened = 0;
        PeravoAppDelegate::setLaunchListener([&listened] { ++listened; });
        defaults().setBool(turnedOn, "search_on_startup");
        platform::ApplicationHost& host = launch();
        EXPECT_EQ(listened, turnedOn ? 1 : 0);
        // A return from the background is no launch: nothing listens but a tap.
        host.enterBackground();
        host.enterForeground();
        env_.drain();
        EXPECT_EQ(listened, turnedOn ? 1 : 0);
    }
}
