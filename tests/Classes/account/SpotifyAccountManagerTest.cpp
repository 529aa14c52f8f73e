#include "AccountServiceFixture.h"
#include "AuthorisationRedirect.h"
#include "StreamingLinkFixture.h"

#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQSocialFacebookManager.h"
#include "Classes/account/VQSpotifyAccountManager.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VQUWindowAlertPresenterAdapter.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/VQUConnectToSpotifyServices.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUGlobalUITaskConnectToSpotify.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/VQFNetworkActivityIndicator.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/ApplicationHost.h"
#include "platform/system/CredentialStore.h"
#include "platform/system/InAppAnalyticsService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TintAdjustment.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

// The streaming link against the local service's stand-in, signed in to the own account.
class SpotifyAccountManagerTest : public StreamingLinkTest {
protected:
    using StreamingLinkTest::link;
    std::shared_ptr<VQSpotifyAccountManager> make() {
        auto manager = VQSpotifyAccountManager::create();
        manager->setURLOpener([this](const std::string& url) {
            opened_ = url;
            return true;
        });
        return manager;
    }
    // As the session makes it: on another thread, which hands it to the main thread. Here that
    // thread ends at once, so a request left on its loop would never be answered.
    std::shared_ptr<VQSpotifyAccountManager> makeOnAnotherThread() {
        std::shared_ptr<VQSpotifyAccountManager> manager;
        std::thread([&] { manager = make(); }).join();
        return manager;
    }
    // Signs in through the authorisation page and answers the redirect.
    bool link(VQSpotifyAccountManager& manager) {
        bool done = false, succeeded = false;
        manager.attemptLoginWithCompletionHandler([&](bool success, const std::optional<platform::Error>&) {
            done = true;
            succeeded = success;
        });
        if (!manager.handleOpenURL(redirectOf(port_, opened_))) return false;
        return testsupport::runUntilAdvancing(
                   env_, [&] { return done; }, 0.1) &&
               succeeded;
    }
};

TEST_F(SpotifyAccountManagerTest, OnlyTheRedirectWithTheSentStateExchangesAndTheTokenGoesToTheStore) {
    auto manager = make();
    EXPECT_FALSE(manager->hasOAuth2Credential());
    bool done = false;
    std::optional<platform::Error> failure;
    manager->attemptLoginWithCompletionHandler([&](bool success, const std::optional<platform::Error>& error) {
        done = success;
        failure = error;
    });
    ASSERT_NE(opened_.find("/streaming/authorize?"), std::string::npos);
    const std::string redirect = redirectOf(port_, opened_);
    ASSERT_EQ(redirect.rfind("varnello://auth/spotify?code=", 0), 0u) << redirect;
    const std::string state = redirect.substr(redirect.find("&state=") + 7);
    for (const std::string& refused :
         std::vector<std::string>{"varnello://auth/other?code=abc&state=" + state, "varnello://auth/spotify?code=abc&state=x",
                                  "varnello://auth/spotify?code=&state=" + state, "varnello://auth/spotify?state=" + state,
                                  "https://example.org/?code=abc&state=" + state})
        EXPECT_FALSE(manager->handleOpenURL(refused)) << refused;
    ASSERT_TRUE(manager->handleOpenURL(redirect));
    EXPECT_FALSE(manager->handleOpenURL(redirect)); // a code is exchanged once
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return done; }, 0.1));
    EXPECT_FALSE(failure);
    EXPECT_TRUE(manager->isLoggedIn());
    EXPECT_TRUE(manager->hasOAuth2Credential());
    EXPECT_TRUE(manager->premiumUser());
    EXPECT_EQ(manager->territory(), "GB");
    EXPECT_EQ(manager->username().rfind("streamer-", 0), 0u);

    auto& defaults = platform::UserDefaults::standardUserDefaults();
    auto token = platform::CredentialStore::shared().secretForKey(VQSpotifyAccountManager::kCredentialKey);
    ASSERT_TRUE(token && *token);
    EXPECT_TRUE(defaults.objectForKey(VQSpotifyAccountManager::kLegacyCredentialDefaultsKey).isNull());
    // The expiry keeps its fraction (a float would lose minutes) and counts up to its second.
    const double expiry = defaults.doubleForKey(VQSpotifyAccountManager::kExpirationDefaultsKey);
    EXPECT_EQ(expiry, manager->credentialExpiration());
    EXPECT_NE(expiry, double(float(expiry)));
    env_.clock().setNow(platform::Date::fromTimeIntervalSince1970(expiry));
    EXPECT_FALSE(manager->expiredSpotifyCredential());
    env_.clock().setNow(platform::Date::fromTimeIntervalSince1970(expiry + 0.001));
    EXPECT_TRUE(manager->expiredSpotifyCredential());

    // Already linked and logged in: answered at once, nothing opened.
    env_.clock().setNow(platform::Date::fromTimeIntervalSince1970(expiry - 60));
    opened_.clear();
    bool again = false;
    manager->attemptLoginWithCompletionHandler([&](bool success, const auto&) { again = success; });
    EXPECT_TRUE(again);
    EXPECT_TRUE(opened_.empty());
}

TEST_F(SpotifyAccountManagerTest, TracksGoToThePlaylistMadeOnceAfterTheLinkAndLogoutAnswersAWaitingAdd) {
    std::vector<int> players;
    VQAccountHooks::current().setDefaultPlayer = [&](int type) { players.push_back(type); };
    auto manager = make();
    ASSERT_TRUE(link(*manager));
    EXPECT_EQ(players, std::vector<int>{5}) << "a premium link plays full songs";
    // The link looks the playlist up and, as the server knows none, makes it.
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return !manager->playlistId().empty(); }, 0.1));
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(VQSpotifyAccountManager::kPlaylistDefaultsKey),
              manager->playlistId());

    const auto add = [&](const std::string& uri) {
        std::optional<std::pair<bool, std::optional<platform::Error>>> result;
        manager->addTrackToPlaylistWithSpotifyId(
            uri, [&](bool success, const std::optional<platform::Error>& error) { result = std::make_pair(success, error); });
        EXPECT_TRUE(testsupport::runUntilAdvancing(
            env_, [&] { return result.has_value(); }, 0.1));
        return result.value_or(std::make_pair(false, std::nullopt));
    };
    EXPECT_TRUE(add("spotify:track:one").first);
    EXPECT_TRUE(add("spotify:track:two").first);
    const auto playlists = service_->streaming().playlistTracks();
    ASSERT_EQ(playlists.size(), 1u);
    EXPECT_EQ(playlists.begin()->first, manager->playlistId());
    EXPECT_EQ(playlists.begin()->second, (std::vector<std::string>{"spotify:track:one", "spotify:track:two"}));

    // A track waiting for a refresh hears of the sign-out.
    env_.clock().setNow(platform::Date::fromTimeIntervalSince1970(manager->credentialExpiration() + 1));
    std::optional<platform::Error> waiting;
    manager->addTrackToPlaylistWithSpotifyId("spotify:track:three",
                                             [&](bool, const std::optional<platform::Error>& error) { waiting = error; });
    manager->logout();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->code, VQAccountControllerError::Cancelled);
    EXPECT_TRUE(manager->playlistId().empty());
    VQAccountHooks::current().setDefaultPlayer = nullptr;
}

// The link's own playlist lookup may still be out when tracks arrive: they wait for it rather
// than racing it with a second lookup, and a newer track answers the one it replaces.
TEST_F(SpotifyAccountManagerTest, TracksRightAfterTheLinkWaitForItsPlaylistAndTheNewerOneIsAdded) {
    auto manager = make();
    ASSERT_TRUE(link(*manager));
    std::vector<std::pair<std::string, bool>> answers;
    for (std::string uri : {"spotify:track:one", "spotify:track:two"})
        manager->addTrackToPlaylistWithSpotifyId(
            uri, [&answers, uri](bool success, const std::optional<platform::Error>&) { answers.emplace_back(uri, success); });
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return answers.size() == 2; }, 0.1));
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, bool>>{{"spotify:track:one", false}, {"spotify:track:two", true}}));
    const auto playlists = service_->streaming().playlistTracks();
    ASSERT_EQ(playlists.size(), 1u);
    // The replaced request may have left already (the lookup can answer before the adds), and then
    // it may reach the service before or after the replacing one; the replacing one is sent once,
    // never without its track.
    const auto& tracks = playlists.begin()->second;
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "spotify:track:two"), 1);
    EXPECT_LE(std::count(tracks.begin(), tracks.end(), "spotify:track:one"), 1);
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), std::string()), 0);
}

TEST_F(SpotifyAccountManagerTest, ALinkOutlivesTheProcessAndLogoutAnswersWaitingCallsAsCancelled) {
    auto manager = make();
    ASSERT_TRUE(link(*manager));
    const std::string username = manager->username();

    // A new process finds the link and checks its token, on the main thread.
    manager.reset();
    auto again = makeOnAnotherThread();
    EXPECT_TRUE(again->hasOAuth2Credential());
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return again->isLoggedIn(); }, 0.1));
    EXPECT_EQ(again->username(), username);

    std::optional<platform::Error> waiting;
    again->logout(); // while logged in: nothing waits
    again->attemptLoginWithCompletionHandler([&](bool, const std::optional<platform::Error>& error) { waiting = error; });
    again->logout();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->code, VQAccountControllerError::Cancelled);
    EXPECT_FALSE(again->isLoggedIn());
    EXPECT_FALSE(again->hasOAuth2Credential());
    EXPECT_FALSE(*platform::CredentialStore::shared().secretForKey(VQSpotifyAccountManager::kCredentialKey));
    EXPECT_TRUE(
        platform::UserDefaults::standardUserDefaults().objectForKey(VQSpotifyAccountManager::kUsernameDefaultsKey).isNull());
}

TEST_F(SpotifyAccountManagerTest, ASignOutBeforeTheStoredLinksCheckStartsSendsNothing) {
    auto manager = make();
    ASSERT_TRUE(link(*manager));
    ASSERT_TRUE(runUntil([] { return VQFNetworkActivityIndicator::activityCount() == 0; }));
    manager.reset();
    auto again = makeOnAnotherThread();
    again->logout();
    // The main loop runs its tasks in order: once this one has run, the check would have started.
    bool reached = false;
    platform::RunLoop::mainLoop()->perform([&] { reached = true; });
    ASSERT_TRUE(runUntil([&] { return reached; }));
    EXPECT_EQ(VQFNetworkActivityIndicator::activityCount(), 0u) << "a token request after the sign-out";
    EXPECT_FALSE(again->hasCredential());
}

TEST_F(SpotifyAccountManagerTest, ATokenLeftInTheDefaultsMovesToTheStoreOnce) {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(platform::Value("old-token"), VQSpotifyAccountManager::kLegacyCredentialDefaultsKey);
    auto manager = make();
    EXPECT_TRUE(defaults.objectForKey(VQSpotifyAccountManager::kLegacyCredentialDefaultsKey).isNull());
    EXPECT_EQ(platform::CredentialStore::shared().secretForKey(VQSpotifyAccountManager::kCredentialKey).value()->reveal(),
              "old-token");
    EXPECT_FALSE(manager->hasOAuth2Credential()); // no expiry was stored with it
}

// Through the application: the session's manager takes the redirect handed to the application.
TEST_F(SpotifyAccountManagerTest, TheApplicationHandsTheRedirectToTheSessionsManager) {
    auto manager = VQSession::sharedInstance()->spotifyAccountManager();
    EXPECT_EQ(VQSession::sharedInstance()->spotifyAccountManager(), manager);
    manager->setURLOpener([this](const std::string& url) {
        opened_ = url;
        return true;
    });
    bool done = false;
    manager->attemptLoginWithCompletionHandler([&](bool success, const auto&) { done = success; });
    platform::ApplicationHost host(PeravoAppDelegate::sharedInstance());
    ASSERT_TRUE(PeravoAppDelegate::sharedInstance()->openURL(host, redirectOf(port_, opened_)));
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return done; }, 0.1));
    EXPECT_TRUE(manager->isLoggedIn());
}

// What a new link records: the auto-add switch, the analytics, the server told of the service
// (its notification on the main thread) and the service made the active one.
TEST_F(SpotifyAccountManagerTest, ANewLinkTurnsAutoAddOnTellsTheServerAndRecordsItsAnalytics) {
    std::vector<bool> autoAdd;
    std::vector<int> activated;
    auto& hooks = VQAccountHooks::current();
    hooks.setAutoAddToPlaylist = [&](bool on) { autoAdd.push_back(on); };
    hooks.makeStreamingServiceActive = [&](int type, std::function<void(bool)> done) {
        activated.push_back(type);
        done(true);
    };
    std::vector<std::thread::id> posted;
    auto observer = platform::NotificationCenter::defaultCenter().addObserver(
        VQSpotifyAccountManager::kActiveServiceChangedNotification, nullptr,
        [&](const platform::Notification&) { posted.push_back(std::this_thread::get_id()); });
    auto manager = make();
    ASSERT_TRUE(link(*manager));
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return !posted.empty(); }, 0.1));
    platform::NotificationCenter::defaultCenter().removeObserver(observer);
    EXPECT_EQ(posted, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(service_->streaming().streamingServicesSet(), std::vector<std::string>{"spotify"});
    EXPECT_EQ(autoAdd, std::vector<bool>{true});
    EXPECT_EQ(activated, std::vector<int>{1});
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(inAppAnalyticsCustomDimension3), "Spotify Premium");
    auto profile = platform::InAppAnalyticsService::shared()->calls("setValueForProfileAttribute");
    ASSERT_FALSE(profile.empty());
    EXPECT_EQ(profile.back().arguments.at(0).string(), "Yes");
    EXPECT_EQ(profile.back().arguments.at(1).string(), "Spotify Connected");

    // A refresh neither switches auto-add on again nor tells the server.
    env_.clock().setNow(platform::Date::fromTimeIntervalSince1970(manager->credentialExpiration() + 1));
    std::optional<VQSpotifyAccountManager::Session> session;
    manager->validSession([&](std::optional<VQSpotifyAccountManager::Session> s) { session = std::move(s); });
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return session.has_value(); }, 0.1));
    EXPECT_EQ(autoAdd, std::vector<bool>{true});
    EXPECT_EQ(service_->streaming().streamingServicesSet().size(), 1u);
}

// A reply without a usable credential (here a code the server never issued) fails the sign-in
// and records the user as unlinked.
TEST_F(SpotifyAccountManagerTest, AnExchangeTheServerRefusesFailsAndRecordsNoLink) {
    auto manager = make();
    std::optional<std::pair<bool, std::optional<platform::Error>>> result;
    manager->attemptLoginWithCompletionHandler(
        [&](bool success, const std::optional<platform::Error>& error) { result = std::make_pair(success, error); });
    const std::string redirect = redirectOf(port_, opened_);
    const std::string state = redirect.substr(redirect.find("&state=") + 7);
    ASSERT_TRUE(manager->handleOpenURL("varnello://auth/spotify?code=never-issued&state=" + state));
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return result.has_value(); }, 0.1));
    EXPECT_FALSE(result->first);
    ASSERT_TRUE(result->second);
    EXPECT_EQ(result->second->code, 200);
    EXPECT_FALSE(manager->hasOAuth2Credential());
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(inAppAnalyticsCustomDimension3), "None");
    auto profile = platform::InAppAnalyticsService::shared()->calls("setValueForProfileAttribute");
    ASSERT_FALSE(profile.empty());
    EXPECT_EQ(profile.back().arguments.at(0).string(), "No");
}

// Left to its own opener, a sign-in follows the local service's page to its redirect and links;
// with the service gone it ends, failed, rather than waiting for a redirect that never comes.
TEST_F(SpotifyAccountManagerTest, TheOwnOpenerFollowsTheLocalPageOrFailsWithTheServiceGone) {
    for (const bool served : {false, true}) {
        SCOPED_TRACE(served ? "served" : "gone");
        // Nothing listens on port 1.
        ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(served ? port_ : 1)));
        auto manager = VQSpotifyAccountManager::create();
        std::optional<bool> result;
        manager->attemptLoginWithCompletionHandler(
            [&](bool success, const std::optional<platform::Error>&) { result = success; });
        ASSERT_TRUE(testsupport::runUntilAdvancing(
            env_, [&] { return result.has_value(); }, 0.1));
        EXPECT_EQ(*result, served);
        EXPECT_EQ(manager->hasOAuth2Credential(), served);
    }
}

// Sessions: at once while the token is valid; after a refresh when it has expired, where a
// newer request replaces (and answers) a waiting one; none when the refresh fails.
TEST_F(SpotifyAccountManagerTest, ValidSessionRefreshesAnExpiredTokenFirst) {
    auto manager = make();
    ASSERT_TRUE(link(*manager));
    const auto storedToken = [] {
        return platform::CredentialStore::shared().secretForKey(VQSpotifyAccountManager::kCredentialKey).value()->reveal();
    };
    const std::string first = storedToken();
    std::vector<std::optional<VQSpotifyAccountManager::Session>> answers;
    const auto ask = [&] {
        manager->validSession([&](std::optional<VQSpotifyAccountManager::Session> s) { answers.push_back(std::move(s)); });
    };
    ask();
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0]->accessToken.reveal(), first);
    EXPECT_EQ(answers[0]->username, manager->username());
    EXPECT_EQ(answers[0]->expirationDate, manager->credentialExpiration());

    env_.clock().setNow(platform::Date::fromTimeIntervalSince1970(manager->credentialExpiration() + 1));
    ask();
    ask();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1]) << "the replaced request is answered with none";
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return answers.size() == 3; }, 0.1));
    ASSERT_TRUE(answers[2]);
    EXPECT_NE(answers[2]->accessToken.reveal(), first);
    EXPECT_EQ(answers[2]->accessToken.reveal(), storedToken());

    // Signed out of the own account, the server refreshes nothing.
    ASSERT_TRUE(controller_->logout());
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return !VQVarnelloAccountService::hasExisitingCookies(); }, 0.1));
    env_.clock().setNow(platform::Date::fromTimeIntervalSince1970(manager->credentialExpiration() + 1));
    ask();
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return answers.size() == 4; }, 0.1));
    EXPECT_FALSE(answers[3]);
}

// A link the account server kept: taken over and checked; an expired one refreshed first; one
// without a credential answers false. The switch follows the stored choice.
TEST_F(SpotifyAccountManagerTest, AStoredLinkIsCheckedOrRefreshedAndOneWithoutCredentialFails) {
    std::vector<bool> autoAdd;
    VQAccountHooks::current().setAutoAddToPlaylist = [&](bool on) { autoAdd.push_back(on); };
    std::string token, username, displayName;
    double expiration = 0;
    {
        auto first = make();
        ASSERT_TRUE(link(*first));
        token = platform::CredentialStore::shared().secretForKey(VQSpotifyAccountManager::kCredentialKey).value()->reveal();
        username = first->username();
        displayName = first->displayName();
        expiration = first->credentialExpiration();
        first->logout(); // the server keeps the link
    }
    autoAdd.clear();
    const auto takeOver = [&](const std::string& credential, double expiry) {
        auto manager = make();
        std::optional<bool> result;
        manager->private_spotifyLoginUsingCredentials(credential, expiry, username, displayName, false,
                                                      [&](bool success) { result = success; });
        EXPECT_TRUE(testsupport::runUntilAdvancing(
            env_, [&] { return result.has_value(); }, 0.1));
        return std::make_pair(manager, result.value_or(false));
    };
    auto [kept, keptResult] = takeOver(token, expiration);
    EXPECT_TRUE(keptResult);
    EXPECT_TRUE(kept->isLoggedIn());
    EXPECT_TRUE(kept->hasOAuth2Credential());
    EXPECT_EQ(kept->username(), username);
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(VQSpotifyAccountManager::kDisplayNameDefaultsKey),
              displayName);
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults()
                    .objectForKey(VQSpotifyAccountManager::kLegacyCredentialDefaultsKey)
                    .isNull());
    EXPECT_EQ(autoAdd, std::vector<bool>{false});
    kept->logout();

    env_.clock().setNow(platform::Date::fromTimeIntervalSince1970(expiration + 1));
    auto [refreshed, refreshedResult] = takeOver(token, expiration);
    EXPECT_TRUE(refreshedResult);
    EXPECT_NE(platform::CredentialStore::shared().secretForKey(VQSpotifyAccountManager::kCredentialKey).value()->reveal(), token);
    refreshed->logout();

    auto [none, noneResult] = takeOver("", expiration);
    EXPECT_FALSE(noneResult);
    EXPECT_FALSE(none->hasOAuth2Credential());
    EXPECT_FALSE(*platform::CredentialStore::shared().secretForKey(VQSpotifyAccountManager::kCredentialKey));
}

// Coming back from the authorisation page without a code cancels the waiting sign-in and says
// so, except while a code is exchanged or the social sign-in runs.
TEST_F(SpotifyAccountManagerTest, ReturningWithoutACodeCancelsTheWaitingSignIn) {
    auto manager = make();
    std::vector<std::optional<platform::Error>> errors;
    const auto start = [&] {
        manager->attemptLoginWithCompletionHandler(
            [&](bool, const std::optional<platform::Error>& error) { errors.push_back(error); });
    };
    start();
    VQSocialFacebookManager::instance()->setIsAuthorizing(true);
    manager->cancelConnectTaskIfAppropriate();
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());
    VQSocialFacebookManager::instance()->setIsAuthorizing(false);

    const std::string redirect = redirectOf(port_, opened_);
    // The window was dimmed while the browser had the sign-in; abandoning it brings its tint back.
    auto windowController = VQUWindowViewController::initWithRootViewController(std::make_shared<platform::ViewController>());
    VQUIAssistant::sharedInstance()->setAppWideWindowViewController(
        VQUWindowAlertPresenterAdapter::adapterForWindowViewController(windowController));
    platform::setTintAdjustmentMode(*windowController->view(), platform::TintAdjustmentMode::Dimmed);
    manager->cancelConnectTaskIfAppropriate();
    EXPECT_EQ(platform::effectiveTintAdjustmentMode(*windowController->view()->subviews().front()),
              platform::TintAdjustmentMode::Normal);
    VQUIAssistant::sharedInstance()->setAppWideWindowViewController(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    ASSERT_TRUE(errors[0]);
    EXPECT_EQ(errors[0]->code, VQAccountControllerError::Cancelled);
    auto alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), VQULocalizedString::storeControllerStoreFailedToConnect());
    alerts[0]->tapButton(0);
    EXPECT_FALSE(manager->handleOpenURL(redirect)) << "the abandoned sign-in's redirect is no longer awaited";

    // While the code is exchanged the return is no abandonment.
    start();
    ASSERT_TRUE(manager->handleOpenURL(redirectOf(port_, opened_)));
    manager->cancelConnectTaskIfAppropriate();
    EXPECT_EQ(errors.size(), 1u);
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return errors.size() == 2; }, 0.1));
    EXPECT_FALSE(errors[1]);
}

namespace {

bool valueHolds(const platform::Value& value, const std::string& secret) {
    if (value.isString()) return value.string().find(secret) != std::string::npos;
    if (value.isArray())
        for (const auto& element : value.array())
            if (valueHolds(element, secret)) return true;
    if (value.isDictionary())
        for (const auto& [key, element] : value.dictionary())
            if (key.find(secret) != std::string::npos || valueHolds(element, secret)) return true;
    return false;
}

// The files under the root that hold the text, but the credential store's.
std::vector<std::string> filesHolding(const std::filesystem::path& root, const std::string& secret) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().parent_path().filename() == "Credentials") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (content.find(secret) != std::string::npos) found.push_back(entry.path().lexically_relative(root).string());
    }
    return found;
}

} // namespace

// A whole link's life: the codes, tokens and the account cookie reach the credential store, the
// cookie jar and the servers on the loopback, and nothing else: not the output, the defaults or
// other files, the analytics, or an error's text.
TEST_F(SpotifyAccountManagerTest, NoCodeTokenOrCookieLeavesTheStoreOrTheWire) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::vector<std::string> secrets;
    std::vector<platform::Value> told; // the errors callers heard
    for (const auto& cookie : platform::HTTPCookieStorage::sharedHTTPCookieStorage().cookies()) secrets.push_back(cookie.value);
    const auto storedToken = [&] {
        if (auto token = platform::CredentialStore::shared().secretForKey(VQSpotifyAccountManager::kCredentialKey);
            token && *token)
            secrets.push_back((*token)->reveal());
    };
    const auto errorText = [&](const std::optional<platform::Error>& error) {
        if (error)
            told.push_back(platform::Value(platform::Dictionary{{"text", platform::Value(error->localizedDescription())},
                                                                {"info", platform::Value(error->userInfo)}}));
    };

    auto manager = make();
    // A code the server refuses, then one it takes.
    bool done = false;
    manager->attemptLoginWithCompletionHandler([&](bool, const std::optional<platform::Error>& error) {
        errorText(error);
        done = true;
    });
    std::string redirect = redirectOf(port_, opened_);
    secrets.push_back(redirect.substr(redirect.find("code=") + 5, redirect.find('&') - redirect.find("code=") - 5));
    const std::string state = redirect.substr(redirect.find("&state=") + 7);
    secrets.push_back("refused-code-" + state);
    ASSERT_TRUE(manager->handleOpenURL("varnello://auth/spotify?code=" + secrets.back() + "&state=" + state));
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return done; }, 0.1));
    manager->attemptLoginWithCompletionHandler([&](bool, const std::optional<platform::Error>& error) { errorText(error); });
    redirect = redirectOf(port_, opened_);
    secrets.push_back(redirect.substr(redirect.find("code=") + 5, redirect.find('&') - redirect.find("code=") - 5));
    ASSERT_TRUE(manager->handleOpenURL(redirect));
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return manager->isLoggedIn(); }, 0.1));
    storedToken();

    // A track added, the token refreshed for a session, a track to a playlist the service lost.
    std::optional<bool> added;
    manager->addTrackToPlaylistWithSpotifyId("spotify:track:one", [&](bool success, const std::optional<platform::Error>& e) {
        errorText(e);
        added = success;
    });
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return added.has_value(); }, 0.1));
    env_.clock().setNow(platform::Date::fromTimeIntervalSince1970(manager->credentialExpiration() + 1));
    std::optional<VQSpotifyAccountManager::Session> session;
    manager->validSession([&](std::optional<VQSpotifyAccountManager::Session> s) { session = std::move(s); });
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return session.has_value(); }, 0.1));
    storedToken();
    std::cout << "session of " << session->username << ": " << session->accessToken << '\n';
    platform::UserDefaults::standardUserDefaults().setObject(platform::Value("gone"),
                                                             VQSpotifyAccountManager::kPlaylistDefaultsKey);
    env_.clock().setNow(platform::Date::fromTimeIntervalSince1970(manager->credentialExpiration() - 60));
    manager.reset();
    manager = make(); // a new process finds the link; its playlist is gone
    added.reset();
    manager->addTrackToPlaylistWithSpotifyId("spotify:track:two", [&](bool success, const std::optional<platform::Error>& e) {
        errorText(e);
        added = success;
    });
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return added.has_value(); }, 0.1));
    EXPECT_FALSE(*added);
    manager->logout();
    (void)platform::UserDefaults::standardUserDefaults().synchronize();

    const std::string output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    ASSERT_GE(secrets.size(), 5u);
    EXPECT_NE(output.find("<redacted>"), std::string::npos);
    EXPECT_GE(told.size(), 2u) << "the refused code and the lost playlist";
    const auto analytics = platform::InAppAnalyticsService::shared()->calls();
    for (const auto& secret : secrets) {
        ASSERT_FALSE(secret.empty());
        EXPECT_EQ(output.find(secret), std::string::npos) << "printed";
        for (const auto& error : told) EXPECT_FALSE(valueHolds(error, secret)) << "told: " << error.description();
        for (const auto& call : analytics)
            for (const auto& argument : call.arguments) EXPECT_FALSE(valueHolds(argument, secret)) << call.operation;
        for (const auto& file : filesHolding(env_.dataRoot(), secret))
            EXPECT_EQ(file, "cookies.txt") << "a secret is kept in " << file;
    }
}

namespace {

// The connect task's reach into the application: the own account is signed in and the
// authorisation is the session's streaming manager's; the rest shows nothing.
class SessionConnectServices : public VQUConnectToSpotifyServices {
public:
    bool isOwnAccountLoggedIn() override { return true; }
    void doCreateSignInFlowWithoutIntroScreen(bool, std::function<void()>) override {}
    void attemptLogin(std::function<void(bool, std::optional<long>)> completion) override {
        VQSession::sharedInstance()->spotifyAccountManager()->attemptLoginWithCompletionHandler(
            [completion](bool success, const std::optional<platform::Error>& error) {
                completion(success, error ? std::optional<long>(error->code) : std::nullopt);
            });
    }
    bool isStreamingAccountLoggedIn() override { return VQSession::sharedInstance()->spotifyAccountManager()->isLoggedIn(); }
    bool isPremiumUser() override { return false; }
    void presentAlertViewController(const platform::ViewControllerPtr&, platform::Size, AlertDelegate,
                                    std::function<void()> completion) override {
        if (completion) completion();
    }
    void dismissAlertViewController(const platform::ViewControllerPtr&, bool, std::function<void()> completion) override {
        if (completion) completion();
    }
    bool isAlertViewControllerPresent(const platform::ViewControllerPtr&) override { return false; }
    void showAlert(const std::string&, const std::string&, const std::string&, long, std::function<void(long)>) override {}
    void dismissAlert(long, bool) override {}
    std::string addTaskProgress(long) override { return "progress"; }
    void removeTaskProgressWithIdentifier(const std::string&) override {}
    void logUiEvent(const std::string&, const std::string&, const std::string&, const std::string&,
                    const platform::Dictionary&) override {}
    void enterFrontPage() override {}
    void setProfileAttribute(const std::string&, const std::string&) override {}
};

} // namespace

// Through the application: becoming active while the connect task waits for an authorisation
// that never came back ends it as cancelled and says so.
TEST_F(SpotifyAccountManagerTest, BecomingActiveWithoutTheRedirectEndsTheConnectTask) {
    VQSession::sharedInstance()->spotifyAccountManager()->setURLOpener([](const std::string&) { return true; });
    auto tasks = VQUGlobalTaskViewController::initWithLocalRootViewController(std::make_shared<platform::ViewController>());
    VQUIAssistant::sharedInstance()->setGlobalTaskViewController(tasks);
    auto task = std::make_shared<VQUGlobalUITaskConnectToSpotify>(std::make_shared<SessionConnectServices>());
    ASSERT_TRUE(tasks->submitUniqueGlobalUITask(task));
    env_.drain();
    ASSERT_TRUE(tasks->isExecutingTaskOfClass<VQUGlobalUITaskConnectToSpotify>());

    platform::ApplicationHost host(PeravoAppDelegate::sharedInstance());
    PeravoAppDelegate::sharedInstance()->didBecomeActive(host);
    env_.drain();
    EXPECT_FALSE(tasks->isExecutingTaskOfClass<VQUGlobalUITaskConnectToSpotify>());
    auto alerts = platform::AlertView::visibleAlerts();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.front()->title(), VQULocalizedString::storeControllerStoreFailedToConnect());
    VQUIAssistant::sharedInstance()->setGlobalTaskViewController(nullptr);
}
