/*
 * Exercises the small callout that offers a track's video, from its duration label to its taps.
 * The fixture puts a plain view and then the callout on one page, so hit tests sent to the page
 * show which of the two receives a touch. Dismissal and playback finish in queued work, so the
 * tests compare the state before and after a drain. The play test follows a tap through to the
 * stored preference, the coordinator's queue, the full-screen request and the logged event.
 */
#include "Classes/player/TrackVideoPlaybackCalloutView.h"

#include "Classes/Model/PeravoVideo.h"
#include "Classes/PlayerSDK/PlayerCoordinatorFixture.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"
#include "PlayerSDK/PendingYouTubeDefaultPlayerOffer.h"
#include "support/LoggedEvents.h"

namespace {

TEST(TrackVideoPlaybackCalloutDurationTest, MinutesAndTwoDigitSeconds) {
    // Whole minutes come first and the remainder is padded to two digits: 65 is 1 minute and 5
    // seconds, giving "1:05".
    EXPECT_EQ(TrackVideoPlaybackCalloutView::durationText(65), "1:05");
    EXPECT_EQ(TrackVideoPlaybackCalloutView::durationText(600), "10:00");
    EXPECT_EQ(TrackVideoPlaybackCalloutView::durationText(5), "0:05");
}

class CalloutTest : public PlayerCoordinatorTest {
protected:
    std::shared_ptr<TrackVideoPlaybackCalloutView> shown() {
        auto video =
            PeravoVideo::initWithAttributes({{"title", platform::Value("Clip")}, {"duration", platform::Value("65")}}, nullptr);
        auto callout = TrackVideoPlaybackCalloutView::initWithTrackAndVideo(testsupport::makeTrack("9"), video);
        // The order matters: the callout is added last and covers the page, so a touch can reach
        // this view only if the callout lets it through.
        page->addSubview(below);
        page->addSubview(callout);
        callout->setUpArrowPointsTo({300, 40});
        callout->layoutIfNeeded();
        env.drain();
        return callout;
    }
    platform::ViewPtr page = std::make_shared<platform::View>(platform::Rect{0, 0, 320, 568});
    platform::ViewPtr below = std::make_shared<platform::View>(platform::Rect{0, 300, 320, 100});
};

TEST_F(CalloutTest, ATouchOutsideTheBubbleRemovesItAfterTheHitTestAndReachesWhatLiesBelow) {
    auto callout = shown();
    EXPECT_EQ(callout->alpha(), 1);
    EXPECT_EQ(callout->frame(), page->bounds());
    const auto bubble = callout->containerView()->frame();
    EXPECT_EQ(bubble.maxX(), 320 - 16);
    EXPECT_EQ(bubble.height(), 57);
    EXPECT_EQ(callout->containerView()->superview(), callout);
    // A touch on the bubble's play control reaches the control, and the callout stays.
    const auto play = callout->playButton()->convertRectToView(callout->playButton()->bounds(), page.get());
    EXPECT_EQ(page->hitTest({play.midX(), play.midY()}), callout->playButton());
    env.drain();
    EXPECT_EQ(callout->superview(), page);
    // The point lies inside the lower view, which spans y 300 to 400, and outside the bubble. The
    // hit test returns that view at once, while the callout's removal waits for the next drain.
    EXPECT_EQ(page->hitTest({160, 350}), below);
    EXPECT_EQ(callout->superview(), page); // still there while the touch is delivered
    env.drain();
    EXPECT_FALSE(callout->superview());
}

TEST_F(CalloutTest, PlayStoresTheChoiceAndStartsTheVideoFullScreen) {
    testsupport::LoggedEvents logged;
    auto callout = shown();
    // Cleared first, so that finding it true later proves the tap set it.
    setPendingYouTubeDefaultPlayerOffer(false);
    callout->playButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    env.drain();
    EXPECT_TRUE(defaults().boolForKey(TrackVideoPlaybackCalloutView::kCalloutTappedOnceKey));
    // The full-screen player the video opens offers the video service as the default.
    EXPECT_TRUE(pendingYouTubeDefaultPlayerOffer());
    EXPECT_TRUE(VQDPlayerUI::sharedInstance()->floatyPlayer()->playerShouldGoFullScreen());
    // Stops the test here if the queue is absent or empty, since the next line reads its first
    // entry.
    ASSERT_TRUE(coordinator->queue() && coordinator->queue()->size() == 1u);
    EXPECT_EQ((*coordinator->queue())[0]->itemType(), VQDPlayerServiceTypeYouTube);
    const auto events = logged.named("uiEvent2");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["uiElement2"], "watchVideo");
    EXPECT_EQ(events[0]["itemID"], "9");
    EXPECT_FALSE(callout->superview());
}

} // namespace
