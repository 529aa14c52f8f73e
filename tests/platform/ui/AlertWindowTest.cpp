/*
 * Runs alerts and action sheets as windows drawn over a real key window, and sends them taps,
 * scrolls and keys by way of the screen instead of calling the alert. The fixture turns drawing
 * on, fills the key window with a control that counts the touches it gets, and finds the alert's
 * window as the topmost one. The tests then compare the delegate's log, the touch count and
 * whether an alert window is still on top. The last test also reads rendered pixels and turns
 * drawing off to check that an alert is then listed without a window.
 */
#include "platform/ui/AlertWindow.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyEvent.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewRenderer.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Alert and sheet calls share one log, and the "sheet" prefix keeps them apart. enableFirstOther
// is the answer given when an alert asks whether its first button after the cancel one may be
// used, so a test can switch that button off.
struct PanelChoiceRecorder : AlertViewDelegate, ActionSheetDelegate {
    std::vector<std::string> log;
    bool enableFirstOther = true;
    void alertViewClickedButtonAtIndex(AlertView&, long i) override { log.push_back("clicked " + std::to_string(i)); }
    void alertViewWillDismissWithButtonIndex(AlertView&, long i) override { log.push_back("will " + std::to_string(i)); }
    void alertViewDidDismissWithButtonIndex(AlertView&, long i) override { log.push_back("did " + std::to_string(i)); }
    bool alertViewShouldEnableFirstOtherButton(AlertView&) override { return enableFirstOther; }
    void actionSheetClickedButtonAtIndex(ActionSheet&, long i) override { log.push_back("sheet clicked " + std::to_string(i)); }
    void actionSheetDidDismissWithButtonIndex(ActionSheet&, long i) override { log.push_back("sheet did " + std::to_string(i)); }
};

// The screen drawn, with a key window whose content would take any touch that got through.
class AlertWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This is a static switch and not part of one window, so it outlives the fixture's
        // objects. TearDown turns it off again; otherwise tests run later in the same process
        // would start with drawing on.
        AlertWindow::setDrawnOnScreen(true);
        screen->makeKeyAndVisible();
        // The control covers the whole screen, so a tap that an alert window fails to stop raises
        // belowTaps wherever it lands.
        below->addTarget(
            this, [this](Control&) { ++belowTaps; }, ControlEventTouchUpInside);
        screen->addSubview(below);
    }
    void TearDown() override { AlertWindow::setDrawnOnScreen(false); }

    // The alert window on top, if one shows.
    static std::shared_ptr<AlertWindow> shownPanel() {
        auto shown = Window::windowsByLevel();
        // The last window in the list is the topmost. When that is an ordinary window such as
        // `screen`, the cast gives null, which is how the tests see that no alert window is on
        // top.
        return shown.empty() ? nullptr : std::dynamic_pointer_cast<AlertWindow>(shown.back());
    }
    // Where a button of the alert on top is, on the screen.
    static Point centreOfButton(long index) {
        // An alert window must be on top when this is called, as the result is used without a null
        // check. An index past the last button throws from at(). The point is worked out from the
        // current frame, so taps follow the layout and need no fixed coordinates.
        auto panel = shownPanel();
        const auto& button = panel->buttons().at(std::size_t(index));
        const Rect r = button->convertRectToView(button->bounds(), nullptr);
        return {r.midX(), r.midY()};
    }

    // Members are built in the order they are declared and destroyed in reverse, so the
    // environment exists before the window and the control are made and outlasts them.
    TestEnvironment env;
    std::shared_ptr<Window> screen = std::make_shared<Window>(Rect{0, 0, 375, 667});
    std::shared_ptr<Control> below = std::make_shared<Control>(Rect{0, 0, 375, 667});
    int belowTaps = 0;
    std::shared_ptr<PanelChoiceRecorder> recorder = std::make_shared<PanelChoiceRecorder>();
    const std::string cancel = "Cancel";
};

} // namespace

TEST_F(AlertWindowTest, AClickOnADrawnButtonTellsTheDelegateAsATapDoesAndTheBackdropKeepsTouchesFromTheScreen) {
    auto alert = std::make_shared<AlertView>("Join?", "We will create your account.", recorder, &cancel,
                                             std::vector<std::string>{"Join", "Later"});
    alert->show();
    auto panel = shownPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->buttons().size(), 3u);
    const Rect frame = panel->panelFrame();
    // One point is taken off the far corner so that a panel flush with the right or bottom edge of
    // the screen still passes if contains leaves those edges out.
    EXPECT_TRUE(Rect(0, 0, 375, 667).contains({frame.minX(), frame.minY()}) &&
                Rect(0, 0, 375, 667).contains({frame.maxX() - 1, frame.maxY() - 1}))
        << "the panel lies on the screen";
    // The window's buttons must have the same order as the alert's indexes, because
    // centreOfButton(i) is used to pick the alert's button i.
    for (long i = 0; i < 3; ++i) EXPECT_EQ(panel->buttons()[std::size_t(i)]->currentTitle(), alert->buttonTitleAtIndex(i)) << i;

    Window::tapOnScreen({10, 10}); // the backdrop
    EXPECT_EQ(belowTaps, 0);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_FALSE(Window::scrollOnScreen({10, 10}, {0, 40}));

    Window::tapOnScreen(centreOfButton(1));
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"clicked 1", "will 1", "did 1"}));
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(shownPanel(), nullptr) << "the window went with the alert";
    // This is the point tapped while the alert was up. That it now reaches the control shows that
    // the earlier count of 0 was the alert window's doing and not a tap that misses.
    Window::tapOnScreen({10, 10});
    EXPECT_EQ(belowTaps, 1) << "the screen takes touches again";
}

TEST_F(AlertWindowTest, ReturnPicksThePreferredButtonAndEscapeTheCancelOne) {
    struct Case {
        const char* name;
        bool withCancel;
        std::vector<std::string> others;
        bool firstOtherEnabled;
        bool escape;
        std::vector<std::string> log; // empty: the alert stays
    };
    // With a cancel button, index 0 is the cancel one, so Return picks 1 and Escape picks 0. A
    // lone button is 0 and answers both keys, whether it is the cancel one or not. Escape does
    // nothing when two buttons offer no cancel, and Return does nothing when the first other
    // button is disabled.
    const std::vector<Case> cases{
        {"Return, cancel and two others", true, {"Join", "Later"}, true, false, {"clicked 1", "will 1", "did 1"}},
        {"Escape, cancel and two others", true, {"Join", "Later"}, true, true, {"clicked 0", "will 0", "did 0"}},
        {"Return, only a cancel button", true, {}, true, false, {"clicked 0", "will 0", "did 0"}},
        {"Return, one button and no cancel", false, {"OK"}, true, false, {"clicked 0", "will 0", "did 0"}},
        {"Escape, one button and no cancel", false, {"OK"}, true, true, {"clicked 0", "will 0", "did 0"}},
        {"Escape, two buttons and no cancel", false, {"Yes", "No"}, true, true, {}},
        {"Return, the first other disabled", true, {"Join"}, false, false, {}},
    };
    for (const Case& c : cases) {
        recorder->log.clear();
        // Set before the alert is made, so the answer is in place whenever the alert asks for it.
        recorder->enableFirstOther = c.firstOtherEnabled;
        auto alert = std::make_shared<AlertView>("T", "M", recorder, c.withCancel ? &cancel : nullptr, c.others);
        alert->show();
        // The key counts as taken even in the rows where no button is picked: the alert stays up
        // and the key goes no further.
        EXPECT_TRUE(c.escape ? Window::escapeOnScreen() : Window::keyOnScreen(KeyEvent::press(KeyEvent::Key::Return)))
            << c.name << ": the alert takes the key";
        EXPECT_EQ(recorder->log, c.log) << c.name;
        EXPECT_EQ(alert->isVisible(), c.log.empty()) << c.name;
        // An alert that ignored its key is still up and would sit on top during the next case.
        // Anything this dismissal logs is dropped by the clear at the start of the next round.
        if (alert->isVisible()) alert->dismissWithClickedButtonIndex(0, false);
        EXPECT_EQ(shownPanel(), nullptr) << c.name;
    }
}

TEST_F(AlertWindowTest, ButtonsFitTheirTitlesAndAnAlertWithoutTextStartsWithThem) {
    struct Case {
        const char* confirm;
        bool sideBySide;
    };
    // The short title lets both buttons share a row. The long one does not fit beside "Edit", so
    // the buttons are stacked across the panel's full width.
    for (const Case& c : {Case{"Join", true}, Case{"Yes, create my account", false}}) {
        const std::string edit = "Edit";
        auto alert = std::make_shared<AlertView>("Is this your e-mail address?", "dana@example.com", recorder, &edit,
                                                 std::vector<std::string>{c.confirm});
        alert->show();
        auto panel = shownPanel();
        ASSERT_NE(panel, nullptr) << c.confirm;
        const Rect cancelFrame = panel->buttons()[0]->frame();
        const Rect confirmFrame = panel->buttons()[1]->frame();
        if (c.sideBySide) {
            EXPECT_DOUBLE_EQ(cancelFrame.y(), confirmFrame.y()) << c.confirm;
            EXPECT_LT(cancelFrame.x(), confirmFrame.x()) << c.confirm << ": the cancel button first";
        } else {
            // Stacking changes the places but not the indexes: the cancel button is still
            // buttons()[0] though it lies lowest, and the tap on index 1 below still picks the
            // confirm button.
            EXPECT_LT(confirmFrame.y(), cancelFrame.y()) << c.confirm << ": the cancel button last";
            for (const Rect& row : {cancelFrame, confirmFrame})
                EXPECT_DOUBLE_EQ(row.width(), panel->panelFrame().width()) << c.confirm << ": each across the panel";
        }
        // Every title is drawn whole in its button, and the panel holds both.
        for (const auto& button : panel->buttons())
            EXPECT_LE(button->titleLabel()->sizeThatFits({}).width, button->frame().width()) << button->currentTitle();
        // The button frames are measured from the panel's own top, so their lower edges are
        // compared with its height and not with its position on the screen.
        EXPECT_LE(std::max(cancelFrame.maxY(), confirmFrame.maxY()), panel->panelFrame().height()) << c.confirm;
        Window::tapOnScreen(centreOfButton(1));
        EXPECT_EQ(recorder->log.front(), "clicked 1") << c.confirm;
        recorder->log.clear();
        EXPECT_EQ(shownPanel(), nullptr) << c.confirm;
    }
    // Without a title or a message the rows start at the panel's top: no empty band above them.
    auto bare = std::make_shared<AlertView>("", "", recorder, &cancel,
                                            std::vector<std::string>{"Privacy Policy", "End User Licence Agreement"});
    bare->show();
    ASSERT_NE(shownPanel(), nullptr);
    // Index 1 is the first button after the cancel one, and so the top row of the stack.
    EXPECT_DOUBLE_EQ(shownPanel()->buttons()[1]->frame().y(), 0);
    // Three rows of 44 make 132, and 2 more points make 134. Space kept for the empty title or
    // message would make the panel higher than that.
    EXPECT_DOUBLE_EQ(shownPanel()->panelFrame().height(), 3 * 44 + 2);
    bare->dismissWithClickedButtonIndex(0, false);
}

TEST_F(AlertWindowTest, TypedKeysDoNotReachTheFieldUnderAnAlert) {
    auto field = std::make_shared<TextField>(Rect{10, 10, 200, 30});
    screen->addSubview(field);
    // The field must really be first responder. Otherwise it would stay empty for another reason,
    // and the check under the alert would prove nothing.
    ASSERT_TRUE(field->becomeFirstResponder());
    auto alert = std::make_shared<AlertView>("T", "M", recorder, &cancel);
    alert->show();
    // The result is true although the field stays empty: the alert takes the key. The same key
    // sent after cancelAlert reaches the field, which did not need to become first responder
    // again.
    EXPECT_TRUE(Window::keyOnScreen(KeyEvent::typed("a")));
    EXPECT_EQ(field->text(), "");
    alert->cancelAlert();
    EXPECT_EQ(shownPanel(), nullptr) << "a cancelled alert takes its window away";
    EXPECT_TRUE(Window::keyOnScreen(KeyEvent::typed("a")));
    EXPECT_EQ(field->text(), "a");
}

TEST_F(AlertWindowTest, ASheetsButtonsBackdropAndEscapeTellItsDelegate) {
    struct Case {
        const char* name;
        int how; // 0: its second button, 1: the backdrop, 2: Escape
        std::vector<std::string> log;
    };
    for (const Case& c :
         {Case{"a button", 0, {"sheet clicked 1", "sheet did 1"}}, Case{"the backdrop", 1, {"sheet clicked 2", "sheet did 2"}},
          Case{"Escape", 2, {"sheet clicked 2", "sheet did 2"}}}) {
        recorder->log.clear();
        auto sheet = std::make_shared<ActionSheet>(std::string("Share"), recorder);
        sheet->addButtonWithTitle("Mail");
        sheet->addButtonWithTitle("Message");
        // "Cancel" is the third button added and so has index 2. Both the backdrop and Escape are
        // expected to choose it, and they log the same click and dismissal as a tap would.
        sheet->setCancelButtonIndex(sheet->addButtonWithTitle("Cancel"));
        sheet->showInView(screen);
        auto panel = shownPanel();
        ASSERT_NE(panel, nullptr) << c.name;
        EXPECT_LE(panel->panelFrame().maxY(), 667) << c.name;
        if (c.how == 0) Window::tapOnScreen(centreOfButton(1));
        // This point is near the top of the screen and halfway across, above the sheet's panel.
        if (c.how == 1) Window::tapOnScreen({187, 40});
        if (c.how == 2) {
            EXPECT_TRUE(Window::escapeOnScreen());
        }
        EXPECT_EQ(recorder->log, c.log) << c.name;
        EXPECT_EQ(shownPanel(), nullptr) << c.name;
        EXPECT_EQ(belowTaps, 0) << c.name;
    }
}

TEST_F(AlertWindowTest, TheAlertIsDrawnOverTheKeyWindowAndHeadlessItIsOnlyListed) {
    // White makes the dimming measurable: red would be 255 with nothing over it, must fall between
    // 60 and 160 under the backdrop, and must be below 60 on the panel.
    below->setBackgroundColor(Color::whiteColor());
    auto alert = std::make_shared<AlertView>("Clear history?", "", recorder, &cancel, std::vector<std::string>{"Clear"});
    alert->show();
    const Rect panel = shownPanel()->panelFrame();
    // Rendering the key window also draws the alert above it. At scale 1 a point is a pixel, so
    // screen coordinates can be used directly to read the image.
    auto png = ViewRenderer::renderToPNGData(*screen, 1);
    ASSERT_TRUE(png);
    auto decoded = Image::imageWithData(*png);
    ASSERT_TRUE(decoded);
    const auto image = *decoded;
    auto red = [&](Point p) {
        // Pixels lie row by row with four bytes each, red first. In an image 375 wide, the point
        // (10, 10) is at (10 * 375 + 10) * 4 = 15040.
        return image->rgba()[(std::size_t(p.y) * std::size_t(image->pixelWidth()) + std::size_t(p.x)) * 4];
    };
    EXPECT_GT(red({10, 10}), 60) << "the screen shows through the backdrop";
    EXPECT_LT(red({10, 10}), 160) << "dimmed";
    EXPECT_LT(red({panel.minX() + 4, panel.midY()}), 60) << "the dark panel";
    // The drawn alert has to go before the windows are counted, or its own window would be part of
    // `before`.
    alert->tapButton(0);

    AlertWindow::setDrawnOnScreen(false);
    const auto before = Window::windowsByLevel().size();
    auto headless = std::make_shared<AlertView>("T", "M", recorder, &cancel);
    headless->show();
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1u);
    // The alert is in the list of visible alerts, but the number of windows has not changed.
    EXPECT_EQ(Window::windowsByLevel().size(), before);
    EXPECT_FALSE(Window::keyOnScreen(KeyEvent::press(KeyEvent::Key::Return))) << "no first responder, no alert window";
}
