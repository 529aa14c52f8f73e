/*
 * Records what ScreenTrace tells its observer while a navigation controller is set up, pushes a
 * page and presents a sheet. Only a push or presentation that takes effect may be reported, and
 * once.
 */
#include "platform/ui/ScreenTrace.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ScreenTrace, PushesAndPresentationsAreToldOnceShownAndFailedOnesNot) {
    TestEnvironment env;
    // Controllers are compared by address; page and sheet stay alive until the comparison.
    std::vector<std::pair<ScreenTrace::Way, const ViewController*>> shown;
    ScreenTrace::setObserver(
        [&](ScreenTrace::Way way, const ViewController& c, const std::string&) { shown.emplace_back(way, &c); });
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    auto root = std::make_shared<ViewController>();
    auto navigation = NavigationController::withRootViewController(root);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    EXPECT_TRUE(shown.empty()); // a stack set up is no screen shown by the user

    auto page = std::make_shared<ViewController>();
    navigation->pushViewController(page, false);
    // Refused, so it must add no second entry for the page.
    navigation->pushViewController(page, false); // on the stack already
    auto sheet = std::make_shared<ViewController>();
    ASSERT_TRUE(navigation->presentViewController(sheet, true));
    // The sheet is still up, so this presentation fails and goes unreported.
    EXPECT_FALSE(navigation->presentViewController(std::make_shared<ViewController>(), false)); // one at a time

    using Way = ScreenTrace::Way;
    EXPECT_EQ(shown,
              (std::vector<std::pair<Way, const ViewController*>>{{Way::Pushed, page.get()}, {Way::Presented, sheet.get()}}));
    EXPECT_STREQ(ScreenTrace::name(Way::TabSelected), "tab selected");
}
