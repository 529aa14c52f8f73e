/*
 * Checks the views at the top of the profile screen: the two tabs with their counts, the header
 * that stacks them under an optional ad area, and the status strip. The tab and header tests set a
 * frame, force layout and read the result. The strip's tests move the test clock, since hiding
 * depends on how long it has been shown.
 */
#include "Classes/history/ProfileHeaderView.h"
#include "Classes/history/ProfileStatusView.h"
#include "Classes/history/ProfileTableContentTabbedView.h"
#include "Classes/history/TabbedButton.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Control.h"
#include "platform/ui/StatusBar.h"

#include <gtest/gtest.h>

TEST(ProfileTableContentTabbedViewTest, TabsSplitTheWidthAndOnlyAUserSwitchIsReported) {
    // The odd width shows the rounding: half of 321 is 160.5, the first tab gets 160 and the
    // second starts right there.
    auto tabs = ProfileTableContentTabbedView::create({0, 0, 321, 44});
    tabs->layoutIfNeeded();
    EXPECT_EQ(tabs->searchesButton()->frame().width(), 160);
    EXPECT_EQ(tabs->bookmarksButton()->frame().origin.x, 160);
    EXPECT_EQ(tabs->currentCategory(), 1);
    EXPECT_EQ(tabs->searchesButton()->selectedBar()->alpha(), 1);
    EXPECT_EQ(tabs->bookmarksButton()->selectedBar()->alpha(), 0);

    int reported = 0;
    tabs->setTarget([&](ProfileTableContentTabbedView&) { ++reported; });
    tabs->searchesButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(reported, 0); // already selected
    tabs->bookmarksButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(tabs->currentCategory(), 2);
    // Setting the category from code changes it without calling the target, so the count stays at
    // 1.
    tabs->setCurrentCategory(0);
    EXPECT_EQ(tabs->currentCategory(), 0);
    EXPECT_EQ(reported, 1);
}

TEST(ProfileTableContentTabbedViewTest, TitlesCarryTheirCount) {
    struct Case {
        std::string title;
        std::optional<long> count;
        std::string shown;
    };
    // The count replaces the first placeholder only, in either letter case, so the later "%1$d"
    // stays as text. A title without a placeholder gets the count in front, except for a count of
    // 0, which leaves it unchanged.
    for (const Case& c : {Case{"%1$d Discoveries", 7, "7 Discoveries"}, Case{"%1$D a %1$d b", 3, "3 a %1$d b"},
                          Case{"Favourites", 12, "12 Favourites"}, Case{"Favourites", 0, "Favourites"}})
        EXPECT_EQ(ProfileTableContentTabbedView::attributedStringWithLocalizedString(c.title, c.count).string(), c.shown)
            << c.title;

    auto tabs = ProfileTableContentTabbedView::create({0, 0, 320, 44});
    tabs->setTitle(std::string("%1$d discovery"), 1);
    tabs->setNumItems(1, 1);
    EXPECT_EQ(tabs->searchesButton()->attributedTitleForState(platform::ControlStateNormal)->string(), "1 DISCOVERY");
    // With the title gone, a new count has nothing to format, so the button keeps its last text
    // and does not show 5.
    tabs->setTitle(std::nullopt, 1);
    tabs->setNumItems(5, 1);
    EXPECT_EQ(tabs->searchesButton()->attributedTitleForState(platform::ControlStateNormal)->string(), "1 DISCOVERY");
}

TEST(ProfileHeaderViewTest, TheAdAreaSitsAboveTheStrip) {
    auto plain = ProfileHeaderView::initWithFrame({}, false);
    EXPECT_EQ(plain->preferredHeight(), 44);
    EXPECT_EQ(plain->pusContainerView(), nullptr);
    auto withAd = ProfileHeaderView::initWithFrame({0, 0, 320, 92}, true);
    // The 92 points are 48 for the ad area plus 44 for the tabs, which is why the tabs start at 48
    // below.
    EXPECT_EQ(withAd->preferredHeight(), 92);
    withAd->layoutIfNeeded();
    EXPECT_EQ(withAd->pusContainerView()->frame().height(), 48);
    EXPECT_EQ(withAd->tabControlView()->frame().origin.y, 48);
    EXPECT_EQ(withAd->tabControlView()->frame().width(), 320);
}

TEST(ProfileStatusViewTest, TheStripStaysAtLeastItsMinimumTimeOverTheStatusBar) {
    platform::TestEnvironment env;
    auto strip = ProfileStatusView::initWithFrame({});
    // One level above the status bar, so the strip covers it; its height comes from the status bar
    // and not from the empty frame passed in.
    EXPECT_EQ(strip->windowLevel(), platform::Window::kWindowLevelStatusBar + 1);
    EXPECT_EQ(strip->frame().height(), platform::StatusBar::frame().height());

    // Never shown: the hide waits 0.7 s and the strip stays hidden.
    strip->hide();
    EXPECT_TRUE(strip->isHidePending());
    env.advance(0.7);
    EXPECT_TRUE(strip->isHidden());

    strip->show();
    EXPECT_FALSE(strip->isHidden());
    // The minimum of 0.7 s counts from show, not from hide. After 0.2 s shown, 0.5 s remain: at
    // 0.2 + 0.49 = 0.69 the strip is still visible, and 0.01 later it is gone.
    env.advance(0.2);
    strip->hide();
    env.advance(0.49);
    EXPECT_FALSE(strip->isHidden());
    EXPECT_TRUE(strip->isHidePending());
    env.advance(0.01);
    EXPECT_TRUE(strip->isHidden());
    EXPECT_FALSE(strip->isSweeping());

    strip->show();
    env.advance(1);
    strip->hide(); // past the minimum: at once
    EXPECT_TRUE(strip->isHidden());

    // The strip takes on the new height with no call made on it, even while it is hidden.
    platform::StatusBar::setFrame({0, 0, 320, 40});
    EXPECT_EQ(strip->frame().height(), 40);
}
