/*
 * Builds the connect screen from a configuration and checks its layout for each device kind and
 * its way of closing. The configuration is moved into the screen, so the tests keep their own
 * pointer to the buttons view or a counter to see what the screen did with it. Parts without an
 * accessor are found by walking the direct subviews, which makes subview order and accessibility
 * labels part of what is tested.
 */
#include "Classes/ui/VQUStreamingServiceConnectViewController.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace {

// The band, title and subtitle follow the device; the caller's buttons sit below the texts.
TEST(StreamingServiceConnectScreenTest, BandAndTextSizesFollowTheDevice) {
    platform::TestEnvironment env;
    const struct {
        platform::UserInterfaceIdiom idiom;
        double title, subtitle, band;
    } cases[] = {{platform::UserInterfaceIdiom::Pad, 30, 21, 233}, {platform::UserInterfaceIdiom::Phone, 18, 12, 145}};
    for (const auto& c : cases) {
        // The idiom is set before the screen is created, because the sizes follow the device and
        // each case builds a new screen.
        platform::Device::setUserInterfaceIdiom(c.idiom);
        auto buttons = std::make_shared<platform::View>(platform::Rect(0, 0, 10, 44));
        VQUStreamingServiceConnectViewControllerConfiguration configuration(nullptr, buttons, nullptr);
        configuration.title = "Connect";
        configuration.subtitle = "Listen to full songs";
        auto screen = std::make_shared<VQUStreamingServiceConnectViewController>(std::move(configuration));
        screen->view()->setFrame({0, 0, 300, 500});
        (void)screen->view();
        // Labels are collected in subview order, which has to be title first and subtitle second
        // for the size checks to hit the right one. The band is expected as the very first
        // subview, behind the rest.
        std::vector<std::shared_ptr<platform::Label>> labels;
        for (const auto& view : screen->view()->subviews())
            if (auto label = std::dynamic_pointer_cast<platform::Label>(view)) labels.push_back(label);
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(screen->view()->subviews().front()->frame().height(), c.band);
        EXPECT_EQ(labels[0]->font()->pointSize(), c.title);
        EXPECT_EQ(labels[1]->font()->pointSize(), c.subtitle);
        EXPECT_GE(buttons->frame().minY(), labels[1]->frame().maxY());
        // The configuration was given a null dismiss action, so the handler has to check for it
        // before calling.
        screen->dismissButtonTapped(); // no action: nothing happens
    }
}

// The close cross at the band's top right is the prompt's way out: it runs the dismiss action.
TEST(StreamingServiceConnectScreenTest, TheCloseCrossRunsTheDismissAction) {
    platform::TestEnvironment env;
    // Declared before the screen, so the counter that the action captures by reference outlives
    // the screen holding that action.
    int dismissed = 0;
    VQUStreamingServiceConnectViewControllerConfiguration configuration(
        nullptr, std::make_shared<platform::View>(platform::Rect(0, 0, 10, 44)), [&] { ++dismissed; });
    auto screen = std::make_shared<VQUStreamingServiceConnectViewController>(std::move(configuration));
    screen->view()->setFrame({0, 0, 300, 500});
    std::shared_ptr<platform::Button> close;
    for (const auto& view : screen->view()->subviews())
        if (view->accessibilityLabel() == "Close") close = std::dynamic_pointer_cast<platform::Button>(view);
    // Stops the test both when no subview is labelled Close and when the one found is not a
    // button, since the cast then yields null.
    ASSERT_TRUE(close);
    EXPECT_EQ(close->frame().maxX(), 300);
    EXPECT_EQ(close->frame().minY(), 0);
    close->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(dismissed, 1);
}

} // namespace
