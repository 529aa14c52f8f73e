/*
 * Tests a playback ring, a three-line track title and the helper that passes on a layer's drawing.
 * The ring reads duration and position from its data source and, while running, follows them on
 * the environment's clock, so a test changes the source, advances the clock and then reads the arc
 * and the knob. The title places its lines on layout according to which texts are set.
 */
#include "Classes/ui/TrackTitleView.h"
#include "Classes/ui/VQUAudioPlaybackProgressView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/UISnapshot.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

// Plain fields stand behind the two callbacks, so a test can move playback on by assignment
// between clock steps.
struct Playback : VQUAudioPlaybackProgressViewDataSource {
    double duration = 30;
    double now = 0;
    double audioPlaybackProgressViewPlaybackDuration() override { return duration; }
    double audioPlaybackProgressViewCurrentPlaybackTime() override { return now; }
};

} // namespace

TEST(VQUAudioPlaybackProgressViewTest, RadiusFollowsTheViewWhenNoInnerRadiusIsSet) {
    // The first two frames share a height of 40 yet give 12 and 14, so the width counts as well.
    // With an inner radius of 20 set, the arc's radius is 26, 6 points further out.
    struct Case {
        Rect frame;
        float inner;
        double radius;
    } cases[] = {{{0, 0, 40, 40}, 0, 12}, {{0, 0, 60, 40}, 0, 14}, {{0, 0, 60, 60}, 20, 26}};
    for (const Case& c : cases) {
        auto view = VQUAudioPlaybackProgressView::create(c.frame);
        view->setArcInnerRadius(c.inner);
        EXPECT_EQ(view->arcRadius(), c.radius) << c.frame.description();
    }
}

TEST(VQUAudioPlaybackProgressViewTest, ArcGrowsWithPlaybackAndStopsWhenComplete) {
    TestEnvironment environment;
    auto playback = std::make_shared<Playback>();
    auto view = VQUAudioPlaybackProgressView::create({0, 0, 60, 60});
    view->setProgressRingColor(Color::colorWithRed(1, 0.4, 0, 1));
    view->setDataSource(playback);
    view->run();
    EXPECT_TRUE(view->isRunning());
    EXPECT_EQ(view->knobImageView()->alpha(), 0); // nothing played yet
    ASSERT_TRUE(view->ringLayer());
    EXPECT_TRUE(view->ringLayer()->animationForKey("ringAnimation"));

    playback->now = 7.5;
    // Long enough for the running view to read its source again: 7.5 of 30 seconds makes an arc of
    // 0.25.
    environment.advance(0.055);
    EXPECT_DOUBLE_EQ(view->arcAmount(), 0.25);
    EXPECT_EQ(view->knobImageView()->alpha(), 1);
    // A quarter of the way round clockwise from the top: the right-hand side.
    EXPECT_NEAR(view->knobImageView()->center().x, 30 + view->arcRadius(), 1e-6);
    EXPECT_NEAR(view->knobImageView()->center().y, 30, 1e-6);
    testsupport::writeUISnapshot(*view, "VQUAudioPlaybackProgressView");

    playback->now = 45; // beyond the end: a full circle, and the timer stops
    environment.advance(0.055);
    // 45 / 30 would be 1.5, so the arc is capped at 1.
    EXPECT_EQ(view->arcAmount(), 1);
    EXPECT_FALSE(view->isRunning());

    playback->now = 0; // the player has stopped
    view->stop();
    EXPECT_EQ(view->arcAmount(), 0);
    EXPECT_EQ(view->knobImageView()->alpha(), 0);
}

TEST(VQUAudioPlaybackProgressViewTest, ZeroDurationLeavesTheArcEmptyAndMaskIsForLowScaleScreensOnly) {
    TestEnvironment environment;
    auto playback = std::make_shared<Playback>();
    // With a position of 3 the quotient would be infinite; a zero duration has to give an empty
    // arc instead.
    playback->duration = 0;
    playback->now = 3;
    auto view = VQUAudioPlaybackProgressView::create({0, 0, 40, 40});
    view->setDataSource(playback);
    view->setMaskEdges(true);
    // Passing false leaves out the ring animation that a plain run() adds in the test above.
    view->run(false);
    EXPECT_EQ(view->arcAmount(), 0);
    EXPECT_EQ(view->knobImageView()->alpha(), 0);
    EXPECT_FALSE(view->hasMask()); // the screen's scale is 2
    EXPECT_FALSE(view->ringLayer()->animationForKey("ringAnimation"));
    view->stop();
}

TEST(TrackTitleViewTest, LinesAreLaidOutByWhichTextsAreSet) {
    auto title = TrackTitleView::create({0, 0, 200, 44});
    title->setTopSubText("Now playing");
    title->setMainMiddleText("Song");
    title->setBottomSubText("Artist");
    title->layoutIfNeeded();
    // The boxes overlap slightly: the top one ends at 14 while the main one starts at 12.
    EXPECT_EQ(title->topLabel()->frame(), Rect(0, 1, 200, 13));
    EXPECT_EQ(title->mainLabel()->frame(), Rect(0, 12, 200, 18));
    EXPECT_EQ(title->bottomLabel()->frame(), Rect(0, 29, 200, 13));

    title->setTopSubText("");
    title->layoutIfNeeded();
    // Without the top line the other two rise by 6 points, from 12 to 6 and from 29 to 23, keeping
    // their distance of 17.
    EXPECT_EQ(title->mainLabel()->frame(), Rect(0, 6, 200, 18));
    EXPECT_EQ(title->bottomLabel()->frame(), Rect(0, 23, 200, 13));

    // Only a main line: nothing moves.
    title->setBottomSubText("");
    title->layoutIfNeeded();
    // The 6 is left over from the layout before.
    EXPECT_EQ(title->mainLabel()->frame(), Rect(0, 6, 200, 18));
}

TEST(TrackTitleViewTest, AccessibilityLabelJoinsTheLinesAfterThePageTitle) {
    // Looked up rather than written out, so the expectation does not depend on the language the
    // strings come from.
    const std::string page = VQULocalizedString::localizedStringForKey("nowPlayingPageTitleStringKey");
    auto title = TrackTitleView::create({0, 0, 200, 44});
    title->setTopSubText("A");
    title->setBottomSubText("C");
    // A main line that was never set leaves no gap between A and C.
    EXPECT_EQ(title->accessibilityLabelText(), page + "\nA\nC");
    title->setTopSubText("");
    title->setMainMiddleText("B");
    title->setBottomSubText("");
    // An emptied top line still leaves its blank line before B, while an emptied bottom line adds
    // nothing.
    EXPECT_EQ(title->accessibilityLabelText(), page + "\n\nB");
}

TEST(TrackTitleViewTest, SpinnerAndShadowSwitches) {
    auto title = TrackTitleView::create({0, 0, 200, 44});
    title->showSearchProgress(true);
    ASSERT_TRUE(title->searchProgressView());
    // At the right edge and centred in height: 200 - 30 = 170 and (44 - 30) / 2 = 7.
    EXPECT_EQ(title->searchProgressView()->frame(), Rect(170, 7, 30, 30));
    // Keeps the spinner alive after the title drops it, so that its superview can still be
    // checked.
    auto shown = title->searchProgressView();
    // A second request keeps the spinner already there instead of adding another.
    title->showSearchProgress(true);
    EXPECT_EQ(title->searchProgressView(), shown);
    title->showSearchProgress(false);
    EXPECT_FALSE(title->searchProgressView());
    EXPECT_EQ(shown->superview(), nullptr);

    auto image = std::make_shared<View>(Rect(0, 0, 10, 10));
    // The tagged subview has to be gone once shadows are switched off.
    image->setTag(0x696D6776);
    title->addSubview(image);
    // Starts from the enabled colour, so the switch has something to change.
    title->topLabel()->setTextColor(TrackTitleView::shadowEnabledTextColor());
    title->setShadowEnabled(false);
    EXPECT_EQ(image->superview(), nullptr);
    EXPECT_TRUE(sameColor(title->topLabel()->textColor(), TrackTitleView::shadowDisabledTextColor()));
}

TEST(VQUSearchLayerHelperTest, RelaysTheLayersDrawingToItsDelegateAndTheProgressViewDrawsThroughOne) {
    // Records which helper called, for which layer and with which context; only the addresses are
    // compared later.
    struct Drawer : VQUSearchLayerHelperDelegate {
        void searchLayerHelperDrawLayerInContext(VQUSearchLayerHelper& helper, View& layer, cairo_t* context) override {
            calls.push_back({&helper, &layer, context});
        }
        std::vector<std::tuple<VQUSearchLayerHelper*, View*, cairo_t*>> calls;
    } drawer;
    TestEnvironment environment;
    VQUSearchLayerHelper helper;
    View layer;
    auto* context = reinterpret_cast<cairo_t*>(&layer); // only passed on, never drawn into
    // No delegate is set yet, so this call must leave no record and the count below stays at 1.
    helper.drawLayerInContext(layer, context);
    helper.setDelegate(&drawer);
    helper.drawLayerInContext(layer, context);
    ASSERT_EQ(drawer.calls.size(), 1u) << "nothing is drawn without a delegate";
    EXPECT_EQ(drawer.calls[0], std::make_tuple(&helper, &layer, context));

    auto view = VQUAudioPlaybackProgressView::create({0, 0, 40, 40});
    // The view is its own helper's delegate, so the drawing the helper relays comes back to the
    // view itself.
    EXPECT_EQ(view->layerHelper().delegate(), view.get());
}
