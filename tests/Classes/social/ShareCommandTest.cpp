#include "Classes/cards/VQFChart.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/social/SocialInstaller.h"
#include "Classes/social/VQShareCommand.h"
#include "Classes/social/VQSocialShareManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/ShareService.h"
#include "support/TestClockWaiter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// `varnello share` against the local service, whose links name the shared item.
class ShareCommandTest : public ::testing::Test {
protected:
    void SetUp() override { SocialInstaller::install(); }

    std::pair<int, std::string> run(VQShareCommand::Options options) {
        std::ostringstream out, err;
        VQCommandIO io{out, err, testsupport::testClockWaiter(env_)};
        const int code = VQShareCommand::run(options, io);
        env_.drain();
        return {code, out.str() + err.str()};
    }

    platform::TestEnvironment env_;
    testsupport::ServiceOverride local_;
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
    EXPECT_NE(rows.find("copylink   Copy link\nmore       More\n"), std::string::npos) << rows;
}

TEST_F(ShareCommandTest, APagesChartShareAsksForTheChartsTextsWithItsGenre) {
    auto chart = VQFChart::initWithAttributes({{"type", platform::Value("top songs")}});
    const auto& share = VQUCardPageHooks::current().shareChart;
    ASSERT_TRUE(share);
    share(nullptr, chart, "hip hop", true, {});
    ASSERT_TRUE(env_.runUntil([&] { return !local_.service.sharing().shareMessageQueries().empty(); }));
    const auto query = local_.service.sharing().shareMessageQueries().back();
    EXPECT_EQ(query.at("chart_type"), "top songs");
    EXPECT_EQ(query.at("genre"), "hip hop");
    EXPECT_EQ(VQSocialShareManager::instance()->currentShare()->chartGenre, "hip hop");
}

} // namespace
