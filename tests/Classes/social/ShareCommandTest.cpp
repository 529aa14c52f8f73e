/*
 * Starts shares from three places: the share command, the chart page's share hook and a share_page
 * link. SetUp installs the social hookup that these rely on, and a local service takes the
 * requests, so that links and queries can be compared exactly. The command is judged by its exit
 * code and printed text, the other two by the share manager's current share and, for the chart, by
 * the query the service received.
 */
#include "Classes/Model/PeravoTrack.h"
#include "Classes/app/VQDExternalLinkRequest.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/cards/VQFChart.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenLayout.h"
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
        // Output and error text are gathered apart but returned joined, so a failed expectation
        // prints whatever the command said on either stream.
        const int code = VQShareCommand::run(options, io);
        // Work the command left on the main loop is finished here and cannot run into the next
        // call.
        env_.drain();
        return {code, out.str() + err.str()};
    }

    platform::TestEnvironment env_;
    testsupport::ServiceOverride local_;
};

TEST_F(ShareCommandTest, AChartGoesOutWithItsTypeEncodedAndHasNoPhotoRow) {
    // The space in the type must come out as %20 in both links. The copied link also carries
    // via=copy, while the message puts its own sentence before the bare link.
    const std::pair<const char*, const char*> cases[] = {
        {"copylink", "pasteboard: https://share.varnello.example/chart/top%20songs?via=copy\n"},
        {"sms", "sms_body: Listen to this on Varnello https://share.varnello.example/chart/top%20songs\n"},
    };
    for (const auto& [target, line] : cases) {
        auto [code, out] = run({"chart", "top songs", target, false});
        EXPECT_EQ(code, 0) << out;
        EXPECT_NE(out.find(line), std::string::npos) << out;
    }
    // Without a target the command lists the rows it could share to instead of sharing.
    auto [code, rows] = run({"chart", "top", std::nullopt, false});
    EXPECT_EQ(code, 0) << rows;
    EXPECT_EQ(rows.find("Snapchat"), std::string::npos) << rows;
    // The two lines are matched as one string, so the copy and more rows must also stand next to
    // each other in this order.
    EXPECT_NE(rows.find("copylink   Copy link\nmore       More\n"), std::string::npos) << rows;
}

TEST_F(ShareCommandTest, APagesChartShareAsksForTheChartsTextsWithItsGenre) {
    auto chart = VQFChart::initWithAttributes({{"type", platform::Value("top songs")}});
    const auto& share = VQUCardPageHooks::current().shareChart;
    ASSERT_TRUE(share);
    share(nullptr, chart, "hip hop", true, {});
    // The texts are requested asynchronously, so the query can be read only once the service has
    // recorded it.
    ASSERT_TRUE(env_.runUntil([&] { return !local_.service.sharing().shareMessageQueries().empty(); }));
    const auto query = local_.service.sharing().shareMessageQueries().back();
    // The type comes from the chart's attributes and the genre from the argument given to the
    // hook; both must arrive with their spaces intact.
    EXPECT_EQ(query.at("chart_type"), "top songs");
    EXPECT_EQ(query.at("genre"), "hip hop");
    EXPECT_EQ(VQSocialShareManager::instance()->currentShare()->chartGenre, "hip hop");
}

} // namespace

// The full-screen player's Share sends the share page's link: it opens the share of the track the
// link names; a link without a track opens nothing.
TEST_F(ShareCommandTest, TheSharePageLinkSharesTheTrackItNames) {
    // The title holds an ampersand on purpose: left unencoded in the link, it would end the
    // parameter and cut the title to "Harbour Lights ".
    auto track = PeravoTrack::initWithTrackId("5551", "Harbour Lights & Co", "The Lanterns", "Night Ferry", std::nullopt,
                                              "http://127.0.0.1/art.png", std::nullopt);
    track->setArtistDisplayName("The Lanterns");
    const auto route = VQDExternalLinkRoutes::route("share_page");
    ASSERT_TRUE(route);
    // The player's own link builder and the request parser are run against each other, so a
    // parameter renamed on one side alone shows up here.
    auto request = VQDExternalLinkRequestManager::requestForURLStr(VQUPlayerFullScreenLayout::shareLink(*track));
    ASSERT_TRUE(request);
    EXPECT_TRUE(route(*request));
    const auto& share = VQSocialShareManager::instance()->currentShare();
    ASSERT_TRUE(share);
    // The share holds its item under a more general type; the cast also proves that the route
    // rebuilt a track and not some other item.
    auto shared = std::dynamic_pointer_cast<PeravoTrack>(share->item);
    ASSERT_TRUE(shared);
    using Texts = std::vector<std::optional<std::string>>;
    EXPECT_EQ((Texts{shared->trackId(), shared->title(), shared->artistDisplayName(), shared->artistName(), shared->albumName(),
                     shared->albumImageUrl()}),
              (Texts{"5551", "Harbour Lights & Co", "The Lanterns", "The Lanterns", "Night Ferry", "http://127.0.0.1/art.png"}));

    // This link has a track name but no track id, and the name alone is not enough for the route
    // to accept it.
    auto anonymous = VQDExternalLinkRequestManager::requestForURLStr("varnello://www.varnello.net/?page=share_page&track_name=x");
    ASSERT_TRUE(anonymous);
    EXPECT_FALSE(route(*anonymous));
}
