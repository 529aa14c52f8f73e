#include "Classes/cards/VQFChart.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/social/VQShareCommand.h"
#include "Classes/social/VQSocialHookup.h"
#include "Classes/social/VQSocialShareManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/TestClockWaiter.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// `varnello share` against the local service, whose links name the shared item.
class ShareCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_ = std::make_unique<service::VarnelloService>(service::ServiceConfig{});
        auto port = service_->start(0);
        ASSERT_TRUE(port);
        ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(*port)));
        VQSocialHookup::install();
    }
    void TearDown() override { (void)VQServerHosts::setServiceOverride(std::nullopt); }

    std::pair<int, std::string> run(VQShareCommand::Options options) {
        std::ostringstream out, err;
        VQCommandIO io{out, err, testsupport::testClockWaiter(env_)};
        const int code = VQShareCommand::run(options, io);
        env_.drain();
        return {code, out.str() + err.str()};
    }

    platform::TestEnvironment env_;
    std::unique_ptr<service::VarnelloService> service_;
};

TEST_F(ShareCommandTest, AChartGoesOutWithItsTypeEncodedAndHasNoPhotoRow) {
    const std::pair<const char*, const char*> cases[] = {
        {"copylink", "pasteboard: https://share.varnello.example/chart/top%20songs?via=copy\n"},
        {"sms", "sms_body: Listen to this on Varnello https://share.varnello.example/chart/top%20songs\n"},
    };
    for (const auto& [target, line] : cases) {
        auto [code, out] = run({"chart", "top songs", target, false});
        EXPECT_EQ(code, 0) << out;
        EXPECT_NE(out.find(line), std::string::npos) << out;
    }
    auto [code, rows] = run({"chart", "top", std::nullopt, false});
    EXPECT_EQ(code, 0) << rows;
    EXPECT_EQ(rows.find("Snapchat"), std::string::npos) << rows;
    EXPECT_NE(rows.find("copyLink\nmoreApps\n"), std::string::npos) << rows;
}

TEST_F(ShareCommandTest, APagesChartShareAsksForTheChartsTextsWithItsGenre) {
    auto chart = VQFChart::initWithAttributes({{"type", platform::Value("top songs")}});
    const auto& share = VQUCardPageHooks::current().shareChart;
    ASSERT_TRUE(share);
    share(nullptr, chart, "hip hop", true, {});
    ASSERT_TRUE(env_.runUntil([&] { return !service_->sharing().shareMessageQueries().empty(); }));
    const auto query = service_->sharing().shareMessageQueries().back();
    EXPECT_EQ(query.at("chart_type"), "top songs");
    EXPECT_EQ(query.at("genre"), "hip hop");
    EXPECT_EQ(VQSocialShareManager::instance()->currentShare()->chartGenre, "hip hop");
}

} // namespace
