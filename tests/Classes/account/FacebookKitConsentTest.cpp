#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/FacebookKit.h"
#include "support/LoopbackServer.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using Kit = platform::FacebookKit;

// The kit's sign-in through the network's consent dialog, against the local service's stand-in
// and against a loopback server that answers as a hostile or broken network would.
class FacebookKitConsentTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetRegistry::resetAll();
        service_ = std::make_unique<service::VarnelloService>();
        auto port = service_->start(0);
        ASSERT_TRUE(port);
        Kit::shared().setGraphHost("http://127.0.0.1:" + std::to_string(*port) + "/graph");
        consentWith(true);
    }
    void consentWith(bool consent) {
        Kit::shared().setConsentPresenter([this, consent](const Kit::ConsentRequest& request, std::function<void(bool)> answer) {
            asked_ = request;
            answer(consent);
        });
    }
    std::optional<Kit::LoginResult> logIn() {
        std::optional<Kit::LoginResult> result;
        Kit::shared().logIn({"public_profile", "email"}, 0, [&](Kit::LoginResult r) { result = std::move(r); });
        env_.runUntil([&] { return result.has_value(); });
        return result;
    }

    platform::TestEnvironment env_;
    std::unique_ptr<service::VarnelloService> service_;
    std::optional<Kit::ConsentRequest> asked_;
};

TEST_F(FacebookKitConsentTest, AConsentGivesTheNetworkUsersTokenWithTheScopeAsked) {
    auto result = logIn();
    ASSERT_TRUE(result);
    ASSERT_FALSE(result->error) << result->error->description;
    ASSERT_FALSE(result->isCancelled);
    ASSERT_TRUE(asked_);
    EXPECT_EQ(asked_->userName, "Alice");
    const auto& token = Kit::shared().currentAccessToken();
    ASSERT_TRUE(token);
    EXPECT_EQ(token->tokenString, "fb-token-alice");
    EXPECT_EQ(token->permissions, (std::set<std::string>{"public_profile", "email"}));
    EXPECT_EQ(token->userID, "7001");
    EXPECT_TRUE(token->expirationDate);
    EXPECT_EQ(service_->socialConsent().grants(), 1);
}

TEST_F(FacebookKitConsentTest, ARefusalByTheUserOrTheNetworkIsACancelAndLeavesNoToken) {
    // The user says no: the network is not even asked for a token.
    consentWith(false);
    auto declined = logIn();
    ASSERT_TRUE(declined);
    EXPECT_TRUE(declined->isCancelled);
    EXPECT_FALSE(declined->error);
    EXPECT_EQ(service_->socialConsent().grants(), 0);

    consentWith(true);
    service_->socialConsent().setRefusing(true);
    auto refused = logIn();
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->isCancelled);
    EXPECT_FALSE(Kit::shared().currentAccessToken());
    EXPECT_EQ(service_->socialConsent().grants(), 0);
}

// Every unusable answer fails the login with the kit's error and sets no token; the dialog is
// shown only for a usable dialog answer.
TEST_F(FacebookKitConsentTest, HostileOrOversizedAnswersSetNoToken) {
    struct Case {
        const char* name;
        std::string dialog; // the dialog's answer; "{state}" is the state the kit sent
        std::string token;  // the token endpoint's answer
        bool dialogShown;
        int dialogStatus = 200;
        int tokenStatus = 200;
        int error = Kit::LoginBadAnswer;
    };
    const std::string goodDialog = R"({"state":"{state}","name":"Mallory"})";
    const std::string longName(Kit::kMaxUserNameLength + 1, 'm');
    const std::string longToken(Kit::kMaxTokenLength + 1, 't');
    const Case cases[] = {
        {"not JSON", "<html>", "", false},
        {"an array", "[1,2]", "", false},
        {"another dialog's state", R"({"state":"0000","name":"Mallory"})", "", false},
        {"a name too long", R"({"state":"{state}","name":")" + longName + R"("})", "", false},
        {"an oversized dialog", R"({"state":"{state}","name":"x","pad":")" + std::string(Kit::kMaxGraphAnswer, 'p') + R"("})", "",
         false},
        {"a token for another state", goodDialog, R"({"access_token":"abc","state":"0000"})", true},
        {"a token with a line break", goodDialog, R"({"access_token":"abc\ndef","state":"{state}"})", true},
        {"a token too long", goodDialog, R"({"access_token":")" + longToken + R"(","state":"{state}"})", true},
        {"no token", goodDialog, R"({"state":"{state}"})", true},
        // A failure status fails the step, however usable its body looks.
        {"a failing dialog", goodDialog, "", false, 500, 200, Kit::LoginServerError},
        {"a failing token step", goodDialog, R"({"access_token":"abc","state":"{state}"})", true, 200, 500,
         Kit::LoginServerError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LoopbackServer server;
        auto fill = [](std::string text, const std::string& query) {
            const auto at = query.find("state=");
            const std::string state = at == std::string::npos ? "" : query.substr(at + 6, 32);
            for (auto p = text.find("{state}"); p != std::string::npos; p = text.find("{state}")) text.replace(p, 7, state);
            return text;
        };
        std::string dialogQuery;
        server.handle("/graph/dialog/oauth", [&](const testsupport::LoopbackServer::Request& request) {
            dialogQuery = request.query;
            return testsupport::LoopbackServer::Response{
                c.dialogStatus, fill(c.dialog, request.query), "application/json", {}, 0};
        });
        server.handle("/graph/oauth/access_token", [&](const testsupport::LoopbackServer::Request&) {
            return testsupport::LoopbackServer::Response{c.tokenStatus, fill(c.token, dialogQuery), "application/json", {}, 0};
        });
        Kit::shared().setGraphHost(server.url("/graph"));
        asked_.reset();
        auto result = logIn();
        ASSERT_TRUE(result);
        ASSERT_TRUE(result->error);
        EXPECT_EQ(result->error->domain, Kit::kLoginErrorDomain);
        EXPECT_EQ(result->error->code, c.error);
        EXPECT_EQ(asked_.has_value(), c.dialogShown);
        EXPECT_FALSE(Kit::shared().currentAccessToken());
    }
}

TEST_F(FacebookKitConsentTest, ANetworkThatNeverAnswersFailsTheLoginAtTheTimeLimit) {
    testsupport::LoopbackServer server;
    server.hold("/graph/dialog/oauth");
    server.respond("/graph/dialog/oauth", 200, R"({"state":"x","name":"late"})", "application/json");
    Kit::shared().setGraphHost(server.url("/graph"));
    std::optional<Kit::LoginResult> result;
    Kit::shared().logIn({"public_profile", "email"}, 0, [&](Kit::LoginResult r) { result = std::move(r); });
    ASSERT_TRUE(server.waitForRequests(1, "/graph/dialog/oauth"));
    env_.advance(Kit::kGraphTimeout - 1);
    EXPECT_FALSE(result);
    env_.advance(1);
    env_.runUntil([&] { return result.has_value(); });
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->error);
    EXPECT_EQ(result->error->code, Kit::LoginUnreachable);
    EXPECT_FALSE(asked_);
    server.release();
}

} // namespace
