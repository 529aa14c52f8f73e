/*
 * Tests the first social network's manager from login through linking, profile storage and token
 * adoption to sign-out and posting. Responders set on the kit play the login and share dialogs,
 * while account calls and graph requests go to the fixture's local service. The kit's current
 * token, the user defaults and the credential store hold the state between steps, so tests prepare
 * them first and inspect them afterwards. Completions may arrive later, so the tests run the
 * environment's loop until a result is there.
 */
#include "Classes/account/VQSocialFacebookManager.h"
#include "Classes/account/VQSocialNetworkManager.h"
#include "Classes/account/VQUserConnectedServiceRecord.h"

#include "AccountServiceFixture.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/CredentialStore.h"
#include "platform/system/FacebookKit.h"
#include "support/RunUntilAdvancing.h"
#include "support/SocialFakes.h"

#include <gtest/gtest.h>

namespace {

using Kit = platform::FacebookKit;
using testsupport::socialError;

// Only the text and the permissions vary between tests; no expiry is given.
Kit::AccessToken facebookToken(std::string text, std::set<std::string> permissions) {
    return Kit::AccessToken{std::move(text), std::move(permissions), {}, "app", "", std::nullopt};
}

// The first network's target against the local service's account methods and graph.
class SocialFacebookManagerTest : public AccountServiceTest {
protected:
    void SetUp() override {
        AccountServiceTest::SetUp();
        // The port is known only once the base fixture is set up, so this has to come second.
        Kit::shared().setGraphHost("http://127.0.0.1:" + std::to_string(port_) + "/graph");
    }
    // The outer optional tells whether the completion was called at all, the inner one whether it
    // carried an error. A success is therefore a set outer value holding nullopt, which differs
    // from a call that never completed.
    std::optional<std::optional<platform::Error>> run(std::function<void(VQSocialNetwork::Completion)> start) {
        std::optional<std::optional<platform::Error>> result;
        start([&](std::optional<platform::Error> error) { result = error; });
        env_.runUntil([&] { return result.has_value(); });
        return result;
    }
    void respondToLogin(Kit::LoginResult result) {
        Kit::shared().setLoginResponder([result](const std::vector<std::string>&) { return result; });
    }
    std::shared_ptr<VQSocialFacebookManager> facebook() { return VQSocialFacebookManager::instance(); }
};

TEST_F(SocialFacebookManagerTest, LoginOutcomes) {
    // The fields are the kit's error, a flag and the token. With the flag set and no token, the
    // completion gets error 1.
    respondToLogin({std::nullopt, true, std::nullopt});
    EXPECT_EQ(run([&](auto c) { facebook()->authorizeForRegistration(c); }), testsupport::socialFailure(socialError(1)));
    EXPECT_FALSE(facebook()->isAuthorizing());

    // A token without "email" is no sign-up: error 3, and the kit forgets it.
    respondToLogin({std::nullopt, false, facebookToken("partial", {"public_profile"})});
    EXPECT_EQ(run([&](auto c) { facebook()->authorizeForRegistration(c); }), testsupport::socialFailure(socialError(3)));
    EXPECT_FALSE(Kit::shared().currentAccessToken());

    // An error from the kit must arrive unchanged, with its own domain and code 301, and not be
    // turned into one of the social errors.
    const platform::Error kitError("com.facebook.sdk.login", 301, "login failed");
    respondToLogin({kitError, false, std::nullopt});
    EXPECT_EQ(run([&](auto c) { facebook()->authorizeForRegistration(c); }), std::optional(std::optional(kitError)));
}

TEST_F(SocialFacebookManagerTest, AnExistingTokenWithoutEmailRunsTheLoginAgain) {
    // A current token is not enough in itself: this one lacks "email", so the manager has to go
    // back to the login. The counter proves that it did, exactly once.
    Kit::shared().setCurrentAccessToken(facebookToken("partial", {"public_profile"}));
    int logins = 0;
    Kit::shared().setLoginResponder([&](const std::vector<std::string>&) {
        ++logins;
        return Kit::LoginResult{std::nullopt, true, std::nullopt};
    });
    EXPECT_EQ(run([&](auto c) { facebook()->authorizeForRegistration(c); }), testsupport::socialFailure(socialError(1)));
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(facebook()->isAuthorizedForRegistration());
}

TEST_F(SocialFacebookManagerTest, ASignInLinksTheAccountAndKeepsTheTokenOutOfTheDefaults) {
    ASSERT_TRUE(signIn());
    // The login yields a token with both permissions, the token is sent to the account service in
    // a single link call, and the profile is then stored.
    respondToLogin({std::nullopt, false, facebookToken("good-token", {"public_profile", "email"})});
    EXPECT_EQ(run([&](auto c) { facebook()->authorizeForRegistration(c); }), testsupport::kNoSocialError);
    auto calls = service_->sharing().serviceCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].second.at("access_token"), "good-token");

    auto stored = platform::UserDefaults::standardUserDefaults().dictionaryForKey(VQSocialFacebookManager::kProfileDefaultsKey);
    ASSERT_TRUE(stored);
    // The defaults hold the profile without its token, while profile() returns the same data with
    // the token added. Code that needs the token must go through profile().
    EXPECT_FALSE(stored->count(VQSocialNetworkProfileAccessToken));
    EXPECT_EQ((*stored)[VQSocialNetworkProfileUserID].stringValue(), "7001");
    EXPECT_EQ((*stored)[VQSocialNetworkProfileCoverImageURL].stringValue(), "https://images.varnello.example/cover-7001.jpg");
    auto profile = facebook()->profile();
    ASSERT_TRUE(profile);
    EXPECT_EQ((*profile)[VQSocialNetworkProfileAccessToken].stringValue(), "good-token");
    EXPECT_TRUE(facebook()->isAuthorizedForRegistration());
}

TEST_F(SocialFacebookManagerTest, AnOldTokenInTheDefaultsMovesToTheCredentialStoreOnFirstRead) {
    // Sets up the old layout, with the token next to the display name in the defaults.
    platform::UserDefaults::standardUserDefaults().setObject(
        platform::Value(platform::Dictionary{{VQSocialNetworkProfileDisplayName, platform::Value("Alice")},
                                             {VQSocialNetworkProfileAccessToken, platform::Value("old-token")}}),
        VQSocialFacebookManager::kProfileDefaultsKey);
    // This read does the move: afterwards the defaults keep the name alone and the credential
    // store has the token.
    auto profile = facebook()->profile();
    ASSERT_TRUE(profile);
    EXPECT_EQ((*profile)[VQSocialNetworkProfileAccessToken].stringValue(), "old-token");
    auto stored = platform::UserDefaults::standardUserDefaults().dictionaryForKey(VQSocialFacebookManager::kProfileDefaultsKey);
    EXPECT_EQ(*stored, (platform::Dictionary{{VQSocialNetworkProfileDisplayName, platform::Value("Alice")}}));
    auto secret = platform::CredentialStore::shared().secretForKey(VQSocialFacebookManager::kProfileTokenCredentialKey);
    // The lookup result has two layers, and both must be set before the secret can be revealed.
    ASSERT_TRUE(secret && *secret);
    EXPECT_EQ((*secret)->reveal(), "old-token");
    // A second read still returns the token, although the defaults no longer contain it.
    EXPECT_EQ((*facebook()->profile())[VQSocialNetworkProfileAccessToken].stringValue(), "old-token");
}

TEST_F(SocialFacebookManagerTest, AGraphAnswerWithoutCoverOrIdLeavesThoseKeysOut) {
    // Missing fields must be absent from the dictionary, not stored as empty values, because the
    // whole dictionary is compared.
    const auto profile = VQSocialFacebookManager::profileFromGraph({{"name", platform::Value("Alice")}});
    EXPECT_EQ(profile, (platform::Dictionary{{VQSocialNetworkProfileDisplayName, platform::Value("Alice")}}));
    const auto withID = VQSocialFacebookManager::profileFromGraph({{"id", platform::Value("9")}});
    // The image URL is present although the answer held just an id, so it is derived from the id.
    // A cover has no such fallback.
    EXPECT_EQ(withID.count(VQSocialNetworkProfileImageURL), 1u);
    EXPECT_EQ(withID.count(VQSocialNetworkProfileCoverImageURL), 0u);
}

TEST_F(SocialFacebookManagerTest, TheServersTokenIsAdoptedOnlyWhenTheNetworkAcceptsIt) {
    // One record goes through three steps, and each step relies on the kit state left by the one
    // before: no token after the rejection, then "server-token", which the expired record must not
    // replace.
    auto record = std::make_shared<VQUserFacebookConnectedServiceRecord>();
    record->accessTokenExpiryDate = env_.clock().now().addingTimeInterval(3600);
    record->accessToken = service::ShareHandler::kRejectedToken;
    EXPECT_EQ(run([&](auto c) { facebook()->authorizeWithCredentials(record, c); }), testsupport::socialFailure(socialError(3)));
    EXPECT_FALSE(Kit::shared().currentAccessToken());

    record->accessToken = "server-token";
    EXPECT_EQ(run([&](auto c) { facebook()->authorizeWithCredentials(record, c); }), testsupport::kNoSocialError);
    ASSERT_TRUE(Kit::shared().currentAccessToken());
    EXPECT_EQ(Kit::shared().currentAccessToken()->tokenString, "server-token");

    // An expired record leaves a good local sign-in alone.
    record->accessToken = "another-token";
    // One second in the past by the environment's clock is enough to count as expired. The call
    // still completes without an error.
    record->accessTokenExpiryDate = env_.clock().now().addingTimeInterval(-1);
    EXPECT_EQ(run([&](auto c) { facebook()->authorizeWithCredentials(record, c); }), testsupport::kNoSocialError);
    EXPECT_EQ(Kit::shared().currentAccessToken()->tokenString, "server-token");
}

TEST_F(SocialFacebookManagerTest, SigningOutForgetsAutoShareEvenWhenUnlinkingFails) {
    ASSERT_TRUE(signIn());
    // Signing in needs the service, so it is stopped only afterwards.
    service_->stop(); // the unlink cannot reach the server
    platform::UserDefaults::standardUserDefaults().setBool(true, VQSocialFacebookManager::kAutoshareDefaultsKey);
    Kit::shared().setCurrentAccessToken(facebookToken("t", {"public_profile", "email"}));
    // The flag and the token are checked right after this call, before the loop runs again, so
    // forgetting them must not wait for the unlink.
    facebook()->deauthorize();
    EXPECT_FALSE(platform::UserDefaults::standardUserDefaults().boolForKey(VQSocialFacebookManager::kAutoshareDefaultsKey));
    EXPECT_FALSE(Kit::shared().currentAccessToken());
    // The unlink gives up on the clock once its retries are spent.
    EXPECT_TRUE(testsupport::runUntilAdvancing(
        env_, [] { return VQSocialNetworkManager::instance()->fetchersInFlight() == 0; }, 1.0));
}

TEST_F(SocialFacebookManagerTest, APostReportsTheDialogsOutcome) {
    VQShareObject object;
    // The url of the "global" section is the link that the dialog is expected to receive.
    object.sections["global"] = {{"url", platform::Value("https://share.example/t/1")}};
    std::optional<std::string> shown;
    // The returned bool is the dialog's outcome: false ends the post with error 1, true without an
    // error.
    Kit::shared().setShareResponder([&](const std::optional<std::string>& link) {
        shown = link;
        return false;
    });
    EXPECT_EQ(run([&](auto c) { facebook()->postShareObject(object, std::nullopt, c); }),
              testsupport::socialFailure(socialError(1)));
    EXPECT_EQ(shown, "https://share.example/t/1");
    Kit::shared().setShareResponder([](const std::optional<std::string>&) { return true; });
    EXPECT_EQ(run([&](auto c) { facebook()->postShareObject(object, std::nullopt, c); }), testsupport::kNoSocialError);

    // Without a responder the dialog is the user's: the post waits for their answer.
    Kit::shared().setShareResponder(nullptr);
    for (const bool posted : {false, true}) {
        std::function<void(bool)> answer;
        Kit::shared().setSharePresenter([&](const std::optional<std::string>& link, std::function<void(bool)> given) {
            shown = link;
            // Keeps the callback instead of calling it, so the test can look at the state while
            // the dialog is still open.
            answer = std::move(given);
        });
        shown.reset();
        std::optional<std::optional<platform::Error>> result;
        // run() would not do here, as it waits for a result that cannot come before the answer is
        // given.
        facebook()->postShareObject(object, std::nullopt, [&](std::optional<platform::Error> error) { result = error; });
        // Lets queued work run so that the presenter has been called; the result must still be
        // empty at this point.
        env_.drain();
        ASSERT_TRUE(answer);
        EXPECT_EQ(shown, "https://share.example/t/1");
        EXPECT_FALSE(result);
        answer(posted);
        env_.runUntil([&] { return result.has_value(); });
        EXPECT_EQ(result, posted ? testsupport::kNoSocialError : testsupport::socialFailure(socialError(1))) << posted;
    }
}

} // namespace
