/*
 * Checks the frames, arrow image and link reports of an expandable card row on a screen fixed at
 * 375 by 667. Each case makes a row through the fixture, sets its texts, lays it out and only then
 * reads frames. Positions that depend on label heights are compared with the neighbouring view's
 * frame, so the tests hold whatever height the text takes.
 */
#include "Classes/cards/VQUExpandingCardRow.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

namespace expanding_card_row_test {

// Keeps one entry per report, in order: true for a tap on the link line, false for one above it.
struct Taps : VQUExpandingCardRowDelegate {
    std::vector<bool> seen;
    void expandingCardRowLinkTapped(bool onLinkLine) override { seen.push_back(onLinkLine); }
};

class ExpandingCardRow : public ::testing::Test {
protected:
    // The screen size is static state, so it is set before a row is made and cleared in the
    // destructor for the tests that follow. As a member, env_ is built before this body and
    // destroyed after the destructor's, so it covers both calls.
    ExpandingCardRow() { platform::Screen::setBoundsForTesting(platform::Rect{0, 0, 375, 667}); }
    ~ExpandingCardRow() override { platform::Screen::setBoundsForTesting(std::nullopt); }
    // The height of 83 is the collapsed height that a row with a title alone reports back.
    std::shared_ptr<VQUExpandingCardRow> row(double width = 375) {
        auto made = VQUCardRow::create<VQUExpandingCardRow>("tip");
        made->setFrame({0, 0, width, 83});
        return made;
    }
    platform::TestEnvironment env_;
};

TEST_F(ExpandingCardRow, LaysOutTheVisiblePartAndASquareHiddenViewByDefault) {
    auto tip = row();
    // Read before any layout, so it can't depend on label frames. Text that starts at x 83 and is
    // 236 wide ends at 319, 12 short of the expand button at 331.
    EXPECT_EQ(tip->textWidth(), 236);
    tip->setTitle("Say a song");
    tip->setSubtitle("Ask for any track by name");
    auto button = std::make_shared<platform::Button>();
    tip->setExpandButton(button);
    tip->layoutIfNeeded();
    // The arrow spans 346 to 363 across and 44 to 61 down, which lies inside the button's 331 to
    // 375 and 30 to 74.
    EXPECT_EQ(tip->expansionIndicator()->frame(), (platform::Rect{375 - 29, 44, 17, 17}));
    EXPECT_EQ(tip->titleLabel()->frame().origin, (platform::Point{83, 16}));
    EXPECT_EQ(tip->subtitleLabel()->frame().minY(), tip->titleLabel()->frame().maxY() + 9);
    EXPECT_EQ(tip->visibleContentHeight(), tip->subtitleLabel()->frame().maxY() + 9);
    // No ratio was set; after layout the row reports 1, so the hidden view is as high as the row
    // is wide.
    EXPECT_EQ(tip->hiddenViewSizeRatio(), std::optional<double>(1));
    EXPECT_EQ(tip->hiddenView()->frame(), (platform::Rect{0, tip->visibleContentHeight(), 375, 375}));
    EXPECT_EQ(button->frame(), (platform::Rect{375 - 44, 30, 44, 44}));
    EXPECT_EQ(tip->linkSeparator()->frame(), (platform::Rect{8, tip->hiddenView()->frame().maxY(), 375 - 16, 1}));
    EXPECT_TRUE(tip->linkSeparator()->superview());

    // A stored ratio of 0 is replaced too; a half ratio gives a half-height view.
    tip->setHiddenViewSizeRatio(0);
    // The row has already been laid out, so it must be marked again for layoutIfNeeded to do any
    // work.
    tip->setNeedsLayout();
    tip->layoutIfNeeded();
    EXPECT_EQ(tip->hiddenViewSizeRatio(), std::optional<double>(1));
    tip->setHiddenViewSizeRatio(0.5);
    tip->setShowsSeparator(false);
    tip->setNeedsLayout();
    tip->layoutIfNeeded();
    EXPECT_EQ(tip->hiddenView()->frame().height(), 187.5);
    // Turning the separator off takes it out of the view tree at the next layout.
    EXPECT_FALSE(tip->linkSeparator()->superview());
}

TEST_F(ExpandingCardRow, TheHiddenPartBeginsUnderWhatIsThere) {
    // No subtitle label: the collapsed height, and the lone title centred in it.
    auto lone = row();
    lone->setTitle("Only a title");
    lone->layoutIfNeeded();
    EXPECT_EQ(lone->visibleContentHeight(), 83);
    EXPECT_DOUBLE_EQ(lone->titleLabel()->frame().midY(), 41.5);

    // A subtitle label without text: under the title, or 44 while nothing is laid out.
    auto empty = VQUCardRow::create<VQUExpandingCardRow>("tip");
    empty->setTitle("T");
    // Even without text this call matters: the row now measures from its title instead of
    // reporting the fixed 83 of the lone title.
    empty->setSubtitle(std::nullopt);
    EXPECT_EQ(empty->visibleContentHeight(), 44);
    // The title ends at 16 + 24 = 40, and 9 more gives 49. No layout runs in between, so the
    // height is worked out from the current frames when asked.
    empty->titleLabel()->setFrame({83, 16, 100, 24});
    EXPECT_EQ(empty->visibleContentHeight(), 49);
}

TEST_F(ExpandingCardRow, ArrowFollowsTheStateAndLinkTapsTellWhere) {
    auto tip = row();
    tip->setTitle("T");
    tip->setSubtitle("S");
    tip->setLinkTitle("Learn more");
    tip->layoutIfNeeded();
    // Taken while collapsed, as the reference that the two later states are compared with.
    const auto down = tip->expansionIndicator()->image();
    tip->updateExpansionIndicator(false);
    EXPECT_EQ(tip->expansionIndicator()->image(), down);
    tip->updateExpansionIndicator(true);
    EXPECT_NE(tip->expansionIndicator()->image(), down);
    // The link title is centred in a band 49 high under the hidden view; a label 21 high, for
    // instance, would start (49 - 21) * 0.5 = 14 below it.
    EXPECT_EQ(tip->linkTitleLabel()->frame().minY(),
              tip->hiddenView()->frame().maxY() + (49 - tip->linkTitleLabel()->frame().height()) * 0.5);

    tip->linkTappedAtY(1); // no delegate: nothing
    auto taps = std::make_shared<Taps>();
    tip->setDelegate(taps);
    // Taps are measured from the top of the hidden part, so the border with the link line is the
    // hidden view's height. Here that is 375, and the taps land at 374 and 376.
    const double hiddenInButton = tip->hiddenView()->frame().maxY() - tip->visibleContentHeight();
    tip->linkTappedAtY(hiddenInButton - 1);
    tip->linkTappedAtY(hiddenInButton + 1);
    tip->link();
    // link() has no position and reports as a tap on the link line. The tap made before the
    // delegate was set leaves no entry.
    EXPECT_EQ(taps->seen, (std::vector<bool>{false, true, true}));
}

} // namespace expanding_card_row_test
