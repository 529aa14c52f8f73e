/*
 * Drives the scrub bar against a fake player and a test clock that moves only when a test advances
 * it. The player's duration and position reach the bar along three paths: a one-second timer, a
 * notification that the playback time moved, and an explicit updateForActivePlayer. A drag goes
 * the other way, from the slider through a delay to one seek and the delegate. The remaining tests
 * hold the bar's enabled state and tint, its layout modes and the lifetime of its timer.
 */
#include "Classes/playerscreens/controls/VQDPlayerUIScrubBar.h"

#include "Classes/PlayerSDK/PlayerCoordinatorFixture.h"
#include "platform/system/ApplicationDelegate.h"

namespace {

// Keeps the delegate's calls in one list, so a test can check their order as well as their values.
// The committed value is cut to four characters: 0.3 becomes "0.300000" and is stored as "commit
// 0.30".
struct ScrubBarHost : VQDPlayerUIScrubBarDelegate {
    std::vector<std::string> calls;
    void scrubBarDelayedValueChanged(float value) override { calls.push_back("commit " + std::to_string(value).substr(0, 4)); }
    bool respondsToScrubBarValueChanged() const override { return true; }
    void scrubBarValueChanged(float) override { calls.push_back("changed"); }
    bool respondsToScrubBarScrubbingCompleted() const override { return true; }
    void scrubBarScrubbingCompleted() override { calls.push_back("completed"); }
};

class ScrubBarTest : public PlayerCoordinatorTest {
protected:
    // The preview player holds a track of the given length at the given position.
    std::shared_ptr<testsupport::FakePlayer> playing(double duration, double time) {
        load(items(1));
        play(0);
        auto player = fakes.player(1);
        // Length and position are written straight into the fake, so a test still has to let the
        // timer run or call updateForActivePlayer before relying on them.
        player->duration = duration;
        player->time = time;
        return player;
    }
    std::shared_ptr<VQDPlayerUIScrubBar> bar = VQDPlayerUIScrubBar::initWithFrame({0, 0, 300, 40});
};

} // namespace

TEST(ScrubBarTimeTextTest, WholeMinutesAndSecondsWithoutHoursAndZeroForWhatCannotBeCounted) {
    // The fraction is dropped, not rounded: 125.9 counts as 125 s, which is 2 × 60 + 5. Minutes
    // run past 60 without an hours part, so 4500 s gives 75:00. 1e300 is finite but far beyond
    // what an integer can hold, hence zero like NaN and infinity.
    const std::vector<std::pair<double, std::string>> cases = {{125.9, "2:05"},    {59.5, "0:59"}, {3700, "61:40"},
                                                               {4500, "75:00"},    {0, "0:00"},    {std::nan(""), "0:00"},
                                                               {INFINITY, "0:00"}, {1e300, "0:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(VQDPlayerUIScrubBar::timeText(seconds), text) << seconds;
}

TEST_F(ScrubBarTest, TheLabelsFollowThePlayerOnceASecond) {
    auto player = playing(3700, 0);
    env.advance(1.0);
    EXPECT_EQ(bar->timeElapsedLabel()->text(), "0:00");
    EXPECT_EQ(bar->timeRemainingLabel()->text(), "-61:40");
    player->time = 1850;
    env.advance(1.0);
    // 1850 of 3700 s is exactly one half, so the float can be compared without a tolerance.
    EXPECT_EQ(bar->scrubBar()->value(), 0.5f);
    EXPECT_EQ(bar->timeElapsedLabel()->text(), "30:50");
}

// A video's own clock moves with each picture: the bar reads the active player at once when it
// says so, not up to a second later, so both show the same time; another player's word, a drag
// and the background leave the bar as it is.
TEST_F(ScrubBarTest, TheBarReadsTheActivePlayerAtOnceWhenItsTimeMoves) {
    auto player = playing(8, 0);
    bar->updateForActivePlayer();
    env.advance(1.0);
    auto& center = platform::NotificationCenter::defaultCenter();
    const void* active = VQDPlayerCoordinator::sharedInstance()->activePlayer().get();
    // No clock time passes in here, so a changed label can only come from the notification and not
    // from the one-second timer.
    auto moved = [&](double time, const void* sender) {
        player->time = time;
        center.post(kVQDPlayerPlaybackTimeChangedNotification, sender);
        return bar->timeElapsedLabel()->text() + " " + bar->timeRemainingLabel()->text();
    };
    EXPECT_EQ(moved(2.0, active), "0:02 -0:06");
    EXPECT_EQ(bar->scrubBar()->value(), 0.25f);
    EXPECT_EQ(moved(3.0, nullptr), "0:02 -0:06");
    int other = 0;
    EXPECT_EQ(moved(3.0, &other), "0:02 -0:06");
    ASSERT_TRUE(bar->scrubBar()->beginDrag());
    bar->scrubBar()->dragTo(0.5f);
    // Half of 8 s is 4 s; the player's own 5 s must not show while the slider is held.
    EXPECT_EQ(moved(5.0, active), "0:04 -0:04") << "the labels follow the finger";
    bar->scrubBar()->endDrag();
    // The drag is allowed to commit before the bar goes to the background, so that the last check
    // is not met merely because a drag is still pending.
    env.advance(VQDPlayerUIScrubBar::kCommitDelay);
    center.post(platform::UIApplicationWillResignActiveNotification);
    EXPECT_EQ(moved(7.0, active), "0:04 -0:04");
}

TEST_F(ScrubBarTest, ADragSeeksOnceAfterItRestsAndTouchUpComesFirst) {
    auto player = playing(200, 0);
    auto host = std::make_shared<ScrubBarHost>();
    bar->setDelegate(host);
    bar->updateForActivePlayer();
    ASSERT_TRUE(bar->scrubBar()->beginDrag());
    // Thirty moves 0.1 s apart take 3 s, far longer than the 0.6 s that later suffices for the
    // commit, so the wait must not run out while the finger keeps moving.
    for (int step = 1; step <= 30; ++step) {
        bar->scrubBar()->dragTo(step / 100.0f);
        // With the timer gone during a drag, no tick can pull the slider back to the playing
        // position.
        EXPECT_FALSE(bar->playbackTimeTimer());
        env.advance(0.1);
    }
    EXPECT_EQ(player->count("seek"), 0u);
    EXPECT_EQ(bar->timeElapsedLabel()->text(), "1:00");
    bar->scrubBar()->endDrag();
    env.advance(0.6);
    EXPECT_EQ(player->count("seek"), 1u);
    // The factor is the float 0.3f because the slider holds floats; a double 0.3 would give a
    // slightly different product and fail the comparison.
    EXPECT_DOUBLE_EQ(player->time, 200.0 * 0.3f);
    ASSERT_GE(host->calls.size(), 3u);
    EXPECT_EQ(host->calls[host->calls.size() - 2], "completed");
    EXPECT_EQ(host->calls.back(), "commit 0.30");
    EXPECT_TRUE(bar->playbackTimeTimer());
}

TEST_F(ScrubBarTest, EnabledOnlyWhileSomethingIsLoadedAndTintedWithItsService) {
    bar->updateForActivePlayer();
    EXPECT_FALSE(bar->scrubBar()->isEnabled());
    auto player = playing(100, 0);
    // The colour is set after the track has started, so a later state report has to carry it to
    // the bar.
    fakes.services[1]->setProgressColor(platform::Color::colorWithRed(1, 0, 0, 1));
    for (auto [state, enabled] :
         std::vector<std::pair<std::int64_t, bool>>{{1, false}, {2, false}, {3, true}, {4, true}, {5, true}}) {
        player->setState(state);
        player->reportState();
        env.drain();
        EXPECT_EQ(bar->scrubBar()->isEnabled(), enabled) << state;
    }
    EXPECT_EQ(bar->scrubBar()->minimumTrackTintColor(), fakes.services[1]->progressColor());
}

TEST_F(ScrubBarTest, LayoutModesLeaveOneSetOfConstraints) {
    // The count is taken before any switch; a mode that left its constraints behind would make the
    // total larger after the round trip.
    const auto initial = platform::constraints(*bar).size();
    bar->setLayoutMode(VQDPlayerUIScrubBar::LayoutMode::labelsBelowScrubBar);
    bar->setLayoutMode(VQDPlayerUIScrubBar::LayoutMode::allVisible);
    EXPECT_EQ(platform::constraints(*bar).size(), initial);
    bar->setLayoutMode(VQDPlayerUIScrubBar::LayoutMode::labelsInvisible);
    bar->layoutIfNeeded();
    // Six points stay free on both sides, 300 - 12 = 288, and the 31-point slider is centred in 40
    // points: (40 - 31) / 2 = 4.5.
    EXPECT_EQ(bar->scrubBar()->frame(), (platform::Rect{6, 4.5, 288, 31}));
    bar->setLayoutMode(VQDPlayerUIScrubBar::LayoutMode::labelsBelowScrubBar);
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->scrubBar()->frame().origin, (platform::Point{0, 0}));
    EXPECT_EQ(bar->timeRemainingLabel()->frame().maxX(), 294);
    EXPECT_EQ(bar->timeRemainingLabel()->frame().maxY(), 40);
}

TEST_F(ScrubBarTest, TheTimerStopsInTheBackgroundAndDiesWithTheBar) {
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(platform::UIApplicationWillResignActiveNotification);
    EXPECT_FALSE(bar->playbackTimeTimer());
    center.post(platform::UIApplicationDidBecomeActiveNotification);
    // Held weakly so that the test does not itself keep the timer alive after the bar is gone.
    std::weak_ptr<platform::Timer> timer = bar->playbackTimeTimer();
    ASSERT_FALSE(timer.expired());
    bar.reset();
    auto left = timer.lock();
    // Either outcome is right: the timer is destroyed, or something else still holds it but it can
    // no longer fire.
    EXPECT_TRUE(!left || !left->isValid());
}
