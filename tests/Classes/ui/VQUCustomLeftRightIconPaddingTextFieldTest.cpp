/*
 * Checks how the text field shares its width between text, side views and clear button, and when a
 * bar button item takes the global tint. A probe field supplies the clear button's width, and the
 * expected areas are computed from it, so no platform size is fixed here. Each case builds a new
 * field and expects the same area for editing as for showing text.
 */
#include "Classes/ui/VQUCustomLeftRightIconPaddingTextField.h"
#include "Classes/ui/IntroViewAppearance.h"
#include "Classes/ui/VQUIAppearanceFactory.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/BarButtonItem.h"

#include <gtest/gtest.h>

namespace {

using Mode = platform::TextFieldViewMode;

TEST(VQUCustomLeftRightIconPaddingTextFieldTest, TheTextTakesTheRoomTheShownSideViewsLeave) {
    platform::TestEnvironment env;
    struct Case {
        const char* name;
        bool leftView;
        Mode leftMode;
        bool rightView;
        Mode rightMode, clearMode;
        const char* text;
        double x, width;
    };
    // A 200 x 40 field; side views 20 wide; the platform's clear button is measured first.
    VQUCustomLeftRightIconPaddingTextField probe;
    probe.setFrame({0, 0, 200, 40});
    const double clear = probe.clearButtonRectForBounds(probe.bounds()).width();
    EXPECT_EQ(probe.clearButtonWidth(), clear);
    for (const Case& c : std::vector<Case>{
             {"left view always", true, Mode::Always, false, Mode::Never, Mode::Never, "", 20 + 32, 200 - 52},
             {"no left view", false, Mode::Always, false, Mode::Never, Mode::Never, "", 12, 188},
             {"left view never shown", true, Mode::Never, false, Mode::Never, Mode::Never, "", 12, 188},
             {"right view always, empty text", false, Mode::Never, true, Mode::Always, Mode::Never, "", 12, 188},
             {"right view always, text", false, Mode::Never, true, Mode::Always, Mode::Never, "a", 12, 168},
             {"empty text: the clear button's room", false, Mode::Never, true, Mode::Always, Mode::UnlessEditing, "", 12,
              188 - clear},
         }) {
        SCOPED_TRACE(c.name);
        VQUCustomLeftRightIconPaddingTextField field;
        field.setFrame({0, 0, 200, 40});
        (void)field.clearButtonRectForBounds(field.bounds());
        // The view is 20 wide, so a shown left view starts the text at 20 + 32 = 52 and leaves
        // 148. Without one the text starts at 12 and has 188. A view whose mode is Never counts as
        // absent.
        if (c.leftView) field.setLeftView(std::make_shared<platform::View>(platform::Rect{0, 0, 20, 20}));
        field.setLeftViewMode(c.leftMode);
        if (c.rightView) field.setRightView(std::make_shared<platform::View>(platform::Rect{0, 0, 20, 20}));
        field.setRightViewMode(c.rightMode);
        field.setClearButtonMode(c.clearMode);
        // The text decides what comes off the right side. With "a" the right view takes 20 of the
        // 188, leaving 168. With empty text it takes nothing, and the clear button's width comes
        // off when its mode is UnlessEditing.
        field.setText(c.text);
        const platform::Rect area = field.textRectForBounds({0, 0, 200, 20});
        EXPECT_EQ(area.x(), c.x);
        EXPECT_EQ(area.y(), 10);
        EXPECT_EQ(area.width(), c.width);
        EXPECT_EQ(field.editingRectForBounds({0, 0, 200, 20}), area);
    }

    // The side views sit at their paddings, centred vertically.
    VQUCustomLeftRightIconPaddingTextField field;
    field.setFrame({0, 0, 200, 40});
    field.setLeftView(std::make_shared<platform::View>(platform::Rect{0, 0, 20, 10}));
    field.setRightView(std::make_shared<platform::View>(platform::Rect{0, 0, 24, 24}));
    field.setPadding({16, 16, 0, 6});
    // Centring gives (40 - 10) / 2 = 15 here and (40 - 24) / 2 = 8 below. The right view ends 6
    // before the edge, at x = 200 - 24 - 6 = 170, and the clear button keeps the same 6.
    EXPECT_EQ(field.leftViewRectForBounds(field.bounds()), platform::Rect(16, 15, 20, 10));
    EXPECT_EQ(field.rightViewRectForBounds(field.bounds()), platform::Rect(170, 8, 24, 24));
    EXPECT_EQ(field.clearButtonRectForBounds(field.bounds()).x(), 200 - clear - 6);
}

TEST(IntroViewAppearanceTest, OnlyAnEnabledSaveItemTakesTheGlobalTint) {
    platform::TestEnvironment env;
    auto item = IntroViewAppearance::whiteTextBarButtonWithTitle("Save");
    EXPECT_EQ(item->style(), platform::BarButtonItem::Style::Bordered);
    EXPECT_FALSE(item->hasAction());
    auto red = platform::Color::colorWithRed(1, 0, 0, 1);
    item->setTintColor(red);
    // The disabled state comes first, so the red that survives it shows that enabling the item is
    // what lets the tint in.
    item->setEnabled(false);
    IntroViewAppearance::updateTintColorForBlueBarButton(*item);
    EXPECT_EQ(item->tintColor(), red);
    item->setEnabled(true);
    IntroViewAppearance::updateTintColorForBlueBarButton(*item);
    EXPECT_TRUE(*item->tintColor() == *VQUIAppearanceFactory::globalTintColor());
    EXPECT_EQ(IntroViewAppearance::successDismissTimeInterval(), 2.0);
}

} // namespace
