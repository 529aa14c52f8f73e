#include "AppShellTestFixture.h"

#include "Classes/app/VQAnalyticsCommand.h"
#include "Classes/net/VQServerHosts.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/system/InAppAnalyticsService.h"
#include "support/TestClockWaiter.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace {

// The command as the program runs it, on the test clock, against the service in-process.
class AnalyticsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        PeravoAppServerClient::setCurrent(std::make_shared<FakeServerClient>());
        service_ = std::make_unique<service::VarnelloService>();
        auto port = service_->start(0);
        ASSERT_TRUE(port);
        ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(*port)));
    }

    struct Run {
        int code;
        std::string out;
        std::string err;
    };
    Run run(VQAnalyticsCommand::Options options) {
        std::ostringstream out, err;
        VQCommandIO io{out, err, testsupport::testClockWaiter(env_)};
        const int code = VQAnalyticsCommand::run(options, io);
        env_.drain();
        return {code, out.str(), err.str()};
    }

    platform::TestEnvironment env_;
    std::unique_ptr<service::VarnelloService> service_;
};

} // namespace

TEST_F(AnalyticsCommandTest, UploadSendsTheLaunchSessionToTheServiceWhichRecordsOneBatch) {
    Run first = run({.upload = true});
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_NE(first.out.find("session 0 (current): "), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("0 GAEvent startSession info action=startSession"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("GAEvent lifeCycle info state=appState stateType=launch"), std::string::npos) << first.out;
    EXPECT_NE(first.err.find("uploaded"), std::string::npos) << first.err;

    // The forced upload sends the session in one batch; the reporter's own timer may have sent
    // its oldest events before, but no event goes up twice.
    auto batches = service_->logs().batches();
    ASSERT_FALSE(batches.empty());
    ASSERT_LE(batches.size(), 2u);
    std::vector<std::string> sent;
    for (const auto& text : batches) {
        auto batch = platform::JSONSerialization::JSONObjectWithData(platform::Data(text.begin(), text.end()));
        ASSERT_TRUE(batch);
        EXPECT_EQ((*batch)["sid"], platform::Value(0));
        EXPECT_EQ((*batch)["token"], platform::Value("session-log-token"));
        for (const auto& event : (*batch)["events"].array())
            sent.push_back(std::to_string(event["seq"].integerValue()) + " " + event["event"].string());
    }
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "0 startSession");
    EXPECT_EQ(std::set<std::string>(sent.begin(), sent.end()).size(), sent.size()) << "an event was sent twice";
    // The session document's key started the in-app analytics service.
    EXPECT_EQ(platform::InAppAnalyticsService::shared()->appKey(), "fixture-inapp-analytics-key");

    // The next launch ends the first session; what is printed never shows the token.
    Run second = run({.json = true});
    EXPECT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(second.out.find("session-log-token"), std::string::npos) << second.out;
    auto listing = platform::JSONSerialization::JSONObjectWithData(platform::Data(second.out.begin(), second.out.end()));
    ASSERT_TRUE(listing) << second.out;
    EXPECT_EQ((*listing)["sessions"].count(), 2u);
    // Session 0 keeps only what was not sent: what the first run logged after its upload (its
    // exit page, when the upload came first), then the end the second launch gave it.
    const auto& left = (*listing)["sessions"][0]["events"].array();
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(left.back()["event"], platform::Value("endSession"));
    for (const auto& event : left) {
        const std::string entry = std::to_string(event["seq"].integerValue()) + " " + event["event"].string();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), entry), 0) << entry << " was sent and is still kept";
    }
    EXPECT_EQ((*listing)["sessions"][1]["sid"], platform::Value(1));
}

TEST_F(AnalyticsCommandTest, ARefusedUploadKeepsTheEventsAndFails) {
    service_->logs().setAnswer(service::LogAnswer::ServerError);
    Run refused = run({.upload = true});
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("upload failed"), std::string::npos) << refused.err;
    EXPECT_FALSE(service_->logs().batches().empty()); // the server client may try again itself
    Run listed = run({});
    EXPECT_NE(listed.out.find("session 0: "), std::string::npos) << listed.out; // still stored, no longer current
}
