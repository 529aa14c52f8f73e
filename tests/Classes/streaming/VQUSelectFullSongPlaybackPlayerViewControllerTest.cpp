/*
 * Drives the chooser for the full song player as a user would and reads back its cells, its
 * selection and the shared coordinator's default player. The rows on offer depend on two flags in
 * the user defaults, so the fixture writes those before it builds a chooser. The tests then select
 * a row, tap connect, drain the environment and compare the stored default player with the
 * chooser's selection. The two can differ: after a refused or failed connection the default falls
 * back to previews while the chooser stays open for another choice.
 */
#include "Classes/streaming/VQUSelectFullSongPlaybackPlayerViewController.h"
#include "Classes/streaming/VQUSelectFullSongPlaybackPlayerTableViewCell.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

using Chooser = VQUSelectFullSongPlaybackPlayerViewController;

class FullSongChooserTest : public ::testing::Test {
protected:
    // The flags must be stored before the chooser exists, since its rows follow them. The result
    // of view() is dropped because the call is made only to bring the view up, and the drain lets
    // queued work finish before a test looks at the rows.
    std::shared_ptr<Chooser> open(bool appleMusic, bool spotify) {
        defaults().setBool(appleMusic, "AppleMusicEnabled");
        defaults().setBool(spotify, "spotify_integration_enabled");
        auto chooser = std::make_shared<Chooser>();
        (void)chooser->view();
        env.drain();
        return chooser;
    }
    // The cast yields null when the row has no cell of this class. Callers dereference the result
    // unchecked, so they may ask only for rows that the flags passed to open put on offer.
    static std::shared_ptr<VQUSelectFullSongPlaybackPlayerTableViewCell> cell(Chooser& chooser, long row) {
        return std::dynamic_pointer_cast<VQUSelectFullSongPlaybackPlayerTableViewCell>(
            chooser.tableView()->cellForRowAtIndexPath({0, row}));
    }
    static platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }
    static std::int64_t defaultPlayer() { return VQDPlayerCoordinator::sharedInstance()->defaultPlayer(); }

    platform::TestEnvironment env;
};

TEST_F(FullSongChooserTest, RowsAndHeightFollowTheOfferedServicesAndTheFirstRowIsTheChoice) {
    const struct {
        bool appleMusic, spotify;
        std::vector<std::string> titles;
        std::int64_t firstChoice;
    } cases[] = {
        {true, true, {"Apple Music", "Spotify", "YouTube", "Previews"}, 6},
        {true, false, {"Apple Music", "YouTube", "Previews"}, 6},
        {false, true, {"Spotify", "YouTube", "Previews"}, 5},
        {false, false, {"YouTube", "Previews"}, 3},
    };
    for (const auto& c : cases) {
        auto chooser = open(c.appleMusic, c.spotify);
        std::vector<std::string> titles;
        for (long row = 0; row < static_cast<long>(c.titles.size()); ++row)
            titles.push_back(cell(*chooser, row)->lblPlayerTitle()->text());
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(chooser->tableView()->frame().height(), static_cast<double>(c.titles.size()) * 80);
        EXPECT_EQ(chooser->selectedPlayer(), c.firstChoice);
        EXPECT_TRUE(cell(*chooser, 0)->btnPlayerSelected()->isSelected());
        // YouTube and Previews are in each case, so the count of offered services is the number of
        // titles less two. With both flags on, 4 titles give 2 services and the height 502; with
        // both off, 2 titles give 0 and 340.
        EXPECT_EQ(Chooser::heightForOfferedStreamingServices(static_cast<int>(c.titles.size()) - 2),
                  (std::vector<double>{340, 421, 502}).at(c.titles.size() - 2));
    }
}

TEST_F(FullSongChooserTest, ChoosingPreviewsStoresItAndMarksTheRow) {
    auto chooser = open(true, true);
    chooser->tableView()->selectRowByUser({0, 3});
    EXPECT_EQ(chooser->selectedPlayer(), VQDPlayerServiceTypePreview);
    EXPECT_TRUE(cell(*chooser, 3)->btnPlayerSelected()->isSelected());
    EXPECT_FALSE(cell(*chooser, 0)->btnPlayerSelected()->isSelected());
    // Moves the default away from previews first, so that finding previews after the tap proves
    // that connecting stored it.
    VQDPlayerCoordinator::sharedInstance()->setDefaultPlayer(VQDPlayerServiceTypeYouTube, false, nullptr);
    chooser->btnConnectTapped();
    env.drain();
    EXPECT_EQ(defaultPlayer(), VQDPlayerServiceTypePreview);
    EXPECT_EQ(defaults().stringForKey("playback settings"), std::optional<std::string>("Preview"));
    EXPECT_FALSE(chooser->btnConnect()->isEnabled());
}

TEST_F(FullSongChooserTest, ASignedInAccountWithoutPremiumKeepsTheChooserOpenOnTheVideoSite) {
    // The reader reports an account that is signed in but has no premium. It is installed before
    // the chooser opens, so it is in place whenever the chooser asks.
    Chooser::setSpotifyAccountReader([] { return Chooser::SpotifyAccount{true, false}; });
    auto chooser = open(true, true);
    chooser->tableView()->selectRowByUser({0, 1});
    ASSERT_EQ(chooser->selectedPlayer(), VQDPlayerServiceTypeSpotify);
    chooser->btnConnectTapped();
    env.drain();
    // The stored default and the selection part here: previews become the default, while the
    // selection moves on to YouTube, which is row 2 when both services are offered.
    EXPECT_EQ(defaultPlayer(), VQDPlayerServiceTypePreview);
    EXPECT_TRUE(chooser->shouldDisableSpotifyRow());
    EXPECT_EQ(chooser->selectedPlayer(), VQDPlayerServiceTypeYouTube);
    EXPECT_TRUE(chooser->btnConnect()->isEnabled());
    auto spotify = cell(*chooser, 1);
    EXPECT_TRUE(spotify->btnPlayerSelected()->isHidden());
    EXPECT_FALSE(spotify->isUserInteractionEnabled());
    EXPECT_TRUE(cell(*chooser, 2)->btnPlayerSelected()->isSelected());
    // The row cannot be chosen again.
    chooser->didSelectRowAtIndexPath(*chooser->tableView(), {0, 1});
    // The delegate method was called directly, past the cell's disabled interaction, so the
    // refusal has to come from the chooser itself.
    EXPECT_EQ(chooser->selectedPlayer(), VQDPlayerServiceTypeYouTube);
}

TEST_F(FullSongChooserTest, TheSubscriptionServiceConnectsOnlyWhenNotAlreadyConnected) {
    auto chooser = open(true, false);
    VQDPlayerCoordinator::sharedInstance()->setDefaultPlayer(VQDPlayerServiceTypeYouTube, false, nullptr);
    // Its connection fails: previews by default, and the user may choose again.
    chooser->btnConnectTapped();
    env.drain();
    EXPECT_EQ(defaultPlayer(), VQDPlayerServiceTypePreview);
    EXPECT_TRUE(chooser->btnConnect()->isEnabled());

    // With the service already active, the same tap needs no new connection and makes it the
    // default player. The button ends up disabled, unlike after the failure above.
    VQUStreamingServiceManager::sharedInstance()->setActiveServiceType(VQUStreamingServiceType::appleMusic);
    chooser->btnConnectTapped();
    env.drain();
    EXPECT_EQ(defaultPlayer(), VQDPlayerServiceTypeAppleMusic);
    EXPECT_FALSE(chooser->btnConnect()->isEnabled());
}

} // namespace
