#include "AccountServiceFixture.h"

#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQSpotifyAccountManager.h"
#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/VQSession.h"
#include "Classes/net/VQServerHosts.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/ApplicationHost.h"
#include "platform/system/CredentialStore.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The Location of a GET answer, read without following it (as a browser hands the redirect
// to the application).
std::string redirectOf(std::uint16_t port, const std::string& url) {
    const std::string origin = "http://127.0.0.1:" + std::to_string(port);
    if (url.rfind(origin, 0) != 0) return {};
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request =
            "GET " + url.substr(origin.size()) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        if (::send(fd, request.data(), request.size(), 0) == ssize_t(request.size())) {
            char buffer[4096];
            for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, std::size_t(n));
        }
    }
    ::close(fd);
    const auto at = answer.find("\r\nLocation: ");
    if (at == std::string::npos) return {};
    const auto start = at + 12;
    return answer.substr(start, answer.find("\r\n", start) - start);
}

} // namespace

// The streaming link against the local service's stand-in, signed in to the own account.
class SpotifyAccountManagerTest : public AccountServiceTest {
protected:
    void SetUp() override {
        AccountServiceTest::SetUp();
        ASSERT_TRUE(signIn());
        ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(port_)));
    }
    std::shared_ptr<VQSpotifyAccountManager> make() {
        auto manager = VQSpotifyAccountManager::create();
        manager->setURLOpener([this](const std::string& url) {
            opened_ = url;
            return true;
        });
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

    std::string opened_;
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

TEST_F(SpotifyAccountManagerTest, ALinkOutlivesTheProcessAndLogoutAnswersWaitingCallsAsCancelled) {
    auto manager = make();
    ASSERT_TRUE(link(*manager));
    const std::string username = manager->username();

    // A new process finds the link and checks its token.
    manager.reset();
    auto again = make();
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
