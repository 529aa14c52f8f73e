/*
 * Lays out small controls and compares their frames with arithmetic done in the test, then checks
 * two helpers that work on plain views. Properties are set first, layoutIfNeeded() follows, and
 * frames are read after that. Where text is involved, expected sizes come from measuring the same
 * text or from the label itself, so they do not depend on one font's metrics.
 */
#include "Classes/ui/UIUnderlinedButton.h"
#include "Classes/ui/UIView+VQF.h"
#include "Classes/ui/VQUBusyStateView.h"
#include "Classes/ui/VQUCapsuleStyleButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLayout.h"
#include "support/UISnapshot.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

TEST(VQUBusyStateViewTest, EmptyViewBoxesTheSpinnerWithTheGapAndMargins) {
    auto busy = VQUBusyStateView::create({0, 0, 320, 480});
    busy->layoutIfNeeded();
    // Spinner 20 x 20, gap 30, no text: row 50 x 20, one row above centre, then 10 all round.
    EXPECT_EQ(busy->containerView()->frame(), Rect(135 - 10, 230 - 20 - 10, 70, 40));
    // Frames inside the container count from its own corner, so the spinner sits at the 10-point
    // margin.
    EXPECT_EQ(busy->progressView()->frame(), Rect(10, 10, 20, 20));
    EXPECT_FALSE(busy->progressView()->isAnimating());
}

TEST(VQUBusyStateViewTest, TwoLineTitleSetsTheRowAndCentresTheMarker) {
    auto busy = VQUBusyStateView::create({0, 0, 320, 480});
    busy->setTitle("Saving your account settings now");
    busy->progressView()->startAnimating();
    busy->layoutIfNeeded();
    const TextMetrics text = TextLayout::measure(busy->title(), busy->label()->font(), 260, 0, LineBreakMode::ByWordWrapping);
    // The title must wrap to two lines at 260 points, so that the text and not the 20-point
    // spinner sets the height of the row.
    ASSERT_EQ(text.lineCount, 2);
    const double th = std::ceil(text.size.height);
    EXPECT_EQ(busy->label()->frame().height(), th);
    EXPECT_EQ(busy->label()->frame().x(), 20 + 30 + 10);
    // Rounded down to whole points: with a text height of 41 the spinner starts at floor(10.5) +
    // 10 = 20.
    EXPECT_EQ(busy->progressView()->frame().y(), std::floor((th - 20) / 2) + 10);
    EXPECT_EQ(busy->containerView()->frame().height(), th + 20);
    testsupport::writeUISnapshot(*busy, "VQUBusyStateView");

    // An icon hides the spinner; clearing it shows the spinner, still animating.
    auto icon = Image::filled({32, 24}, 1, 0, 200, 0);
    busy->setIcon(icon);
    EXPECT_TRUE(busy->progressView()->isHidden());
    EXPECT_FALSE(busy->iconView()->isHidden());
    busy->layoutIfNeeded();
    EXPECT_EQ(busy->iconView()->frame().width(), 32);
    busy->setIcon(nullptr);
    EXPECT_FALSE(busy->progressView()->isHidden());
    EXPECT_TRUE(busy->iconView()->isHidden());
    EXPECT_TRUE(busy->progressView()->isAnimating());
}

TEST(UIUnderlinedButtonTest, LineSpansTheTitleTwoPointsBelowTheBaseline) {
    auto button = UIUnderlinedButton::underlinedButton();
    button->setFrame({0, 0, 160, 40});
    button->setTitle("Forgot password?", ControlStateNormal);
    button->setTitleColor(Color::blueColor(), ControlStateNormal);
    button->layoutIfNeeded();
    Point from, to;
    button->underlineSegment(from, to);
    const Rect title = button->titleLabel()->frame();
    EXPECT_EQ(from.x, title.x());
    EXPECT_EQ(to.x - from.x, title.width());
    // The descender is negative, so adding it to the title's bottom edge climbs back to the
    // baseline before the 2 points go down.
    EXPECT_DOUBLE_EQ(from.y, title.maxY() + button->titleLabel()->font()->descender() + 2);
    testsupport::writeUISnapshot(*button, "UIUnderlinedButton");
}

TEST(VQUCapsuleStyleButtonTest, RoundEndsAndPaddedSize) {
    auto button = std::make_shared<VQUCapsuleStyleButton>(Rect(0, 0, 120, 44));
    button->setTitle("Sign in", ControlStateNormal);
    button->layoutIfNeeded();
    // Half the height of 44 makes each end a semicircle.
    EXPECT_EQ(button->cornerRadius(), 22);
    const Size content = button->sizeThatFits({0, 0});
    EXPECT_EQ(button->intrinsicContentSize(), Size({content.width + 20, content.height + 20}));
    // Replaces the default 10 a side rather than adding to it: 4 on the left and 4 on the right
    // give 8.
    button->setAdditionalHorizontalPadding(4);
    EXPECT_EQ(button->intrinsicContentSize().width, content.width + 8);
}

TEST(UIViewVQFTest, FindInstancesIsPostOrderAndSkipsTheViewGiven) {
    auto outer = std::make_shared<Label>();
    auto middle = std::make_shared<Label>();
    auto inner = std::make_shared<Label>();
    auto plain = std::make_shared<View>();
    outer->addSubview(middle);
    middle->addSubview(inner);
    outer->addSubview(plain);
    auto found = vqf_findInstancesOfClass<Label>(*outer);
    ASSERT_EQ(found.size(), 2u);
    // The deepest match comes first. The outer view is a Label as well but is the starting point,
    // and the plain one is no Label.
    EXPECT_EQ(found[0], inner);
    EXPECT_EQ(found[1], middle);
    // Labels are Views too, so all three descendants count here.
    EXPECT_EQ(vqf_findInstancesOfClass<View>(*outer).size(), 3u);
}

TEST(UIViewVQFTest, DrawsBordersLivesInTheBorder) {
    View view({0, 0, 10, 10});
    EXPECT_FALSE(drawsBorders(view));
    setDrawsBorders(view, true);
    EXPECT_TRUE(drawsBorders(view));
    EXPECT_TRUE(sameColor(view.borderColor(), Color::whiteColor()));
    setDrawsBorders(view, false);
    EXPECT_FALSE(drawsBorders(view));
    // Switching off takes the colour away as well, not just the answer of drawsBorders().
    EXPECT_FALSE(view.borderColor());
}
