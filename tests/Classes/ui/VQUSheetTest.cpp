/*
 * Drives a sheet through presentation, touches and dismissal on a phone and on a pad, and checks
 * the popover background that frames it on the pad. On the phone the sheet slides as a clipped
 * strip next to its anchor, then grows to cover the page with the content at the same place; on
 * the pad a popover controller carries the content. Time moves only when a test advances the
 * environment's clock, so states during and after a slide can both be read. A delegate counter
 * separates dismissals by the user, which are reported, from those by the caller, which are not.
 */
#include "Classes/ui/VQUSheet.h"
#include "Classes/ui/VQUPopoverBackgroundView.h"

#include "library/VQFoundation/UIDevice+VQF.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Device.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "support/UISnapshot.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Counts reports instead of storing a flag, so a dismissal reported twice fails a test as well as
// one that is missed.
struct Dismissals : VQUSheetDelegate {
    int count = 0;
    void sheetViewDidDismiss(VQUSheet&) override { ++count; }
};

// A phone window with a page, and a 300 x 120 chooser anchored under a button at y 100..140.
struct PhoneFixture {
    // Declared first, so it is set up before the window and views and destroyed after them.
    TestEnvironment env;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 375, 667));
    std::shared_ptr<ViewController> page = std::make_shared<ViewController>();
    ViewPtr chooser = std::make_shared<View>(Rect(0, 0, 375, 120));
    std::shared_ptr<Dismissals> delegate = std::make_shared<Dismissals>();
    std::shared_ptr<VQUSheet> sheet;
    PhoneFixture() {
        Device::setUserInterfaceIdiom(UserInterfaceIdiom::Phone);
        // The reset comes after the idiom is set, and the pad test repeats the pair in this order
        // before it creates its own sheets.
        resetDeviceTypeForTesting();
        page->view()->setBackgroundColor(Color::whiteColor());
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        chooser->setBackgroundColor(Color::colorWithRed(0.2, 0.2, 0.25, 1));
        auto label = std::make_shared<Label>(Rect(16, 40, 300, 40));
        label->setText("Songs near you");
        label->setTextColor(Color::whiteColor());
        chooser->addSubview(label);
        sheet = VQUSheet::initWithContentView(chooser);
        sheet->setDelegate(delegate);
    }
};

} // namespace

// The anchor has no height, so its top and bottom edges coincide at 140. The sheet first occupies
// 140 to 260, the content's 120 points, and clips so that content sliding in from above stays
// hidden behind the anchor.
TEST(VQUSheetTest, SlidesDownBehindTheAnchorThenRestsDimmedBelowIt) {
    PhoneFixture f;
    View::setAnimationsRunOnClock(true);
    f.sheet->presentSheetFromRect({0, 140, 375, 0}, f.page->view(), PopoverArrowDirectionUp, 0, true);
    EXPECT_TRUE(f.sheet->isShowing());
    EXPECT_EQ(f.sheet->frame(), Rect(0, 140, 375, 120)) << "clipped strip under the anchor while it slides";
    EXPECT_TRUE(f.sheet->clipsToBounds());
    EXPECT_TRUE(f.sheet->dimmedView()->isHidden());
    f.env.advance(0.3);
    // The sheet now covers the whole page, and its content sits at 140 inside it. On screen the
    // content has not jumped, because the sheet's own origin moved from 140 to 0 at the same time.
    EXPECT_EQ(f.sheet->frame(), Rect(0, 0, 375, 667));
    EXPECT_EQ(f.sheet->sheetContentViewIPhone()->frame(), Rect(0, 140, 375, 120));
    EXPECT_FALSE(f.sheet->dimmedView()->isHidden());
    // Dimming begins at the anchor's lower edge and leaves the page above it clear. It has the
    // page's full height of 667, so it reaches past the bottom edge.
    EXPECT_EQ(f.sheet->dimmedView()->frame(), Rect(0, 140, 375, 667));
    // The exact list also shows that the screen change is announced once, not once for each stage
    // of the slide.
    EXPECT_EQ(Accessibility::postedNotifications(), (std::vector<std::string>{UIAccessibilityScreenChangedNotification}));

    auto snapshot = testsupport::writeUISnapshot(*f.window, "sheet-resting");
    EXPECT_TRUE(std::filesystem::exists(snapshot.png));

    f.sheet->dismissSheetAnimated(true);
    EXPECT_FALSE(f.sheet->isShowing()) << "at once, although it still slides";
    // The view stays in the hierarchy until the slide ends, so the showing state can't be derived
    // from having a superview.
    EXPECT_TRUE(f.sheet->superview());
    f.env.advance(0.3);
    EXPECT_FALSE(f.sheet->superview());
    EXPECT_EQ(f.delegate->count, 0) << "a dismissal by the caller is not reported";
}

// The content covers y 140 to 260. A touch at 130 is 10 points away and still counts as inside,
// while one at 120 is 20 points away and dismisses, so the limit lies between the two.
TEST(VQUSheetTest, TouchesDismissOnlyOutsideTheContentAndItsMargin) {
    struct Case {
        std::string title;
        Point at;
        bool dismisses;
    };
    const std::vector<Case> cases = {
        {"10 points above the content", {100, 130}, false},
        {"20 points above the content", {100, 120}, true},
        {"on the content", {100, 200}, false},
        {"far below the content", {100, 500}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case needs a fresh fixture, because a sheet dismissed by the previous case would no
        // longer receive touches.
        PhoneFixture f;
        // Presented without animation, so the sheet is at rest at once and no clock step is needed
        // before touching it.
        f.sheet->presentSheetFromRect({0, 140, 375, 0}, f.page->view(), PopoverArrowDirectionUp, 0, false);
        f.window->touchDown(c.at);
        EXPECT_TRUE(f.sheet->isShowing()) << "nothing happens before the touch ends";
        f.window->touchUp(c.at);
        EXPECT_EQ(!f.sheet->isShowing(), c.dismisses);
        EXPECT_EQ(f.delegate->count, c.dismisses ? 1 : 0);
        EXPECT_TRUE(f.sheet->dimmedView()->isHidden()) << "no dimming without animation";
    }
}

// The fourth argument picks the slide: 1 puts the sheet above the anchor, and 7 stands for any
// value that names no slide. For the upward sheet the content's bottom edge meets the anchor's
// top, 600 - 120 = 480, and the dimming covers everything above 600.
TEST(VQUSheetTest, UpwardSheetRestsAboveTheAnchorAndOtherDirectionsDoNotSlide) {
    PhoneFixture f;
    View::setAnimationsRunOnClock(true);
    f.sheet->presentSheetFromRect({0, 600, 375, 20}, f.page->view(), PopoverArrowDirectionAny, 1, true);
    EXPECT_EQ(f.sheet->frame(), Rect(0, 480, 375, 120));
    f.env.advance(0.3);
    EXPECT_EQ(f.sheet->sheetContentViewIPhone()->frame(), Rect(0, 480, 375, 120));
    EXPECT_EQ(f.sheet->dimmedView()->frame(), Rect(0, 0, 375, 600));
    auto snapshot = testsupport::writeUISnapshot(*f.window, "sheet-upward");
    f.sheet->dismissSheetAnimated(false);
    EXPECT_FALSE(f.sheet->superview());

    auto still = VQUSheet::initWithContentView(std::make_shared<View>(Rect(0, 0, 375, 50)));
    // Without a slide the content starts at the anchor's origin, y 200, and not below its 10
    // points of height. It also keeps its own width of 375 although the anchor is only 10 wide.
    still->presentSheetFromRect({0, 200, 10, 10}, f.page->view(), 0, 7, true);
    EXPECT_EQ(still->sheetContentViewIPhone()->frame(), Rect(0, 200, 375, 50));
    // Advancing well past the slide time shows that no delayed animation brings the dimming in
    // later.
    f.env.advance(1);
    EXPECT_TRUE(still->dimmedView()->isHidden());
    still->dismissSheetAnimated(true);
    EXPECT_FALSE(still->superview()) << "removed at once";
}

TEST(VQUSheetTest, ScreenReaderButtonDismissesAndReports) {
    PhoneFixture f;
    f.sheet->presentSheetFromRect({0, 140, 375, 0}, f.page->view(), 0, 0, false);
    EXPECT_FALSE(f.sheet->accessibilityDismissButton()) << "only while the screen reader runs";
    f.sheet->dismissSheetAnimated(false);

    // The screen reader is turned on before the new sheet is presented, since the button is made
    // as part of the presentation.
    Accessibility::setVoiceOverRunning(true);
    auto sheet = VQUSheet::initWithContentView(std::make_shared<View>(Rect(0, 0, 375, 120)));
    sheet->setDelegate(f.delegate);
    sheet->presentSheetFromRect({0, 140, 375, 0}, f.page->view(), 0, 0, false);
    auto button = sheet->accessibilityDismissButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame(), Rect(0, 260, 375, 547)); // from under the content, the sheet's height less the content's
    EXPECT_EQ(button->accessibilityLabel(), "Dismiss");
    // The point lies below the content, where a plain touch would dismiss as well. The count of 1
    // shows that the button and the outside touch don't both report.
    f.window->tap({100, 400});
    EXPECT_FALSE(sheet->isShowing());
    EXPECT_FALSE(sheet->accessibilityDismissButton());
    EXPECT_EQ(f.delegate->count, 1);
}

// The idiom changes after the fixture has built its phone sheet, so that one stays unused and the
// pad sheets are created afterwards.
TEST(VQUSheetTest, OnThePadAPopoverCarriesTheContent) {
    PhoneFixture f;
    Device::setUserInterfaceIdiom(UserInterfaceIdiom::Pad);
    resetDeviceTypeForTesting();
    auto sheet = VQUSheet::initWithContentView(std::make_shared<View>(Rect(0, 0, 300, 200)));
    sheet->setDelegate(f.delegate);
    sheet->presentSheetFromRect({100, 50, 40, 40}, f.page->view(), PopoverArrowDirectionUp, 0, true);
    ASSERT_TRUE(sheet->popoverControllerIPad());
    EXPECT_TRUE(sheet->isShowing());
    auto background = std::dynamic_pointer_cast<VQUPopoverBackgroundView>(sheet->popoverControllerIPad()->backgroundView());
    ASSERT_TRUE(background);
    EXPECT_EQ(background->arrowDirection(), PopoverArrowDirectionUp);
    testsupport::writeUISnapshot(*f.window, "sheet-popover"); // lays the popover out
    EXPECT_FALSE(background->arrowImageView()->isHidden());
    // The anchor runs from x 100 to 140, so its middle is 120. The frame is read only after the
    // snapshot, because the arrow has no final place before layout.
    EXPECT_EQ(background->arrowImageView()->frame().midX(), 120) << "the arrow points at the anchor";
    sheet->dismissSheetAnimated(true);
    EXPECT_EQ(f.delegate->count, 0);

    auto again = VQUSheet::initWithContentView(std::make_shared<View>(Rect(0, 0, 300, 200)));
    again->setDelegate(f.delegate);
    again->presentSheetFromRect({100, 50, 40, 40}, f.page->view(), PopoverArrowDirectionUp, 0, true);
    // Closing from the popover's side has to travel back through the sheet to its delegate, unlike
    // the caller's dismissal above, which left the count at 0.
    again->popoverControllerIPad()->dismissByUser();
    EXPECT_FALSE(again->isShowing());
    EXPECT_EQ(f.delegate->count, 1);
}

// The offset is measured from the middle of the edge that carries the arrow. On a view 200 wide an
// upward arrow 26 wide starts at 100 - 13 = 87, and an offset of 100, half the width, is still
// drawn as a separate arrow. At 100.5 the corner image takes over and the arrow view is hidden;
// for a left arrow the limit is half the height, so -51 passes it.
TEST(VQUPopoverBackgroundViewTest, ArrowPositionChoosesImageAndPlacement) {
    TestEnvironment env;
    auto view = VQUPopoverBackgroundView::initWithFrame({0, 0, 200, 100});
    struct Case {
        unsigned direction;
        double offset;
        std::string image;
        bool arrowShown;
        Rect arrow;
    };
    const std::vector<Case> cases = {
        {PopoverArrowDirectionUp, 0, "ios7_UIPopoverViewBlurMaskBackgroundArrowUp", true, {87, 2, 26, 13}},
        {PopoverArrowDirectionUp, 100, "ios7_UIPopoverViewBlurMaskBackgroundArrowUp", true, {187, 2, 26, 13}},
        {PopoverArrowDirectionUp, 100.5, "ios7_UIPopoverViewBlurMaskBackgroundArrowUpRight", false, {}},
        {PopoverArrowDirectionRight, 0, "ios7_UIPopoverViewBlurMaskBackgroundArrowRight", true, {187, 37, 13, 26}},
        {PopoverArrowDirectionLeft, -51, "ios7_UIPopoverViewBlurMaskBackgroundArrowLeftTop", false, {}},
    };
    // One view serves all cases, so each layout also has to undo what the previous direction left
    // behind. The sideways arrow swaps its sides to 13 by 26 and sits at 200 - 13 = 187 and 50 -
    // 13 = 37.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image + " " + std::to_string(c.offset));
        view->setArrowDirection(c.direction);
        view->setArrowOffset(c.offset);
        view->layoutIfNeeded();
        ASSERT_TRUE(view->currentBackImageNonResizable());
        EXPECT_EQ(view->currentBackImageNonResizable()->name(), c.image);
        EXPECT_EQ(!view->arrowImageView()->isHidden(), c.arrowShown);
        if (c.arrowShown) {
            EXPECT_EQ(view->arrowImageView()->frame(), c.arrow);
        }
    }
    auto before = view->currentBackImageNonResizable();
    view->setArrowDirection(PopoverArrowDirectionAny);
    view->layoutIfNeeded();
    // The pointers are compared, so even an equal image loaded again would fail here.
    EXPECT_EQ(view->currentBackImageNonResizable(), before) << "no single direction: images stay";
}
