/*
 * Checks the icon-and-text row and the alert that shows it over a backdrop and a tinted card. The
 * row is laid out on its own first. The alert is then asked for its height as its icon comes and
 * goes, and the result is compared with the row's own static height function. Frames and heights
 * depend on the text, icon size and width set beforehand, so the order of the calls matters.
 */
#include "Classes/cards/VQUGenericMessageAlertViewController.h"

#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/UIColor+VQF.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

using namespace platform;

// The row lays out text first and icon after, 12 points in from each edge and no gap between.
TEST(VQUGenericMessageAlertViewControllerTest, TheIconTextRowPutsTheTextLeftAndTheIconRight) {
    TestEnvironment env;
    auto row = VQUGenericIconTextView::initWithFrame({5, 5, 1, 1});
    EXPECT_EQ(row->reuseIdentifier(), "VQUGenericIconTextView");
    EXPECT_EQ(row->cardRowElementsOrder(), (VQUGenericIconTextView::Order{1, 0}));
    EXPECT_EQ(row->horizontalSpacing(), (VQUGenericIconTextView::Spacing{12, 0, 12}));
    EXPECT_EQ(row->titleAttributes()->maxNumberOfLines(), 100);
    EXPECT_EQ(row->subtitleAttributes()->gapFromPreviousLabel(), 1);
    // The row starts out 1 by 1, so it needs a real frame before layout. With 300 points of width,
    // the 40-point icon spans 248 to 288 and the labels get 12 to 248.
    row->setFrame({0, 0, 300, 60});
    row->setImageViewSize({40, 40});
    row->titleLabel()->setText("No network");
    row->layoutIfNeeded();
    EXPECT_EQ(row->labels()->frame().x(), 12);
    EXPECT_EQ(row->labels()->frame().maxX(), row->imageView()->frame().x());
    EXPECT_EQ(row->imageView()->frame().maxX(), 288);
}

TEST(VQUGenericMessageAlertViewControllerTest, AsksForItsHeightWithTheIconsSizeOrNone) {
    TestEnvironment env;
    auto alert = std::make_shared<VQUGenericMessageAlertViewController>();
    alert->view()->setFrame({0, 0, 300, 80});
    // The translucent grey lies on an opaque backdrop: no page text shows through the message,
    // and the message itself is white.
    EXPECT_EQ(alert->card()->backgroundColor()->description(),
              vqf_colorFromString(std::string_view("ch,737373D8"))->description());
    EXPECT_EQ(alert->view()->backgroundColor()->alpha(), 1);
    EXPECT_EQ(alert->view()->subviews().front(), alert->card());
    EXPECT_EQ(alert->card()->frame(), Rect(0, 0, 300, 80));
    EXPECT_EQ(alert->iconTextView()->superview(), alert->view());
    EXPECT_EQ(alert->iconTextView()->frame(), Rect(0, 0, 300, 80));
    EXPECT_EQ(alert->titleLabel()->textColor()->description(), Color::whiteColor()->description());
    EXPECT_EQ(alert->titleLabel(), alert->iconTextView()->titleLabel());

    alert->titleLabel()->setText("Cannot reach the network");
    const double textOnly = alert->requiredAlertHeightWithWidth(300);
    // Goes through the row's formula with the alert's spacing and order, so the test holds
    // whatever the font's line height is.
    const auto expected = [&](Size icon) {
        return VQUGenericIconTextView::rowHeightWithTitleText<VQUGenericIconTextView>(
            std::string("Cannot reach the network"), std::string(), 300, icon, {12, 0, 12}, {9, 9}, nullptr, {1, 0});
    };
    EXPECT_EQ(textOnly, expected({0, 0}));

    auto icon = Image::filled({40, 40}, 2, 255, 255, 255);
    alert->setIcon(icon);
    EXPECT_EQ(alert->iconTextView()->imageViewSize(), (Size{40, 40}));
    EXPECT_EQ(alert->requiredAlertHeightWithWidth(300), expected({40, 40}));
    EXPECT_GE(alert->requiredAlertHeightWithWidth(300), 40);
    EXPECT_GT(alert->requiredAlertHeightWithWidth(80), textOnly) << "a narrow alert wraps its text";

    // Removing the icon must also reset its size to zero, or the height would still make room for
    // it.
    alert->setIcon(nullptr);
    EXPECT_EQ(alert->iconTextView()->imageViewSize(), (Size{0, 0}));
    EXPECT_EQ(alert->requiredAlertHeightWithWidth(300), textOnly);
}
