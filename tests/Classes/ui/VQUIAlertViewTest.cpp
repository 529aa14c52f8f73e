/*
 * Checks which buttons the alert view keeps and in what order its delegate calls reach a caller. A
 * recorder writes each call down as short text with its button index, so a whole show, tap or
 * cancel sequence compares as a single list.
 */
#include "Classes/ui/VQUIAlertView.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Recorder : AlertViewDelegate {
    std::vector<std::string> calls;
    // The answer to the enable question. That question isn't recorded, so asking it doesn't
    // disturb the expected sequences.
    bool enableFirstOther = true;
    void alertViewClickedButtonAtIndex(AlertView&, long i) override { calls.push_back("clicked " + std::to_string(i)); }
    void alertViewWillDismissWithButtonIndex(AlertView&, long i) override { calls.push_back("will " + std::to_string(i)); }
    void alertViewDidDismissWithButtonIndex(AlertView&, long i) override { calls.push_back("did " + std::to_string(i)); }
    void alertViewCancel(AlertView&) override { calls.push_back("cancel"); }
    void willPresentAlertView(AlertView&) override { calls.push_back("will present"); }
    void didPresentAlertView(AlertView&) override { calls.push_back("did present"); }
    bool alertViewShouldEnableFirstOtherButton(AlertView&) override { return enableFirstOther; }
};

} // namespace

TEST(VQUIAlertViewTest, KeepsTheCancelAndAtMostFiveOtherButtons) {
    TestEnvironment env;
    // Six other titles go in and the last is dropped: 1 cancel button plus 5 others makes 6, and
    // index 5 is "5".
    auto alert = VQUIAlertView::initWithTitle("Delete", "Remove the song?", {}, "Cancel", {"1", "2", "3", "4", "5", "6"});
    ASSERT_EQ(alert->numberOfButtons(), 6);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "Cancel");
    EXPECT_EQ(alert->buttonTitleAtIndex(5), "5");
    // Without a cancel title there is no cancel button, and its index is -1.
    auto bare = VQUIAlertView::initWithTitle("Note", "", {}, std::nullopt, {"OK"});
    EXPECT_EQ(bare->numberOfButtons(), 1);
    EXPECT_EQ(bare->cancelButtonIndex(), -1);
}

// The alert is its own delegate and passes every call on to the caller's, which it does not keep.
TEST(VQUIAlertViewTest, ForwardsEveryDelegateCallToTheRealDelegate) {
    TestEnvironment env;
    auto recorder = std::make_shared<Recorder>();
    auto alert = VQUIAlertView::initWithTitle("Delete", "Remove the song?", recorder, "Cancel", {"Delete"});
    EXPECT_EQ(alert->delegate().get(), static_cast<AlertViewDelegate*>(alert.get()));
    EXPECT_EQ(alert->realDelegate(), recorder);
    alert->setAlertDelegate(alert); // the alert itself leaves the real delegate alone
    EXPECT_EQ(alert->realDelegate(), recorder);

    alert->show();
    recorder->enableFirstOther = false;
    // The delegate is asked at the time of the call, so a change made after show() counts.
    EXPECT_FALSE(alert->isFirstOtherButtonEnabled());
    alert->tapButton(1);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will present", "did present", "clicked 1", "will 1", "did 1"}));
    recorder->calls.clear();
    alert->show();
    alert->cancelAlert();
    // Cancelling reports only the cancel, with no click or dismissal calls.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will present", "did present", "cancel"}));

    // Drops the last strong reference. The alert must then work without a delegate.
    recorder.reset();
    EXPECT_FALSE(alert->realDelegate());
    EXPECT_TRUE(alert->isFirstOtherButtonEnabled()); // none: yes
    alert->show();
    alert->tapButton(0);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}
