/*
 * Checks how tab widths are shared out and how the strip reacts to selection. The width rule is a
 * static function tested on plain numbers; the rest runs on a real strip of 200 points whose four
 * tabs are too wide for it. Taps on a tab's button and selection by the owner both scroll the tab
 * into view, but only a tap that changes the selection reaches the delegate.
 */
#include "Classes/ui/VQUTabsView.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(VQUTabsViewTest, FreeSpaceIsSharedWhileTheRestFitsAndNaturalWidthsAfter) {
    struct Case {
        std::vector<double> natural;
        double strip;
        std::vector<double> widths;
    };
    // In the second case the natural widths add up to 288 and fit into 320, so the first tab takes
    // a third, 106.67. That leaves 213.33, less than the 244 the other two need, so they keep 44
    // and 200. In the third case 350 exceeds 200 from the start and nothing is stretched.
    const Case cases[] = {
        {{60, 80}, 320, {160, 160}},
        {{44, 44, 200}, 320, {320.0 / 3, 44, 200}},
        {{50, 300}, 200, {50, 300}},
        {{}, 320, {}},
    };
    for (const Case& c : cases) {
        const auto widths = VQUTabsView::tabWidths(c.natural, c.strip);
        ASSERT_EQ(widths.size(), c.widths.size());
        for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], c.widths[i], 1e-9) << c.strip << " " << i;
    }
}

// Keeps every reported index in order, so extra reports and wrong ones both show.
struct Selections : VQUTabsViewDelegate {
    std::vector<long> indexes;
    void selectedTabChangedWithNewSelectedIndex(long index) override { indexes.push_back(index); }
};

TEST(VQUTabsViewTest, TapsSelectScrollIntoViewAndTellTheDelegateOnlyOfChanges) {
    TestEnvironment env;
    auto strip = VQUTabsView::create({0, 0, 200, 44});
    auto delegate = std::make_shared<Selections>();
    strip->setDelegate(delegate);
    strip->setTabsText({"Top 100 Worldwide", "Rising in the Netherlands", "Indie", "Top Shazamed Songs of the Week"});
    const auto& tabs = strip->tabViewArray();
    ASSERT_EQ(tabs.size(), 4u);
    EXPECT_GT(strip->scrollView()->contentSize().width, 200) << "the tabs do not fit and the strip scrolls";
    EXPECT_TRUE(tabs.back()->rightBorder->isHidden());
    EXPECT_FALSE(tabs.front()->rightBorder->isHidden());
    EXPECT_TRUE(tabs.front()->leftBorder->isHidden());
    EXPECT_EQ(tabs[0]->selectedView->alpha(), 1);

    // A drag that starts on a tab's button scrolls the strip; a plain scroll view leaves a
    // button its touch.
    EXPECT_TRUE(strip->scrollView()->dragCancelsContentTouch(*tabs[1]->textButton));
    EXPECT_FALSE(ScrollView(Rect{0, 0, 200, 44}).dragCancelsContentTouch(*tabs[1]->textButton));

    tabs[0]->textButton->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_TRUE(delegate->indexes.empty()) << "the selected tab says nothing";
    tabs[3]->textButton->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(delegate->indexes, (std::vector<long>{3}));
    // Scrolling goes just far enough: the tab's right edge meets the right edge of the 200 point
    // strip.
    const Rect last = tabs[3]->frame();
    EXPECT_DOUBLE_EQ(strip->scrollView()->contentOffset().x + 200, last.x() + last.width()) << "its right edge shows";
    // The third tab starts left of the visible part, so this time the left edges are aligned.
    strip->setSelectedIndex(2);
    EXPECT_DOUBLE_EQ(strip->scrollView()->contentOffset().x, strip->tabViewArray()[2]->frame().x()) << "its left edge shows";
    EXPECT_EQ(delegate->indexes.size(), 1u) << "the owner's selection is not reported";
    // No tab has this index, so none is highlighted, yet the value is kept. It is above 255 on
    // purpose: stored in a single byte, 300 would come back as 44.
    strip->setSelectedIndex(300);
    for (const auto& tab : strip->tabViewArray()) EXPECT_EQ(tab->selectedView->alpha(), 0);
    EXPECT_EQ(strip->selectedIndex(), 300u) << "a full-size index";
}

} // namespace
