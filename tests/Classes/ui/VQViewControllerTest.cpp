/*
 * Checks what a page controller offers its subclasses and callers: toasts, reserved space at the
 * bottom, once-per-key logging guards, orientation tracking and the search through nested
 * controllers. Toast tests move a manual clock and read frames between the steps. The tracker is
 * shared between pages, so its client count shows whether pages add and remove themselves in
 * pairs.
 */
#include "Classes/ui/VQViewController.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUNavigationTabBar.h"

#include "library/VQFoundation/VQFDeviceOrientationTracker.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <thread>

using namespace platform;

namespace {

// Lets a test choose the reserved space. At 0 the page works out its own value, while -1 comes
// back unchanged.
struct Page : VQViewController {
    double reserved = 0;
    double contentViewReservedSpaceFromBottom() const override { return reserved; }
};

// Asking for view() here means that the pages the tests get already have a view, with a fixed size
// to compute from.
std::shared_ptr<Page> loadedPage(double width = 320) {
    auto page = std::make_shared<Page>();
    page->view()->setFrame({0, 0, width, 568});
    return page;
}

} // namespace

TEST(VQViewControllerTest, ToastSlidesInStaysTwoSecondsAndSlidesOut) {
    TestEnvironment env;
    View::setAnimationsRunOnClock(true);
    for (unsigned edges : {unsigned(VQBaseVC::RectEdgeNone), unsigned(VQBaseVC::RectEdgeTop)}) {
        SCOPED_TRACE(edges);
        auto page = loadedPage();
        page->setEdgesForExtendedLayout(edges);
        // With the top edge extended the content reaches under the bars, so the toast rests 64
        // points lower.
        const double top = edges ? 64 : 0;
        page->showToastMessage("Saved", true);
        ViewPtr toast = page->toastView();
        ASSERT_TRUE(toast);
        auto label = std::dynamic_pointer_cast<Label>(toast->subviews().at(0));
        ASSERT_TRUE(label);
        // The text height depends on the font, so it is read from the label. The other numbers
        // follow from margins of 14: the label is 320 - 28 = 292 wide and the toast t + 28 high.
        const double t = label->frame().height();
        EXPECT_GT(t, 0);
        EXPECT_EQ(label->frame(), Rect(14, 14, 292, t));
        // A view's frame takes its final value when the animation starts, so the resting place can
        // be read before the clock moves.
        EXPECT_EQ(toast->frame(), Rect(0, top, 320, t + 28)) << "resting place, reached after 0.3 s";
        EXPECT_TRUE(sameColor(toast->backgroundColor(), vqf_colorFromString("ch,f4511e")));
        EXPECT_EQ(toast->superview(), page->contentView());

        env.advance(0.31);
        EXPECT_EQ(toast->frame().y(), top) << "at rest once slid in";
        // The clock is now at 2.21 s, short of the 0.3 + 2 = 2.3 s at which the slide out begins.
        env.advance(1.9);
        EXPECT_EQ(toast->frame().y(), top) << "shown for 2 s before it slides back";
        // At 2.41 s the slide out has begun. The frame already holds its end value above the top,
        // but the toast stays in the view tree until the slide is over, which the step to 2.71 s
        // covers.
        env.advance(0.2);
        EXPECT_EQ(toast->frame().y(), top - (t + 28)) << "slide-out under way";
        EXPECT_TRUE(toast->superview());
        env.advance(0.3);
        EXPECT_FALSE(toast->superview());
    }
}

// In the window the slides are drawn while their completions run at once: the toast still stays
// its 2 s on the clock, and goes after its slide out.
TEST(VQViewControllerTest, ToastStaysItsTimeWhereSlidesCompleteAtOnce) {
    TestEnvironment env;
    View::setAnimationsShownOnClock(true);
    auto page = loadedPage();
    page->showToastMessage("Cannot reach the network", true);
    ViewPtr toast = page->toastView();
    ASSERT_TRUE(toast);
    EXPECT_FALSE(toast->isUserInteractionEnabled()) << "a tap on it reaches what lies under it";
    env.advance(2.2);
    EXPECT_EQ(toast->superview(), page->contentView());
    env.advance(0.5);
    EXPECT_FALSE(toast->superview());
    View::setAnimationsShownOnClock(false);
}

TEST(VQViewControllerTest, NewToastReplacesTheOldAndRemovalIsIdempotent) {
    TestEnvironment env;
    auto page = loadedPage();
    page->showToastMessage("one", false);
    // Held here so that the old toast can still be examined after the page has let go of it.
    ViewPtr first = page->toastView();
    page->showToastMessage("two", false);
    EXPECT_FALSE(first->superview());
    page->removeToastMessage();
    page->removeToastMessage();
    EXPECT_FALSE(page->toastView());
}

TEST(VQViewControllerTest, ZoneReservedSpaceAndContentView) {
    TestEnvironment env;
    auto page = loadedPage();
    EXPECT_EQ(page->adZone(), "");
    page->setPageName("charts");
    EXPECT_EQ(page->adZone(), "charts");
    EXPECT_EQ(page->navigationViewReservedSpaceFromBottom(), 16 + VQUNavigationTabBar::tabBarHeight());
    page->reserved = -1;
    EXPECT_EQ(page->navigationViewReservedSpaceFromBottom(), -1);
    // The content view ends above the tab bar, whose drop shadow is left out of the height so that
    // content may lie under it.
    EXPECT_EQ(page->contentView()->frame(), Rect(0, 0, 320, 568 - VQUNavigationTabBar::tabBarImageHeightWithoutDropShadow()));
}

TEST(VQViewControllerTest, LoggingGuardsAnswerOncePerKeyUntilReset) {
    TestEnvironment env;
    auto page = loadedPage();
    EXPECT_TRUE(page->shouldLogEventDisplay("banner"));
    // A missing id and an id of nullopt make the same key, so this is a repeat; "42" makes a new
    // one.
    EXPECT_FALSE(page->shouldLogEventDisplay("banner", std::nullopt));
    EXPECT_TRUE(page->shouldLogEventDisplay("banner", "42"));
    EXPECT_TRUE(page->guardInternalRowItemDisplay("row", 0));
    EXPECT_FALSE(page->guardInternalRowItemDisplay("row", 0));
    EXPECT_TRUE(page->guardInternalRowItemDisplay("row", 1));
    EXPECT_TRUE(page->guardInternalRowItemDisplay("card", std::nullopt));
    EXPECT_FALSE(page->guardInternalRowItemDisplay("card", std::nullopt)) << "the element itself is the key";
    page->resetLoggingGuards();
    EXPECT_TRUE(page->shouldLogEventDisplay("banner"));
    EXPECT_TRUE(page->guardInternalRowItemDisplay("row", 0));
}

TEST(VQViewControllerTest, OrientationTrackingPairsPerPageAndSurvivesTheUpperPageGoing) {
    TestEnvironment env;
    auto tracker = VQFDeviceOrientationTracker::sharedVQFDeviceOrientationTracker();
    auto lower = loadedPage();
    auto upper = loadedPage();
    lower->addOrientationObservers();
    // A page counts as one client however often it adds itself, so two pages give 2 and one
    // removal is enough.
    lower->addOrientationObservers();
    upper->addOrientationObservers();
    EXPECT_EQ(tracker->clientCount(), 2u);
    upper->removeOrientationObservers();
    upper.reset(); // destroyed after it disappeared
    EXPECT_EQ(tracker->clientCount(), 1u);
    EXPECT_TRUE(lower->isTrackingOrientation());
    // Moves the last reference into the thread, so the page is destroyed there while it is still
    // tracking. runUntil keeps the main thread working until the clean-up has reached it, and the
    // join comes after that.
    std::thread destroyer([page = std::move(lower)]() mutable { page.reset(); });
    EXPECT_TRUE(env.runUntil([&] { return tracker->clientCount() == 0; })) << "clean-up runs on the main thread";
    destroyer.join();
}

TEST(VQViewControllerTest, NavigationAnswersThroughContainers) {
    TestEnvironment env;
    auto page = loadedPage();
    auto pushed = loadedPage();
    auto navigation = NavigationController::withRootViewController(page);
    navigation->pushViewController(pushed, false);
    auto global = VQUGlobalTaskViewController::initWithLocalRootViewController(navigation);
    global->view();
    // The search goes down through the global controller and the navigation controller to the page
    // on top of the stack.
    EXPECT_EQ(vq_topViewController(global), pushed);
    EXPECT_EQ(vq_visibleViewController(page), page) << "a controller that presents nothing";
    EXPECT_EQ(vq_parentWindowViewController<VQUGlobalTaskViewController>(pushed), global);
    // This search goes up through the parents. The navigation controller lies inside global, not
    // above it, so nothing is found.
    EXPECT_FALSE(vq_parentWindowViewController<NavigationController>(global));
    EXPECT_TRUE(canShowGDPRConsent(page));
}
