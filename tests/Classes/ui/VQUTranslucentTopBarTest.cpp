/*
 * Checks the geometry of a top bar under status bars of two heights, and the notifications that a
 * status bar change posts. Layout takes the bottom of the status bar as the top of the usable area
 * and centres the title and buttons in what is left of the bar, so the first test changes the
 * status bar between two layout passes. The second test records what the notification centre
 * delivers, in order.
 */
#include "Classes/ui/VQUTranslucentTopBar.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBar.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(VQUTranslucentTopBarTest, CentresTheTitleBelowTheStatusBarWithTheButtonsOnItsCentre) {
    TestEnvironment env;
    auto bar = VQUTranslucentTopBar::initWithFrame({0, 0, 375, 64});
    bar->titleLabel()->setFont(Font::boldSystemFontOfSize(17));
    bar->titleLabel()->setText("Charts");
    // Taken after both font and text are set, since the label is measured when its text is set.
    // The expected title frames below are built from this size.
    const Size title = bar->titleLabel()->bounds().size;
    EXPECT_GT(title.width, 0) << "setting the text sizes the label to it";
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->titleLabel()->frame(), Rect((375 - title.width) / 2, 20 + (44 - title.height) / 2, title.width, title.height));
    EXPECT_EQ(bar->subviews().size(), 1u) << "no buttons: the title alone";

    auto left = std::make_shared<Button>(Rect(100, 100, 10, 10));
    auto right = std::make_shared<Button>(Rect(100, 100, 10, 10));
    bar->setLeftButton(left);
    bar->setRightButton(right);
    bar->layoutIfNeeded();
    EXPECT_EQ(left->frame(), Rect(0, 20, 44, 44));
    EXPECT_EQ(right->frame(), Rect(375 - 27 - 22, 20, 44, 44)) << "27 points from the right edge";

    // A call in progress: everything moves down by the difference.
    StatusBar::setFrame({0, 0, 375, 40});
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    // The bar stays 64 high, so 24 points remain below a status bar of 40. Their centre is 40 + 12
    // = 52, and a 44 point button centred there starts at 52 - 22 = 30.
    EXPECT_EQ(left->frame(), Rect(0, 30, 44, 44));
    EXPECT_EQ(bar->titleLabel()->frame().y(), 40 + (24 - title.height) / 2);

    // A font change alone is not measured; the next text set is.
    bar->titleLabel()->setFont(Font::boldSystemFontOfSize(30));
    EXPECT_EQ(bar->titleLabel()->bounds().size, title);
    bar->titleLabel()->setText("Charts");
    EXPECT_GT(bar->titleLabel()->bounds().width(), title.width);

    auto replacement = std::make_shared<Button>();
    bar->setRightButton(replacement);
    EXPECT_FALSE(right->superview());
    EXPECT_EQ(replacement->superview(), bar);
    // Null takes the current button off the bar and puts nothing in its place.
    bar->setRightButton(nullptr);
    EXPECT_FALSE(replacement->superview());
    EXPECT_FALSE(bar->rightButton());
}

TEST(VQUTranslucentTopBarTest, TheStatusBarFrameChangePostsTheNewFrameBeforeAndTheOldAfter) {
    TestEnvironment env;
    std::vector<std::pair<std::string, Rect>> heard;
    auto& center = NotificationCenter::defaultCenter();
    // Declared after heard, so the observers are destroyed first when the test ends; their
    // callbacks hold a reference to it.
    std::vector<ScopedObserver> observers;
    for (const char* name : {StatusBar::kWillChangeFrameNotification, StatusBar::kDidChangeFrameNotification})
        observers.emplace_back(center, center.addObserver(name, nullptr, [&heard](const Notification& n) {
            heard.emplace_back(n.name, keyboardRectFromValue(n.userInfo.at(StatusBar::kFrameUserInfoKey)));
        }));
    EXPECT_EQ(StatusBar::frame(), Rect(0, 0, 375, 20));
    StatusBar::setFrame({0, 0, 375, 40});
    StatusBar::setFrame({0, 0, 375, 40});
    EXPECT_EQ(Screen::statusBarHeight(), 40);
    ASSERT_EQ(heard.size(), 2u) << "the same frame again posts nothing";
    EXPECT_EQ(heard[0], std::make_pair(std::string(StatusBar::kWillChangeFrameNotification), Rect(0, 0, 375, 40)));
    EXPECT_EQ(heard[1], std::make_pair(std::string(StatusBar::kDidChangeFrameNotification), Rect(0, 0, 375, 20)));
}
