/*
 * Checks how overlapping windows share the screen by level, both for touches and in snapshots. A
 * tap goes to the highest visible window first and on to lower ones until a view answers, while a
 * snapshot of a lower window includes what lies above it.
 */
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A window over another that answers only for its panel, as a drop-down overlay does.
class PanelWindow : public Window {
public:
    using Window::Window;
    ViewPtr hitTest(Point point) override {
        ViewPtr hit = Window::hitTest(point);
        // Giving null when the hit is the window itself lets the search go on to the window below;
        // a hit on the panel is still returned.
        return hit && hit != shared_from_this() ? hit : nullptr;
    }
};

} // namespace

TEST(WindowLevels, TouchesGoToTheHighestWindowThatAnswersAndFallThroughOtherwise) {
    TestEnvironment env;
    auto below = std::make_shared<Window>(Rect{0, 0, 100, 100});
    below->makeKeyAndVisible();
    auto belowView = std::make_shared<View>(Rect{0, 0, 100, 100});
    below->addSubview(belowView);
    auto above = std::make_shared<PanelWindow>(Rect{0, 0, 100, 100});
    above->setWindowLevel(Window::kWindowLevelStatusBar + 1);
    auto panel = std::make_shared<View>(Rect{0, 0, 100, 30});
    above->addSubview(panel);
    above->setHidden(false);

    EXPECT_EQ(Window::tapOnScreen({50, 10}), panel);
    EXPECT_EQ(Window::tapOnScreen({50, 60}), belowView); // the overlay answers none there
    // A hidden window must take no taps and must also drop out of the list by level.
    above->setHidden(true);
    EXPECT_EQ(Window::tapOnScreen({50, 10}), belowView);
    EXPECT_EQ((std::vector<std::shared_ptr<Window>>{below}), Window::windowsByLevel());
}

TEST(WindowLevels, AWindowsSnapshotShowsTheWindowsAboveIt) {
    TestEnvironment env;
    auto below = std::make_shared<Window>(Rect{0, 0, 4, 4});
    below->setBackgroundColor(Color::blackColor());
    below->makeKeyAndVisible();
    // This is taken before the second window exists, so that window alone can make the two images
    // differ.
    auto plain = ViewRenderer::renderToPNGData(*below);
    auto above = std::make_shared<Window>(Rect{0, 0, 4, 2});
    above->setWindowLevel(Window::kWindowLevelStatusBar + 1);
    above->setBackgroundColor(Color::whiteColor());
    above->setHidden(false);
    auto composite = ViewRenderer::renderToPNGData(*below);
    ASSERT_TRUE(plain.ok() && composite.ok());
    EXPECT_NE(plain.value(), composite.value());
}
