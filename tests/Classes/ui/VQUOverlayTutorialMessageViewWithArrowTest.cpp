/*
 * Checks a coach mark made of an arrow and a message box, placed around a point inside a 320 by
 * 568 window. The fixture supplies that window through a static source, and the tests then set
 * direction, point and alignment before running layout and reading frames. The box touches the end
 * of the arrow, and its position along the other axis comes from the alignment and is then held
 * within 15 points of the window's edges. The last test covers which setters request a layout.
 */
#include "Classes/ui/VQUOverlayTutorialMessageViewWithArrow.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/UISnapshot.h"

#include <gtest/gtest.h>

using namespace platform;

class VQUOverlayTutorialMessageViewWithArrowTest : public ::testing::Test {
protected:
    void SetUp() override {
        windowView = std::make_shared<View>(Rect(0, 0, 320, 568));
        // The source is static and its lambda captures this fixture, so it must be in place before
        // layouts that need the window and must be cleared in TearDown; left set, it would refer
        // to a destroyed fixture.
        VQUOverlayTutorialMessageViewWithArrow::setWindowViewSource([this] { return windowView; });
        coachMark = VQUOverlayTutorialMessageViewWithArrow::create({0, 0, 320, 568});
        coachMark->messageText()->setBackgroundColor(Color::colorWithRed(0.1, 0.5, 0.9, 1));
        coachMark->messageText()->setTextColor(Color::whiteColor());
        coachMark->messageText()->setText("Tap to identify the song playing around you");
    }
    void TearDown() override { VQUOverlayTutorialMessageViewWithArrow::setWindowViewSource({}); }

    // Declared first, so it is built before the views and destroyed after them.
    TestEnvironment environment;
    std::shared_ptr<View> windowView;
    std::shared_ptr<VQUOverlayTutorialMessageViewWithArrow> coachMark;
};

TEST_F(VQUOverlayTutorialMessageViewWithArrowTest, UpArrowEndsShortOfThePointAndTheBoxHangsBelowIt) {
    coachMark->setArrowPointsTo({100, 200});
    coachMark->setArrowMessageBoxAlignment(VQUOverlayTutorialMessageViewWithArrow::AlignCentre);
    coachMark->layoutIfNeeded();
    // The arrow is 12 wide and 30 long. Centred on x 100 it starts at 100 - 6 = 94, and it begins
    // one point below the target, at 201. Its far end, 201 + 30 = 231, is the top of the box.
    EXPECT_EQ(coachMark->arrowImgView()->frame(), Rect(94, 201, 12, 30));
    const Rect box = coachMark->messageText()->frame();
    EXPECT_EQ(box.y(), 231);
    EXPECT_GE(box.x(), 15);
    EXPECT_LE(box.maxX(), 320 - 15);
    EXPECT_TRUE(sameColor(coachMark->arrowImgView()->tintColor(), coachMark->messageText()->backgroundColor()));
    auto host = std::make_shared<View>(Rect(0, 0, 320, 400));
    host->setBackgroundColor(Color::colorWithWhite(0.2, 1));
    host->addSubview(coachMark);
    testsupport::writeUISnapshot(*host, "VQUOverlayTutorialMessageViewWithArrowUp", 1);
}

TEST_F(VQUOverlayTutorialMessageViewWithArrowTest, BoxPlacementFollowsAlignmentAndScreenPadding) {
    // A short text keeps the box narrow, so the right edge does not influence the x positions
    // expected below.
    coachMark->messageText()->setText("Hi");
    struct Case {
        const char* name;
        long direction;
        long alignment;
        Point point;
        bool ignorePadding;
        double expectedX; // NAN: checked against the right padding
    } cases[] = {
        {"down with top alignment acts as left", 2, 0, {100, 300}, false, 99.5},
        {"down with bottom alignment acts as left", 2, 2, {100, 300}, false, 99.5},
        {"near the left edge stops at 15", 0, 4, {5, 100}, false, 15},
        {"unless padding is ignored", 0, 1, {5, 100}, true, 4.5},
    };
    for (const Case& c : cases) {
        coachMark->setArrowDirection(c.direction);
        coachMark->setArrowPointsTo(c.point);
        coachMark->setArrowMessageBoxAlignment(c.alignment);
        coachMark->setIgnoreScreenPadding(c.ignorePadding);
        // Forces a fresh layout for each case, whether or not the setters above changed a value.
        coachMark->setNeedsLayout();
        coachMark->layoutIfNeeded();
        EXPECT_EQ(coachMark->messageText()->frame().x(), c.expectedX) << c.name;
    }
    EXPECT_EQ(coachMark->arrowMessageBoxAlignment(), VQUOverlayTutorialMessageViewWithArrow::AlignLeft);

    // Too wide for the right side: ends 15 inside the window.
    coachMark->messageText()->setText("A much longer message that needs most of the screen's width to show");
    // The alignment left by the loop still applies. Starting near x 300 the long box would run off
    // the window, so it is shifted left until it ends at 320 - 15 = 305.
    coachMark->setArrowDirection(0);
    coachMark->setIgnoreScreenPadding(false);
    coachMark->setArrowPointsTo({300, 100});
    coachMark->layoutIfNeeded();
    EXPECT_EQ(coachMark->messageText()->frame().maxX(), 305);
}

TEST_F(VQUOverlayTutorialMessageViewWithArrowTest, SideArrowsPlaceTheBoxBesideAndWithinTheWindow) {
    coachMark->setArrowDirection(VQUOverlayTutorialMessageViewWithArrow::Left);
    coachMark->setArrowPointsTo({40, 5});
    coachMark->setArrowMessageBoxAlignment(VQUOverlayTutorialMessageViewWithArrow::AlignLeft); // becomes top
    coachMark->layoutIfNeeded();
    // For a side arrow the length runs horizontally: 30 wide and 12 high. It starts at 40 + 1 = 41
    // and is centred on y 5, giving 5 - 6 = -1, so the padding that limits the box does not limit
    // the arrow. The box follows at 41 + 30 = 71.
    EXPECT_EQ(coachMark->arrowImgView()->frame(), Rect(41, -1, 30, 12));
    const Rect box = coachMark->messageText()->frame();
    EXPECT_EQ(box.x(), 71);
    EXPECT_EQ(box.y(), 15); // never above 15
    EXPECT_LE(box.maxX(), 320 - 25 + 10);

    coachMark->setArrowDirection(VQUOverlayTutorialMessageViewWithArrow::Right);
    coachMark->setArrowPointsTo({300, 560});
    // The alignment from the first half carries over, so the box would begin near y 560; it is
    // pulled up until its bottom is at 568 - 15 = 553.
    coachMark->layoutIfNeeded();
    EXPECT_EQ(coachMark->messageText()->frame().maxX(), coachMark->arrowImgView()->frame().x());
    EXPECT_EQ(coachMark->messageText()->frame().maxY(), 568 - 15);
}

TEST_F(VQUOverlayTutorialMessageViewWithArrowTest, OnlyRealChangesAskForALayout) {
    // Clears the pending first layout; otherwise needsLayout() would be true whatever the setters
    // do.
    coachMark->layoutIfNeeded();
    // 30 is already the length, so nothing is requested.
    coachMark->setArrowLength(30);
    EXPECT_FALSE(coachMark->needsLayout());
    coachMark->messageText()->setBackgroundColor(Color::redColor());
    EXPECT_FALSE(coachMark->needsLayout());
    // The box colour reaches the arrow's tint at once, without a layout pass, so the two match
    // even between layouts.
    EXPECT_TRUE(sameColor(coachMark->arrowImgView()->tintColor(), Color::redColor()));
    coachMark->messageText()->setText("Changed");
    EXPECT_TRUE(coachMark->needsLayout());
    coachMark->layoutIfNeeded();
    coachMark->setArrowLength(40);
    EXPECT_TRUE(coachMark->needsLayout());
}
