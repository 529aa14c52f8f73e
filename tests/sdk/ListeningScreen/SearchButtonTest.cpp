/*
 * Drives the search button through the voice search states and checks disc, ripples and loader
 * over time. State changes arrive as posted notifications. While recording, a timer averages the
 * added levels every 0.08 s and starts a disc animation towards the matching size, which is
 * reached one period later. Searching stops the timer and brings in the spinning loader; leaving
 * the search finishes the turn and then fades back to the listening image.
 */
#include "QuilloSDK/QuilloSearchButton.h"
#include "QuilloSDK/QuilloSolidRingLayer.h"
#include "QuilloSDK/QuilloStrokedRingLayer.h"
#include "QuilloSDK/QuilloVoiceSearchConstants.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using platform::TestEnvironment;

namespace {

struct Presses : QuilloSearchButtonDelegate {
    int count = 0;
    void quilloSearchButtonDidPress(QuilloSearchButton&) override { ++count; }
};

struct ButtonFixture {
    TestEnvironment env;
    std::shared_ptr<QuilloSearchButton> button;
    ButtonFixture() {
        platform::View::setAnimationsRunOnClock(true);
        button = QuilloSearchButton::create(nullptr);
    }
    void engineState(unsigned long state) {
        platform::NotificationCenter::defaultCenter().post(QuilloVoiceSearchStateChangeNotification, nullptr,
                                                           {{"state", platform::Value(static_cast<long long>(state))}});
    }
    // One timer period with these level samples.
    void period(std::vector<double> levels) {
        for (double level : levels) button->addAudioLevel(level);
        env.advance(0.08);
    }
    double radius() const { return button->solidRingLayer()->currentRadius(); }
    double opacity() const { return button->solidRingLayer()->presentationOpacity(); }
    std::string imageName() const {
        auto image = button->ringImageView()->image();
        return image ? image->name() : "";
    }
};

} // namespace

TEST(SearchButton, TheDiscFollowsTheMeanLevelOfEachPeriod) {
    struct Case {
        std::vector<double> levels;
        double radius, opacity;
    };
    // The expected values lie on a line over the mean level m: radius 34 + 26 * m and opacity 0.5
    // + 0.2 * m. The samples 0.25 and 0.75 have the mean 0.5, which gives 47 and 0.6.
    for (const Case& c : {Case{{0.25, 0.75}, 47, 0.6}, Case{{1, 1}, 60, 0.7}, Case{{0}, 34, 0.5}}) {
        SCOPED_TRACE(c.radius);
        ButtonFixture f;
        f.engineState(QuilloVoiceSearchStateRecording);
        EXPECT_EQ(f.button->state(), 1u);
        f.period(c.levels);
        // The mean is known only when the period ends, and the disc then needs another 0.08 s to
        // reach its size.
        f.env.advance(0.08);
        EXPECT_NEAR(f.radius(), c.radius, 1e-6);
        EXPECT_NEAR(f.opacity(), c.opacity, 1e-6);
    }
}

TEST(SearchButton, SilenceShrinksTheDiscSteadilyAndALouderPeriodRegrowsIt) {
    ButtonFixture f;
    f.engineState(QuilloVoiceSearchStateRecording);
    f.period({1});
    f.env.advance(0.08); // the growth to 60 ends; this period had no samples: the shrink begins
    EXPECT_TRUE(f.button->isDecaying());
    // 26 points at 72 points a second: not in one period.
    f.env.advance(0.08);
    // 60 - 5.76 = 54.24; the whole way down to 34 would take 26 / 72 = 0.36 s.
    EXPECT_NEAR(f.radius(), 60 - 72 * 0.08, 1e-6);
    // A new level takes effect at the next timer tick. 0.05 + 0.04 puts the clock 0.01 s past that
    // tick, so the regrowth has only just begun.
    f.env.advance(0.05);
    f.button->addAudioLevel(1);
    f.env.advance(0.04);
    EXPECT_FALSE(f.button->isDecaying());
    EXPECT_GT(f.button->solidRingLayer()->velocity(), 0);
    // The bounds already hold the target, 2 * 60, while currentRadius() follows the running
    // animation.
    EXPECT_EQ(f.button->solidRingLayer()->bounds().width(), 120);
}

TEST(SearchButton, GrowthShedsARippleAtAScaledSpeed) {
    ButtonFixture f;
    f.engineState(QuilloVoiceSearchStateRecording);
    f.period({0.5});
    // Measured on the diameter: from 68 to 94 in 0.08 s.
    EXPECT_NEAR(f.button->solidRingLayer()->velocity(), 325, 1e-6);
    f.env.advance(0.08); // the growth ends: a ripple; the next silent period shrinks with no ripple
    ASSERT_EQ(f.button->sublayers().size(), 2u);
    // The ripple sits ahead of the disc in the list of sublayers, so it is found at the front.
    auto ripple = std::dynamic_pointer_cast<QuilloStrokedRingLayer>(f.button->sublayers().front());
    ASSERT_TRUE(ripple);
    const double start = ripple->presentationBounds().width() / 2;
    f.env.advance(0.2);
    // The ripple's radius grows at 0.35 times the disc's velocity: 325 * 0.35 = 113.75 points a
    // second, so 22.75 points in 0.2 s.
    EXPECT_NEAR(ripple->presentationBounds().width() / 2 - start, 113.75 * 0.2, 1e-6);
    EXPECT_LT(f.button->solidRingLayer()->velocity(), 0);
    f.env.advance(1);
    EXPECT_EQ(f.button->sublayers().size(), 1u);

    // A maximum below the resting radius is raised to 34, so full level can never mean a smaller
    // disc than silence.
    f.button->setMaximumRadius(20);
    EXPECT_EQ(f.button->maximumRadius(), 34);
}

TEST(SearchButton, SearchingCollapsesTheDiscSpinsTheLoaderAndBlocksTapsForASecond) {
    ButtonFixture f;
    auto presses = std::make_shared<Presses>();
    f.button->setDelegate(presses);
    f.engineState(QuilloVoiceSearchStateRecording);
    f.period({1});
    f.engineState(QuilloVoiceSearchStateSearching);
    EXPECT_EQ(f.button->state(), 2u);
    // With the timer gone, levels no longer steer the disc, and it can settle at 31, below its
    // resting radius of 34.
    EXPECT_FALSE(f.button->hasAnimationTimer());
    f.env.advance(0.1);
    EXPECT_NEAR(f.radius(), 31, 1e-6);
    EXPECT_EQ(f.imageName(), "btn_search_loader");
    ASSERT_TRUE(f.button->ringImageView()->animationForKey("transform.rotation.z"));

    // Only 0.1 s into the search, both events are swallowed: the button does not count as pressed
    // and the delegate hears nothing. A second later the same events work.
    f.button->button()->sendActionsForControlEvents(platform::ControlEventTouchDown);
    f.button->button()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_FALSE(f.button->isPressed());
    EXPECT_EQ(presses->count, 0);
    f.env.advance(1);
    // Pressed while searching: the loader stays, the scale still pulses.
    f.button->button()->sendActionsForControlEvents(platform::ControlEventTouchDown);
    EXPECT_TRUE(f.button->isPressed());
    EXPECT_EQ(f.imageName(), "btn_search_loader");
    const auto* pulse = f.button->imageContainerView()->animationForKey("transform.scale");
    ASSERT_TRUE(pulse);
    EXPECT_EQ(pulse->values, (std::vector<double>{0.575, 0.6}));
    f.env.advance(0.05);
    // The full tap reaches the delegate once, and the release runs the pulse backwards, from 0.6
    // to 0.575.
    f.button->button()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(presses->count, 1);
    ASSERT_TRUE(f.button->imageContainerView()->animationForKey("transform.scale"));
    EXPECT_EQ(f.button->imageContainerView()->animationForKey("transform.scale")->values, (std::vector<double>{0.6, 0.575}));
}

TEST(SearchButton, LeavingSearchFinishesTheTurnThenFadesBack) {
    ButtonFixture f;
    f.engineState(QuilloVoiceSearchStateSearching);
    // A whole turn takes 0.54 s, of which 0.0675 is an eighth.
    f.env.advance(0.09 + 0.0675); // the cross-fade, then an eighth of a turn of the spinner
    ASSERT_NEAR(QuilloSearchButton::rotationFromLayer(*f.button->ringImageView()), std::numbers::pi / 4, 1e-6);
    f.engineState(QuilloVoiceSearchStateReady);
    const auto* rest = f.button->ringImageView()->animationForKey("transform.rotation.z");
    ASSERT_TRUE(rest);
    const double pi = std::numbers::pi;
    // The spinner finishes its turn at its old speed: 7/8 of 0.54 s is 0.4725 s. The first leg,
    // from pi / 4 to pi / 2, covers one of the seven eighths left and the other three cover two
    // each, hence key times of 1/7, 3/7, 5/7 and 1.
    ASSERT_EQ(rest->values.size(), 5u);
    const std::vector<double> values{pi / 4, pi / 2, pi, 3 * pi / 2, 2 * pi};
    const std::vector<double> times{0, 1.0 / 7, 3.0 / 7, 5.0 / 7, 1};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(rest->values[i], values[i], 1e-9);
        EXPECT_NEAR(rest->keyTimes[i], times[i], 1e-9);
    }
    EXPECT_NEAR(rest->duration, 0.4725, 1e-9);
    EXPECT_EQ(f.imageName(), "btn_search_loader");
    // This outlasts the 0.4725 s turn; the fade begins only after it and gets the next 0.1 s.
    f.env.advance(0.48);
    f.env.advance(0.1);
    EXPECT_EQ(f.imageName(), "btn_search_listening");
    EXPECT_EQ(f.button->queuedAnimationCount(), 0u);

    // Upright already: no turn, the fade at once.
    ButtonFixture g;
    g.engineState(QuilloVoiceSearchStateSearching);
    // No time has passed since the search began, so the angle is still 0.
    g.engineState(QuilloVoiceSearchStateNone);
    g.env.advance(0.1);
    EXPECT_EQ(g.imageName(), "btn_search_listening");
    EXPECT_EQ(g.button->ringImageView()->animationForKey("transform.rotation.z"), nullptr);
}
