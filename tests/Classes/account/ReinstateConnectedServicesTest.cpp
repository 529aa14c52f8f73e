/*
 * Tests how the services listed in a sign-in reply are reconnected, by comparing the exact order
 * of the hooks that run. The fixture serves a canned reply from a loopback server and replaces the
 * account hooks with ones that append to a shared log. Each test sets the integration flag, signs
 * in so that the list is received, and then calls reinstateConnectedServices. The hooks answer at
 * once, so the log order follows directly from the order in which the controller works.
 */
#include "AccountServiceFixture.h"

#include "Classes/account/VQAccountHooks.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LoopbackServer.h"

namespace {

// The streaming records differ in what a reconnect can use: this one has a credential and a
// display name, the next lacks the name, and the third has just an access token. The table below
// expects a different route for each.
constexpr const char* kStreaming =
    R"(<service name="spotify" credential="cred" credential_expiration="1800000000" id="sp-user" display_name="Sam"/>)";
constexpr const char* kStreamingNoName = R"(<service name="spotify" credential="cred" id="sp-user"/>)";
constexpr const char* kStreamingOld = R"(<service name="spotify" access_token="old-sdk-token"/>)";
constexpr const char* kSocial = R"(<service name="twitter" access_token="t" access_token_secret="s"/>)";

// Signs in against a server whose record lists the given services, with every hook recording.
class ReinstateTest : public AccountServiceTest {
protected:
    // Call this after the log is cleared and the defaults are set, since sign-in and hooks work on
    // the current state.
    void signInWith(const std::string& services) {
        server_.respond(
            "/v2/", 200,
            "<r><login_vq_user logged_in=\"1\"><vq_user id=\"5\"><connected_services>" + services +
                "</connected_services><music_sources preferred_music_source=\"spotify\"/></vq_user></login_vq_user></r>",
            "text/xml");
        VQAccountsManager::sharedManager()->setBaseURL(server_.url("/v2/?"));
        auto& hooks = VQAccountHooks::current();
        // The reply prefers "spotify", which maps to 5 here, hence "default 5" in the logs. It is
        // separate from the 1 in "connect 1", which the controller passes in itself.
        hooks.playerTypeFromString = [](const std::string& s) { return s == "spotify" ? std::optional(5) : std::nullopt; };
        hooks.setDefaultPlayer = [this](int type) { log_.push_back("default " + std::to_string(type)); };
        hooks.connectStreamingService = [this](int type, const platform::Dictionary& options, std::function<void(bool)> done) {
            log_.push_back("connect " + std::to_string(type) + " " +
                           options.at("usernameConnectOptionKey").stringValue().value_or(""));
            // Answers before returning, so anything the controller does on success is logged ahead
            // of the next record.
            done(connectSucceeds_);
        };
        hooks.authorizeSocial = [this](const VQUserConnectedServiceRecord&, std::function<void()> done) {
            log_.push_back("social");
            done();
        };
        hooks.reloadSettings = [this] { log_.push_back("reload"); };
        hooks.startStreamingConnectTask = [this] { log_.push_back("connect task"); };
        hooks.showStreamingReconnectAlert = [this](std::function<void(bool)> answer) {
            log_.push_back("alert");
            // The user's answer is always yes, so the alert is followed by the connect task.
            answer(true);
        };
        ASSERT_TRUE(signIn("x@example.com", "password"));
    }

    testsupport::LoopbackServer server_;
    std::vector<std::string> log_;
    bool connectSucceeds_ = true;
};

using Log = std::vector<std::string>;

TEST_F(ReinstateTest, EachRecordReconnectsAsItCan) {
    struct Case {
        std::string services;
        bool streaming;
        bool integrationEnabled;
        Log expected;
    };
    // Order within the services string matters. With the integration off, streaming before social
    // logs nothing, while social before streaming still logs "social" and "reload".
    const Case cases[] = {
        {std::string(kStreaming) + kSocial, true, true, {"connect 1 sp-user", "default 5", "social", "reload"}},
        // Streaming links wait for the flag; the default player is then set at once.
        {std::string(kStreaming) + kSocial, false, true, {"social", "reload", "default 5"}},
        // The integration switched off stops everything after the streaming record.
        {std::string(kStreaming) + kSocial, true, false, {}},
        {std::string(kSocial) + kStreaming, true, false, {"social", "reload"}},
        {kStreamingNoName, true, true, {"connect task", "default 5"}},
        {kStreamingOld, true, true, {"alert", "connect task", "default 5"}},
    };
    for (const auto& c : cases) {
        // The stored account has to be gone before relaunch(), or the next case would not start
        // signed out.
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(VQAccountsManager::kVarnelloAccountDefaultsKey);
        ASSERT_TRUE(platform::UserDefaults::standardUserDefaults().synchronize());
        relaunch(); // signed out, so each sign-in is a fresh one
        log_.clear();
        platform::UserDefaults::standardUserDefaults().setBool(c.integrationEnabled,
                                                               VQVarnelloAccountService::kSpotifyIntegrationEnabledKey);
        signInWith(c.services);
        controller_->reinstateConnectedServices(c.streaming);
        EXPECT_EQ(log_, c.expected) << c.services << " streaming " << c.streaming;
        // The list is used once.
        log_.clear();
        controller_->reinstateConnectedServices(c.streaming);
        EXPECT_EQ(log_, Log{}) << c.services;
        // Read after the second call, which had no list left to work on.
        EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(inAppAnalyticsCustomDimension3), "None");
    }
}

TEST_F(ReinstateTest, AFailedStreamingConnectionLeavesTheDefaultPlayer) {
    connectSucceeds_ = false;
    platform::UserDefaults::standardUserDefaults().setBool(true, VQVarnelloAccountService::kSpotifyIntegrationEnabledKey);
    signInWith(kStreaming);
    controller_->reinstateConnectedServices(true);
    // Compared with the first table row, "default 5" is missing: the default player changes only
    // once the connection has succeeded.
    EXPECT_EQ(log_, Log{"connect 1 sp-user"});
}

} // namespace
