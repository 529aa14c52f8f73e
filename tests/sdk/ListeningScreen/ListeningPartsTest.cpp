/*
 * Checks the small pieces that the listening screen is built from, each without the screen itself:
 * error texts, the panel with an empty style, the choice of the window that supplies the safe
 * area, the iris and the two ring layers. Time is simulated: a test starts an animation, moves the
 * environment's clock by hand and reads the presentation values, so the state partway through can
 * be checked exactly. The fixture comes first in each test, since it puts animations on that clock
 * and sets a 375 by 667 screen.
 */
#include "QuilloSDK/QuilloIrisView.h"
#include "QuilloSDK/QuilloListeningStatusView.h"
#include "QuilloSDK/QuilloSolidRingLayer.h"
#include "QuilloSDK/QuilloStrokedRingLayer.h"
#include "QuilloSDK/QuilloVoiceSearchConstants.h"
#include "QuilloSDK/QuillonetStyle.h"
#include "QuilloSDK/VQRootSafeArea.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using platform::TestEnvironment;

namespace {

// The screen bounds are global, so the destructor takes the override away again; otherwise it
// would still be in force for tests that run later in the process.
struct ScreenFixture {
    TestEnvironment env;
    ScreenFixture() {
        platform::View::setAnimationsRunOnClock(true);
        platform::Screen::setBoundsForTesting(platform::Rect{0, 0, 375, 667});
    }
    ~ScreenFixture() { platform::Screen::setBoundsForTesting(std::nullopt); }
};

} // namespace

TEST(ListeningParts, ErrorTextsAndABareStyle) {
    ScreenFixture f;
    EXPECT_EQ(quilloVoiceSearchErrorDescriptionForCode(15), "");
    EXPECT_EQ(quilloVoiceSearchErrorDescriptionForCode(99), "");
    const std::string nine = quilloVoiceSearchErrorDescriptionForCode(9);
    EXPECT_EQ(nine.substr(nine.size() - 2), "\n\n");

    // A style with no help target or selector set yields no help button at all, so callers of
    // helpButton() must expect null.
    auto panel = QuilloListeningStatusView::create(375, std::make_shared<QuillonetStyle>());
    EXPECT_EQ(panel->helpButton(), nullptr);
    EXPECT_FALSE(panel->showHelp());
    ASSERT_TRUE(panel->attributionImageView()->image());
    EXPECT_EQ(panel->attributionImageView()->image()->name(), "ic_search_listening_quillonet_attribution_black");
    // No tint: the cancel image as drawn.
    EXPECT_EQ(panel->cancelButton()->imageForState(platform::ControlStateNormal)->name(), "ic_search_cancel");
    EXPECT_EQ(panel->cancelButton()->imageForState(platform::ControlStateNormal)->rgba(),
              platform::Image::imageNamed("ic_search_cancel")->rgba());
}

TEST(ListeningParts, SafeAreaWindowChoice) {
    struct Case {
        const char* name;
        std::vector<double> bottoms; // one window each, all with a root controller
        int key;                     // -1: none of them
        int chosen;                  // -1: none
    };
    const Case cases[] = {
        {"one", {10}, -1, 0},
        {"an equal inset keeps the candidate", {20, 20}, -1, 0},
        {"the key window starts", {20, 20}, 1, 1},
        {"a larger inset later wins", {0, 34, 10}, 0, 1},
        {"none", {}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFixture f;
        // Windows left from an earlier round would otherwise compete for the choice.
        platform::Window::resetForTesting();
        std::vector<std::shared_ptr<platform::Window>> windows;
        for (double bottom : c.bottoms) {
            auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
            window->setRootViewController(std::make_shared<platform::ViewController>());
            window->setSafeAreaInsets({0, 0, bottom, 0});
            windows.push_back(window);
        }
        // The key window is only the starting candidate, and another replaces it just when its
        // inset is strictly larger. With {20, 20} and key 1 the tie leaves window 1; with {0, 34,
        // 10} and key 0, window 1 takes over with 34 and the later 10 cannot beat it.
        if (c.key >= 0) windows[c.key]->makeKeyWindow();
        auto chosen = VQRootSafeArea::safeAreaWindow();
        EXPECT_EQ(chosen, c.chosen < 0 ? nullptr : windows[c.chosen]);
        EXPECT_EQ(VQRootSafeArea::rootSafeArea().bottom, c.chosen < 0 ? 0 : c.bottoms[c.chosen]);
    }
    ScreenFixture f;
    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
    window->setRootViewController(std::make_shared<platform::ViewController>());
    window->setSafeAreaInsets({0, 0, 34, 0});
    EXPECT_EQ(VQRootSafeArea::rootSafeArea().bottom, 34);
    // On system version 10.3 the same window with the same 34 point inset no longer counts: no
    // window is chosen and the inset reads 0.
    platform::Device::setSystemVersion("10.3");
    EXPECT_EQ(VQRootSafeArea::safeAreaWindow(), nullptr);
    EXPECT_EQ(VQRootSafeArea::rootSafeArea().bottom, 0);
}

TEST(ListeningParts, IrisOpensOnceClosesOnlyWhenShownAndReusesItsMask) {
    ScreenFixture f;
    auto content = std::make_shared<platform::View>(platform::Rect{0, 0, 375, 667});
    auto iris = std::make_shared<QuilloIrisView>(content);
    iris->setCenterPoint({0, 0});
    // The radius is the distance to the farthest corner plus 5 percent: from {0, 0} that is
    // sqrt(375 * 375 + 667 * 667) = 765.19, times 1.05 = 803.45. From the centre the distance is
    // half as long, and so is the result.
    EXPECT_NEAR(iris->requiredRadius(), 803.45, 0.01);
    iris->setCenterPoint({187.5, 333.5});
    EXPECT_NEAR(iris->requiredRadius(), 401.72, 0.01);
    EXPECT_TRUE(iris->isHidden());

    int closed = 0;
    // A close on a hidden iris is dropped together with its completion, so a caller cannot wait
    // for that callback to go on.
    iris->closeWithDuration(0.325, [&] { ++closed; });
    f.env.advance(1);
    EXPECT_EQ(closed, 0);

    std::vector<std::string> opened;
    iris->openWithDuration(0.325, [&] { opened.push_back("first"); });
    iris->openWithDuration(0.325, [&] { opened.push_back("second"); });
    EXPECT_FALSE(iris->isHidden());
    ASSERT_TRUE(iris->maskLayer());
    EXPECT_EQ(iris->maskLayer(), iris->maskLayer());
    f.env.advance(0.2);
    // At 0.2 of 0.325 s the circle must be under way: wider than 2 points, but short of the full
    // diameter of about 803.4.
    EXPECT_LT(iris->maskLayer()->presentationPath()->bounds().width(), 2 * 401.8);
    EXPECT_GT(iris->maskLayer()->presentationPath()->bounds().width(), 2);
    f.env.advance(0.2);
    EXPECT_EQ(opened, std::vector<std::string>{"first"});
    // The qualified call reads the mask the base view has installed, while iris->maskLayer() hands
    // out the iris's own layer even when it is not installed. An open iris carries no mask;
    // closing puts the same layer back.
    EXPECT_EQ(iris->platform::View::maskLayer(), nullptr);

    auto mask = iris->maskLayer();
    iris->closeWithDuration(0.325, [&] { ++closed; });
    EXPECT_EQ(iris->platform::View::maskLayer(), mask);
    f.env.advance(0.4);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(iris->isHidden());
    iris->closeWithDuration(0.325, [&] { ++closed; });
    f.env.advance(1);
    EXPECT_EQ(closed, 1);
}

TEST(ListeningParts, DiscReportsEachVelocityOnceAndRipplesFadeAway) {
    ScreenFixture f;
    auto host = std::make_shared<platform::View>(platform::Rect{0, 0, 80, 80});
    auto disc = std::make_shared<QuilloSolidRingLayer>(34);
    host->addSublayer(disc);
    std::vector<double> velocities;
    disc->animateToRadius(47, 0.08, false, 0.6, [&](double v) { velocities.push_back(v); });
    f.env.advance(0.04);
    EXPECT_NEAR(disc->currentRadius(), 40.5, 1e-6);
    // A new animation halfway ends the first, which reports its velocity at that moment and not
    // again later. Velocity is the change of diameter per second: (94 - 68) / 0.08 = 325. The new
    // run starts from the current radius 40.5, hence 120 - 81 below.
    disc->animateToRadius(60, 0.08, false, 0.7, [&](double v) { velocities.push_back(v); });
    ASSERT_EQ(velocities.size(), 1u);
    EXPECT_NEAR(velocities[0], 325, 1e-6);
    f.env.advance(0.1);
    ASSERT_EQ(velocities.size(), 2u);
    EXPECT_NEAR(velocities[1], (120 - 81) / 0.08, 1e-6);
    EXPECT_NEAR(disc->presentationOpacity(), 0.7, 1e-9);

    disc->animateToRadius(34, 0.5, false, 0.5, {});
    EXPECT_LT(disc->velocity(), 0);
    // A decay that starts at its end has no length and no speed.
    auto still = std::make_shared<QuilloSolidRingLayer>(34);
    still->animateToRadius(34, 0, false, 0.5, {});
    EXPECT_EQ(still->velocity(), 0);

    auto ripple = std::make_shared<QuilloStrokedRingLayer>(34);
    host->addSublayer(ripple);
    // Here the velocity counts the radius, not the diameter: 35 * 0.35 s = 12.25 points on top of
    // 34. After 0.7 s the ripple removes itself, which leaves the host with the disc alone.
    ripple->animateWithVelocity(35, 0.7, false);
    f.env.advance(0.35);
    EXPECT_NEAR(ripple->presentationBounds().width() / 2, 34 + 12.25, 1e-6);
    EXPECT_NEAR(ripple->presentationOpacity(), 0.15, 1e-6);
    f.env.advance(0.4);
    EXPECT_EQ(ripple->superlayerView(), nullptr);
    EXPECT_EQ(host->sublayers().size(), 1u);
}
