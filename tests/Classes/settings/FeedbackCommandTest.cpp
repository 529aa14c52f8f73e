#include "Classes/app/AppShellTestFixture.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/recognition/VQSearchResultHandler.h"
#include "Classes/settings/PreferencesFeedbackFormTableViewController.h"
#include "Classes/settings/VQFeedbackCommand.h"
#include "Classes/ui/LoggingManager.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestClockWaiter.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Form = PreferencesFeedbackFormTableViewController;
constexpr const char* kClientID = "feedback-client";
constexpr const char* kClientKey = "c2VjcmV0LWtleS1mb3ItdGVzdHM="; // URL-safe Base64

// `varnello feedback` as the program runs it, each run a new process, against the local service.
class FeedbackCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        service::ServiceConfig config;
        config.feedback.clientID = kClientID;
        config.feedback.clientKey = kClientKey;
        service_ = std::make_unique<service::VarnelloService>(config);
        auto port = service_->start(0);
        ASSERT_TRUE(port);
        port_ = *port;
    }
    void TearDown() override { Form::setClientCredentialsOverride(std::nullopt); }

    struct Run {
        int code;
        std::string out, err;
    };
    Run run(VQFeedbackCommand::Options options, bool credentials = true) {
        platform::ResetRegistry::resetAll(); // a new process
        PeravoAppServerClient::setCurrent(std::make_shared<FakeServerClient>());
        EXPECT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(port_)));
        Form::setClientCredentialsOverride(
            credentials ? std::optional(std::make_pair(std::string(kClientID), std::string(kClientKey))) : std::nullopt);
        std::ostringstream out, err;
        VQCommandIO io{out, err, testsupport::testClockWaiter(env_)};
        const int code = VQFeedbackCommand::run(options, io);
        env_.drain();
        return {code, out.str(), err.str()};
    }
    static VQFeedbackCommand::Options form(std::vector<std::string> extras = {}) {
        return {.email = "ann@example.com ",
                .subject = "Bug report",
                .message = "It stops.",
                .name = std::nullopt,
                .noLogs = false,
                .extras = std::move(extras)};
    }
    void writeLog(const char* name, const std::string& text) {
        std::filesystem::create_directories(platform::FileLocations::temporaryDirectory());
        std::ofstream(platform::FileLocations::temporaryDirectory() / name) << text;
    }

    platform::TestEnvironment env_;
    std::unique_ptr<service::VarnelloService> service_;
    std::uint16_t port_ = 0;
};

} // namespace

TEST_F(FeedbackCommandTest, SendsTheSignedFormWithItsLogsAndExtraLines) {
    writeLog("watch_logs.txt", "watch says hi");
    Run sent = run(form({"ref=promo"}));
    ASSERT_EQ(sent.code, VQFeedbackCommand::Sent) << sent.out << sent.err;
    const auto forms = service_->feedback().forms();
    ASSERT_EQ(forms.size(), 1u);
    const auto& received = forms[0];
    EXPECT_EQ(received.fields.at("email"), "ann@example.com "); // as typed, not trimmed
    EXPECT_EQ(received.fields.at("subject"), "Bug report");
    EXPECT_EQ(received.fields.at("name"), "");
    const std::string& message = received.fields.at("message");
    EXPECT_EQ(message.rfind("It stops.\r\n\r\nuser_agent: ", 0), 0u) << message;
    EXPECT_EQ(message.substr(message.size() - 12), "\n\nref: promo");
    EXPECT_EQ(message.find("last_search_id"), std::string::npos);
    // The user log goes first when it holds anything, the watch's log last.
    ASSERT_FALSE(received.files.empty());
    EXPECT_EQ(received.files.back(), std::make_pair(std::string("watch_logs.txt"), std::string("watch says hi")));
    if (received.files.size() == 2) EXPECT_EQ(received.files[0].first, "ios_logs.txt");
    EXPECT_LE(received.files.size(), 2u);
    const std::string userID = received.userID;
    EXPECT_EQ(userID, platform::UserDefaults::standardUserDefaults().stringForKey(Form::kDefaultUserIDKey));

    // Without logs: four parts; the default user is kept, and the last recognition is named.
    platform::UserDefaults::standardUserDefaults().setObject(platform::Value("search-42"), kOMRSearchIdDefaultsKey);
    (void)platform::UserDefaults::standardUserDefaults().synchronize();
    auto quiet = form();
    quiet.noLogs = true;
    ASSERT_EQ(run(quiet).code, VQFeedbackCommand::Sent);
    const auto second = service_->feedback().forms().back();
    EXPECT_TRUE(second.files.empty());
    EXPECT_EQ(second.fields.size(), 4u);
    EXPECT_EQ(second.userID, userID);
    const std::string& noted = second.fields.at("message");
    EXPECT_EQ(noted.substr(noted.size() - 27), "\n\nlast_search_id: search-42");
}

TEST_F(FeedbackCommandTest, RepliesDecideTheOutcome) {
    struct Case {
        service::FeedbackAnswer answer;
        int code;
        std::size_t requests;
    };
    const Case cases[] = {
        {service::FeedbackAnswer::Failure, VQFeedbackCommand::Refused, 1},
        {service::FeedbackAnswer::StringTrue, VQFeedbackCommand::Refused, 1},
        {service::FeedbackAnswer::EmptyObject, VQFeedbackCommand::Refused, 1},
        {service::FeedbackAnswer::Created, VQFeedbackCommand::Refused, 1},
        {service::FeedbackAnswer::Empty, VQFeedbackCommand::NoReply, 1},
        {service::FeedbackAnswer::ServerError, VQFeedbackCommand::Refused, 2}, // one resend first
    };
    for (const auto& c : cases) {
        service_->feedback().setAnswer(c.answer);
        const std::size_t before = service_->feedback().requestCount();
        Run outcome = run(form());
        EXPECT_EQ(outcome.code, c.code) << static_cast<int>(c.answer) << outcome.out;
        EXPECT_EQ(service_->feedback().requestCount() - before, c.requests) << static_cast<int>(c.answer);
    }
}

TEST_F(FeedbackCommandTest, NothingLeavesWithoutCredentialsOrAValidForm) {
    Run unsigned_ = run(form(), false);
    EXPECT_EQ(unsigned_.code, VQFeedbackCommand::Refused);
    auto invalid = form();
    invalid.email = "not-an-address";
    EXPECT_EQ(run(invalid).code, VQFeedbackCommand::Refused);
    EXPECT_EQ(service_->feedback().requestCount(), 0u);
    // The missing credentials leave a line in the user log, and no secret anywhere.
    std::ifstream log(LoggingManager::userLogPath());
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Feedback form error: no client credentials"), std::string::npos);
}

TEST(FeedbackEndpointTest, OnlyTLSOrLoopbackCarriesTheForm) {
    const std::pair<const char*, bool> cases[] = {
        {"https://api.quillo.example/v1/feedback/varnello", true},
        {"http://127.0.0.1:8080/v1/feedback/varnello", true},
        {"http://localhost:1/v1/feedback/varnello", true},
        {"http://[::1]:1/x", true},
        {"http://api.quillo.example/v1/feedback/varnello", false},
        {"http://127.0.0.1.evil.example/x", false},
        {"http://127.0.0.1@evil.example/x", false},
        {"ftp://127.0.0.1/x", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(Form::isAllowedFeedbackURL(url), allowed) << url;
}
