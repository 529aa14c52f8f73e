/*
 * Checks how alert views number their buttons and in what order a tap reaches the delegate, then
 * how a popover places itself and when it reports being closed. One recorder serves as delegate
 * for both kinds and logs into a single vector. A call that should not come therefore shows up as
 * an extra entry or as a log that is not empty.
 */
#include "platform/ui/AlertView.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct AlertRecorder : AlertViewDelegate, PopoverControllerDelegate {
    std::vector<std::string> log;
    void alertViewClickedButtonAtIndex(AlertView&, long i) override { log.push_back("clicked " + std::to_string(i)); }
    void alertViewWillDismissWithButtonIndex(AlertView&, long i) override { log.push_back("will " + std::to_string(i)); }
    void alertViewDidDismissWithButtonIndex(AlertView&, long i) override { log.push_back("did " + std::to_string(i)); }
    void popoverControllerDidDismissPopover(PopoverController&) override { log.push_back("popover closed"); }
};

} // namespace

TEST(AlertViewTest, CancelButtonComesFirstAndTapsReachTheDelegateInOrder) {
    TestEnvironment env;
    auto recorder = std::make_shared<AlertRecorder>();
    const std::string cancel = "Cancel";
    // The cancel title goes in by pointer and takes index 0, which moves the others up by one: "A"
    // is 1 and "B" is 2.
    auto withCancel = std::make_shared<AlertView>("T", "M", recorder, &cancel, std::vector<std::string>{"A", "B"});
    EXPECT_EQ(withCancel->cancelButtonIndex(), 0);
    EXPECT_EQ(withCancel->buttonTitleAtIndex(2), "B");
    // With a null cancel title the cancel index is -1 and the other buttons start at 0, so an
    // index means a different button depending on whether a cancel title was given.
    auto without = std::make_shared<AlertView>("T", "M", recorder, nullptr, std::vector<std::string>{"A"});
    EXPECT_EQ(without->cancelButtonIndex(), -1);
    EXPECT_EQ(without->buttonTitleAtIndex(0), "A");

    withCancel->show();
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1u);
    withCancel->tapButton(2);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"clicked 2", "will 2", "did 2"}));
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

TEST(AlertViewTest, PopoverTellsItsDelegateOnlyWhenTheUserClosesIt) {
    TestEnvironment env;
    auto window = std::make_shared<Window>(Rect(0, 0, 768, 1024));
    window->makeKeyAndVisible();
    auto content = std::make_shared<ViewController>();
    auto popover = std::make_shared<PopoverController>(content);
    auto recorder = std::make_shared<AlertRecorder>();
    popover->setDelegate(recorder);
    popover->setPopoverContentSize({200, 100});
    popover->presentPopoverFromRect({300, 40, 20, 20}, window, PopoverArrowDirectionUp, true);
    ASSERT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(popover->popoverArrowDirection(), PopoverArrowDirectionUp);
    // The anchor starts at y 40 and is 20 high, so a popover whose arrow points up begins at 40 +
    // 20 = 60.
    EXPECT_EQ(popover->containerView()->frame().minY(), 60) << "below the anchor";
    popover->dismissPopoverAnimated(true);
    EXPECT_TRUE(recorder->log.empty());
    // The popover has to be presented again, since the dismissal by code closed it without a word
    // to the delegate. The single log entry below can then come only from dismissByUser.
    popover->presentPopoverFromRect({300, 40, 20, 20}, window, PopoverArrowDirectionUp, true);
    popover->dismissByUser();
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"popover closed"}));
}
