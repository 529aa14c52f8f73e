/*
 * Tests the registry of social networks: which targets it sets up, how it encodes server calls,
 * and how it connects, disconnects and refreshes linked services. Fakes installed through
 * installTargets replace every network but the first, which is the real manager. The plain tests
 * need no server, while the fixture tests sign in against the local service and wait for
 * completions by running the environment's loop. Installed targets are shared by the whole
 * process, so each test that sets them clears them again.
 */
#include "Classes/account/VQSocialFacebookManager.h"
#include "Classes/account/VQSocialNetworkManager.h"

#include "AccountServiceFixture.h"
#include "platform/system/FacebookKit.h"
#include "support/SocialFakes.h"

#include <gtest/gtest.h>

namespace {

using testsupport::FakeSocialNetwork;

std::vector<int> typesOf(const std::vector<std::shared_ptr<VQSocialNetwork>>& networks) {
    std::vector<int> types;
    for (const auto& n : networks) types.push_back(n->type());
    return types;
}

TEST(SocialNetworkRegistryTest, SetupRegistersTheFiveTargetsInOrder) {
    platform::TestEnvironment env;
    auto second = std::make_shared<FakeSocialNetwork>(2);
    auto email = std::make_shared<FakeSocialNetwork>(3);
    auto sms = std::make_shared<FakeSocialNetwork>(4);
    auto copy = std::make_shared<FakeSocialNetwork>(5);
    // Four factories are given and the fifth member stays empty. The first network is not among
    // them, since setup() takes it from VQSocialFacebookManager::instance().
    VQSocialNetworkManager::installTargets(
        {[=] { return second; }, [=] { return email; }, [=] { return sms; }, [=] { return copy; }, {}});
    auto registry = VQSocialNetworkManager::instance();
    // Creating the registry registers nothing; the networks appear only after setup().
    EXPECT_TRUE(registry->socialNetworks().empty());
    registry->setup();
    EXPECT_EQ(typesOf(registry->socialNetworks()), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(registry->socialNetworks()[0], VQSocialFacebookManager::instance());
    // Drops the factories, which hold the fakes by value, so that they do not reach later tests.
    VQSocialNetworkManager::installTargets({});
}

TEST(SocialNetworkRegistryTest, ServerCallsCarryTextsNumbersAndDatesOnly) {
    platform::TestEnvironment env;
    VQAccountsManager::sharedManager()->setBaseURL("https://data.example:443/v2/?");
    // One value of each kind. The list has no text form here and must be left out of both the URL
    // and the body, without failing the call.
    const platform::Dictionary parameters{{"a_text", platform::Value("a b&c/é")},
                                          {"b_number", platform::Value(42)},
                                          {"c_date", platform::Value(platform::Date::fromTimeIntervalSince1970(1500000000.5))},
                                          {"d_list", platform::Value(platform::Array{platform::Value("x")})}};
    // Text is percent-encoded as UTF-8, so é becomes %C3%A9, and the date is written as seconds
    // with six decimals.
    EXPECT_EQ(VQSocialNetworkManager::methodURL("updateVQUser", parameters, false),
              "https://data.example:443/v2/?method=updateVQUser&a_text=a%20b%26c%2F%C3%A9&b_number=42&c_date=1500000000.500000");
    // With the last argument true the parameters travel in the body, and the URL keeps just the
    // method.
    EXPECT_EQ(VQSocialNetworkManager::methodURL("updateVQUser", parameters, true),
              "https://data.example:443/v2/?method=updateVQUser");
    const auto body = VQSocialNetworkManager::bodyAttributes(parameters, true);
    ASSERT_TRUE(body);
    // Every body value is a string that is already encoded. The date reads 1500000000.5 here, not
    // 1500000000.500000 as in the URL.
    EXPECT_EQ(*body, (platform::Dictionary{{"a_text", platform::Value("a%20b%26c%2F%C3%A9")},
                                           {"b_number", platform::Value("42")},
                                           {"c_date", platform::Value("1500000000.5")}}));
    // Without a body call there are no attributes at all, as opposed to an empty dictionary.
    EXPECT_FALSE(VQSocialNetworkManager::bodyAttributes(parameters, false));
}

// The registry against the local service, signed in as Alice (whose record links the second
// network) or Bob (no links).
class SocialNetworkRegistryServiceTest : public AccountServiceTest {
protected:
    void SetUp() override {
        AccountServiceTest::SetUp();
        second_ = std::make_shared<FakeSocialNetwork>(2);
        // The factory reads second_ through this fixture, so TearDown has to remove it before the
        // fixture goes away.
        VQSocialNetworkManager::installTargets({[this] { return second_; }, {}, {}, {}, {}});
    }
    void TearDown() override {
        VQSocialNetworkManager::installTargets({});
        AccountServiceTest::TearDown();
    }

    // The outer optional means the call completed, the inner one holds its error, if there was
    // one.
    std::optional<std::optional<platform::Error>> call(std::function<void(VQSocialNetworkManager::ServerCompletion)> start) {
        std::optional<std::optional<platform::Error>> result;
        start([&](std::optional<platform::Error> error) { result = error; });
        env_.runUntil([&] { return result.has_value(); });
        return result;
    }
    // Collects each completion call as its own list, so {{}} stands for one call with no errors,
    // and a second call would make the outer list longer.
    std::vector<std::vector<platform::Error>> refresh() {
        std::vector<std::vector<platform::Error>> calls;
        VQSocialNetworkManager::instance()->refreshCredentials(
            [&](std::vector<platform::Error> errors) { calls.push_back(errors); });
        env_.runUntil([&] { return !calls.empty(); });
        // Runs what is still queued after the first completion, to catch a second one.
        env_.drain();
        return calls;
    }

    std::shared_ptr<FakeSocialNetwork> second_;
};

TEST_F(SocialNetworkRegistryServiceTest, SignedOutCallsCompleteAtOnceWithoutARequest) {
    bool called = false;
    VQSocialNetworkManager::instance()->connectService("facebook", "token", std::nullopt, std::nullopt,
                                                       [&](std::optional<platform::Error> error) {
                                                           called = true;
                                                           EXPECT_FALSE(error);
                                                       });
    // Checked without running the loop, so the completion must have been called before
    // connectService returned.
    EXPECT_TRUE(called);
    EXPECT_TRUE(service_->sharing().serviceCalls().empty());
    EXPECT_EQ(refresh(), (std::vector<std::vector<platform::Error>>{{}}));
}

TEST_F(SocialNetworkRegistryServiceTest, ConnectSendsOnlyWhatWasGivenAndAFailureAnswerIsAnError) {
    ASSERT_TRUE(signIn());
    auto registry = VQSocialNetworkManager::instance();
    auto done =
        call([&](auto completion) { registry->connectService("facebook", "fb token", std::nullopt, std::nullopt, completion); });
    ASSERT_TRUE(done);
    EXPECT_FALSE(*done);
    auto calls = service_->sharing().serviceCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, "connectService");
    // The missing secret and expiry leave no keys behind, and the space in "fb token" arrives
    // encoded.
    EXPECT_EQ(calls[0].second, (service::ShareHandler::Parameters{{"interface", "facebook"}, {"access_token", "fb%20token"}}));

    // The service refuses a link without an interface: the answer is read, not assumed.
    auto refused =
        call([&](auto completion) { registry->connectService("", std::nullopt, std::nullopt, std::nullopt, completion); });
    // Both layers are tested first, because the next line reads through them.
    ASSERT_TRUE(refused && *refused);
    EXPECT_EQ(**refused, testsupport::socialError(6));

    auto unlinked = call([&](auto completion) { registry->disconnectService("facebook", completion); });
    ASSERT_TRUE(unlinked);
    EXPECT_FALSE(*unlinked);
    EXPECT_EQ(registry->fetchersInFlight(), 0u);
}

TEST_F(SocialNetworkRegistryServiceTest, RefreshWithoutLinksCompletesOnceWithNoErrors) {
    ASSERT_TRUE(signIn());
    // Alice's record already links the second network, so that link has to be removed before there
    // is nothing left to refresh.
    ASSERT_TRUE(call([&](auto completion) { VQSocialNetworkManager::instance()->disconnectService("twitter", completion); }));
    EXPECT_EQ(refresh(), (std::vector<std::vector<platform::Error>>{{}}));
    EXPECT_EQ(second_->credentialCalls, 0);
}

TEST_F(SocialNetworkRegistryServiceTest, RefreshCollectsBothNetworksErrors) {
    ASSERT_TRUE(signIn());
    // The first network checks a token against the graph, so the local service must answer for it
    // to be rejected.
    platform::FacebookKit::shared().setGraphHost("http://127.0.0.1:" + std::to_string(port_) + "/graph");
    // Alice's record links the second network; link the first with a token the network rejects.
    ASSERT_TRUE(call([&](auto completion) {
        VQSocialNetworkManager::instance()->connectService("facebook", service::ShareHandler::kRejectedToken, std::nullopt,
                                                           env_.clock().now().addingTimeInterval(3600), completion);
    }));
    // The second network was asked as well but reports nothing yet, so the only error is the first
    // network's 3.
    EXPECT_EQ(refresh(), (std::vector<std::vector<platform::Error>>{{testsupport::socialError(3)}}));
    EXPECT_EQ(second_->credentialCalls, 1);
    EXPECT_FALSE(platform::FacebookKit::shared().currentAccessToken());

    second_->credentialsError = testsupport::socialError(6);
    // The order is part of the expectation: the second network's error comes before the first's.
    EXPECT_EQ(refresh(), (std::vector<std::vector<platform::Error>>{{testsupport::socialError(6), testsupport::socialError(3)}}));
}

TEST_F(SocialNetworkRegistryServiceTest, RefreshDuringTheFirstNetworksLoginCompletesAtOnce) {
    ASSERT_TRUE(signIn());
    // Marks a login as running. The refresh must then leave both networks alone, yet still call
    // its completion, with an empty list and no request under way.
    VQSocialFacebookManager::instance()->setIsAuthorizing(true);
    bool called = false;
    VQSocialNetworkManager::instance()->refreshCredentials([&](std::vector<platform::Error> errors) {
        called = true;
        EXPECT_TRUE(errors.empty());
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(VQSocialNetworkManager::instance()->fetchersInFlight(), 0u);
    EXPECT_EQ(second_->credentialCalls, 0);
}

} // namespace
