/*
 * Exercises a banner that slides into a parent view: its icon and title spacing, its row of action
 * buttons, its animations and the ways it is sent off. showWithSlideDownAnimation() puts the
 * banner into the parent together with a touch interceptor beneath it, and sending it up takes
 * both out again. Unless animations are set to run on the clock, a slide finishes within the call,
 * so frames can be checked at once.
 */
#include "Classes/ui/NotificationToastView.h"
#include "Classes/ui/NotificationToastCenterAlignedMessageIconContentView.h"
#include "Classes/ui/NotificationToastTitleMessageIconContentView.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

std::shared_ptr<View> makeParent() { return std::make_shared<View>(Rect{0, 0, 320, 568}); }

} // namespace

TEST(NotificationToastViewTest, IconAndTitleSetTheLayoutsNamedValues) {
    TestEnvironment env;
    auto parent = makeParent();
    auto icon = Image::filled({30, 20}, 1, 255, 255, 255);
    for (bool withIcon : {false, true}) {
        auto centred = NotificationToastView::initWithCenterAlignedMessage("Saved", withIcon ? icon : nullptr, parent);
        auto& content = static_cast<NotificationToastCenterAlignedMessageIconContentView&>(*centred->contentView());
        // The centred layout fixes the icon at 24 by 24 although the image is 30 by 20. Without an
        // icon its size and spacing drop to 0, so no gap is left beside the message.
        EXPECT_EQ(content.imageViewWidthConstraint(), withIcon ? 24 : 0);
        EXPECT_EQ(content.imageViewHeightConstraint(), withIcon ? 24 : 0);
        EXPECT_EQ(content.imageViewMessageLabelSpacingConstraint(), withIcon ? 8 : 0);
        // The parent's 320 less a margin of 8 points on each side.
        EXPECT_EQ(content.bounds().width(), 304);
    }
    for (bool withTitle : {false, true}) {
        auto titled = NotificationToastView::initWithTitle(withTitle ? std::optional<std::string>("Lyrics") : std::nullopt,
                                                           "Now in sync", icon, std::nullopt, parent);
        auto& content = static_cast<NotificationToastTitleMessageIconContentView&>(*titled->contentView());
        // The 4 points separate title and message, so they go when there is no title.
        EXPECT_EQ(content.titleMessageSpacingConstraint(), withTitle ? 4 : 0);
        // Unlike the centred layout, this one takes the icon's own size.
        EXPECT_EQ(content.imageViewWidthConstraint(), 30);
        EXPECT_EQ(content.imageViewHeightConstraint(), 20);
        EXPECT_EQ(content.imageViewTitleLabelSpacingConstraint(), 8);
        EXPECT_FALSE(titled->separator());
        EXPECT_EQ(titled->bounds().height(), content.bounds().height()) << "no actions: the content closes the banner";
    }
}

// Actions run right to left under a separator and make the banner 55 points taller.
TEST(NotificationToastViewTest, ActionButtonsRunFromTheRightAndCallTheirHandler) {
    TestEnvironment env;
    auto parent = makeParent();
    std::vector<std::string> tapped;
    // Both actions share this handler, so the recorded text tells which one ran.
    NotificationToastViewAction::Handler record = [&](NotificationToastView&, NotificationToastViewAction& action) {
        tapped.push_back(*action.text());
    };
    NotificationToastViewActions actions{std::make_shared<NotificationToastViewAction>("Yes", record),
                                         std::make_shared<NotificationToastViewAction>("No thanks", record)};
    auto banner = NotificationToastView::initWithTitle("Play the video?", "It uses mobile data", nullptr, actions, parent);
    banner->showWithSlideDownAnimation(20);
    banner->layoutIfNeeded();
    const double content = banner->contentView()->bounds().height();
    // The extra 55 is the 1-point separator, 5 points of space, the 44-point buttons and 5 points
    // below them.
    EXPECT_EQ(banner->frame(), (Rect{8, 20, 304, content + 55}));
    // Inset by 16 on both sides: 304 - 32 = 272.
    EXPECT_EQ(banner->separator()->frame(), (Rect{16, content, 272, 1}));
    const auto& buttons = banner->actionButtons();
    ASSERT_EQ(buttons.size(), 2u);
    // Upper case belongs to the button's title alone; the action keeps its text, which the handler
    // records as Yes further down.
    EXPECT_EQ(buttons[0]->titleForState(ControlStateNormal), "YES");
    EXPECT_EQ(buttons[1]->titleForState(ControlStateNormal), "NO THANKS");
    const Rect yes = buttons[0]->frame(), no = buttons[1]->frame();
    // The first action is the rightmost, with its right edge at 288; the next button ends 16
    // points before the first one begins.
    EXPECT_EQ(yes.x() + yes.width(), 304 - 16);
    EXPECT_EQ(no.x() + no.width(), yes.x() - 16);
    for (const Rect& r : {yes, no}) {
        EXPECT_EQ(r.height(), 44);
        EXPECT_GE(r.width(), 44);
        EXPECT_EQ(r.y(), content + 1 + 5);
    }
    buttons[0]->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(tapped, std::vector<std::string>{"Yes"});
    EXPECT_EQ(banner->superview(), parent) << "the handler decides whether it goes";

    // An empty list, unlike nullopt, keeps the separator and the 55 points even with no button to
    // show.
    auto none = NotificationToastView::initWithTitle(std::nullopt, "Message", nullptr, NotificationToastViewActions{}, parent);
    EXPECT_TRUE(none->separator());
    EXPECT_TRUE(none->actionButtons().empty());
    EXPECT_EQ(none->bounds().height(), none->contentView()->bounds().height() + 55);
}

TEST(NotificationToastViewTest, SlidesDownAndUpOnTheClock) {
    TestEnvironment env;
    // Slides now take time and move on with env.advance(), which the checks between start and end
    // depend on.
    View::setAnimationsRunOnClock(true);
    auto parent = makeParent();
    auto banner = NotificationToastView::initWithCenterAlignedMessage("Added to your favourites", nullptr, parent);
    bool shown = false, gone = false;
    banner->showWithSlideDownAnimation(44, [&] { shown = true; });
    ASSERT_EQ(parent->subviews().size(), 2u);
    // Later subviews lie in front, so the interceptor covers the parent but stays behind the
    // banner.
    EXPECT_EQ(parent->subviews()[0], banner->touchInterceptorView());
    EXPECT_EQ(parent->subviews()[1], banner);
    EXPECT_EQ(banner->touchInterceptorView()->frame(), parent->bounds());
    env.advance(0.36);
    EXPECT_TRUE(shown);
    EXPECT_EQ(banner->frame().y(), 44);

    banner->removeFromSuperviewWithSlideUpAnimationWithDelayBy(2, [&] { gone = true; });
    // Stops just short of the 2-second delay, and the next step goes just past it: the banner
    // holds still at 1.99 and has set off at 2.01.
    env.advance(1.99);
    EXPECT_EQ(banner->frame().y(), 44);
    env.advance(0.02);
    // The frame reads as its final value as soon as the slide starts, while the completion waits
    // for the slide to end.
    EXPECT_EQ(banner->frame().y(), -banner->frame().height());
    EXPECT_FALSE(gone);
    env.advance(0.25);
    EXPECT_TRUE(gone);
    EXPECT_TRUE(parent->subviews().empty());
}

// Touches beside the banner pass through; the second sends it up, as does an upward swipe.
TEST(NotificationToastViewTest, TheSecondTouchBesideItOrASwipeSendsItUp) {
    TestEnvironment env;
    auto parent = makeParent();
    auto banner = NotificationToastView::initWithCenterAlignedMessage("Saved", nullptr, parent);
    banner->showWithSlideDownAnimation(0);
    // The hit test itself counts as the touch. The point lies below the banner, and the answer is
    // the parent rather than the interceptor covering it.
    EXPECT_EQ(parent->hitTest({160, 400}), parent);
    EXPECT_EQ(banner->superview(), parent);
    EXPECT_EQ(parent->hitTest({160, 400}), parent);
    EXPECT_EQ(banner->touchCount(), 2);
    EXPECT_FALSE(banner->superview());
    EXPECT_TRUE(parent->subviews().empty());

    auto swiped = NotificationToastView::initWithCenterAlignedMessage("Saved", nullptr, parent);
    swiped->showWithSlideDownAnimation(0);
    // Taken from the banner's own bounds, so the swipes start on the banner and not beside it.
    const Point middle{swiped->bounds().midX(), swiped->bounds().midY()};
    for (unsigned other : {SwipeDirectionRight, SwipeDirectionLeft, SwipeDirectionDown})
        EXPECT_EQ(swiped->simulateSwipe(middle, other), 0) << other;
    EXPECT_EQ(swiped->superview(), parent) << "only an upward swipe sends it up";
    EXPECT_EQ(swiped->simulateSwipe(middle, SwipeDirectionUp), 1);
    EXPECT_FALSE(swiped->superview());
}
