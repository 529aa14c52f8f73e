/*
 * Builds alerts from button items, each pairing a label with an action, and checks which actions
 * run when an alert closes. The tests record labels in a log, so its contents show both which
 * action ran and how often. Shown alerts are tracked until they are dismissed, either by a tap or
 * by the notification that the application went to the background.
 */
#include "Classes/ui/UIAlertView+VQU.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/ApplicationDelegate.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

std::shared_ptr<VQUButtonItem> item(const std::string& label, std::vector<std::string>& log) {
    auto made = VQUButtonItem::itemWithLabel(label);
    // The label is copied into the action, but the log is held by reference and must outlive the
    // item.
    made->setAction([&log, label] { log.push_back(label); });
    return made;
}

} // namespace

TEST(UIAlertViewVQUTest, ButtonIndicesFollowTheItemsAndEachActionRunsOnce) {
    TestEnvironment env;
    std::vector<std::string> log;
    struct Case {
        std::string title;
        bool withCancel;
        std::vector<std::string> others; // "" stands for a null item
        std::vector<std::string> buttons;
        long cancelIndex;
    };
    const std::vector<Case> cases = {
        {"cancel and two items", true, {"One", "Two"}, {"Cancel", "One", "Two"}, 0},
        {"no cancel", false, {"One", "Two"}, {"One", "Two"}, -1},
        {"null first item ends the list", true, {"", "Two"}, {"Cancel"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<std::shared_ptr<VQUButtonItem>> others;
        for (const std::string& label : c.others) others.push_back(label.empty() ? nullptr : item(label, log));
        // The cancel item takes index 0 and moves the others up by one; without it the cancel
        // index is -1. A null among the others ends the list, so "Two" is dropped in the last
        // case.
        auto alert = initWithTitle_vqu("Title", "Message", c.withCancel ? item("Cancel", log) : nullptr, others);
        ASSERT_TRUE(alert);
        std::vector<std::string> buttons;
        for (long i = 0; i < alert->numberOfButtons(); ++i) buttons.push_back(alert->buttonTitleAtIndex(i));
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(alert->cancelButtonIndex(), c.cancelIndex);
        alert->show();
        // The log is shared by the cases, so the label left by the one before must go.
        log.clear();
        // The last button is "Two" in the first two cases and "Cancel" itself in the third.
        alert->tapButton(alert->numberOfButtons() - 1);
        alert->dismissWithClickedButtonIndex(alert->numberOfButtons() - 1, false); // a second dismissal does nothing
        EXPECT_EQ(log, (std::vector<std::string>{c.buttons.back()}));
        EXPECT_TRUE(trackedAlerts_vqu().empty());
    }
}

TEST(UIAlertViewVQUTest, GoingToTheBackgroundCancelsOnlyFlaggedAlerts) {
    TestEnvironment env;
    std::vector<std::string> log;
    auto flagged = initWithTitle_vqu("A", "", item("Cancel A", log), {item("Go A", log)});
    auto kept = initWithTitle_vqu("B", "", item("Cancel B", log), {item("Go B", log)});
    auto noCancel = initWithTitle_vqu("C", "", nullptr, {item("Go C", log)});
    setDismissesWithCancelWhenBackgrounded_vqu(*kept, false);
    // The flag was never set on this alert, so it is on by default.
    EXPECT_TRUE(dismissesWithCancelWhenBackgrounded_vqu(*flagged));
    for (auto& a : {flagged, kept, noCancel}) a->show();

    NotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
    EXPECT_EQ(log, (std::vector<std::string>{"Cancel A"})) << "an alert without cancel closes without any action";
    // The alert with its flag off is neither dismissed nor forgotten: it stays both tracked and
    // visible.
    EXPECT_EQ(trackedAlerts_vqu(), (std::vector<std::shared_ptr<AlertView>>{kept}));
    EXPECT_EQ(AlertView::visibleAlerts(), (std::vector<std::shared_ptr<AlertView>>{kept}));
}
