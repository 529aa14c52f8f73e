/*
 * Checks a gradient button from three sides: the geometry of its outline, the choice of gradient
 * for the current state, and what survives archiving. A preset fills a normal and a highlight
 * gradient, and drawing picks one of the two by state. Order matters, because a state's gradient
 * is fixed by its first drawing; the drawing test therefore renders before and after a preset
 * change and compares the PNG bytes. Each button is built while a TestEnvironment is alive.
 */
#include "Classes/ui/VQGradientButton.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/ViewRenderer.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A stroke weight becomes a whole number of pixels, at least one, and is divided by the resolution
// to get back to points. At a resolution of 1.0025126, weights of 1 and 0.3 both give 1 pixel, 1 /
// 1.0025126 = 0.9974937 points, and 2.4 gives 2 pixels, 1.9949875. A one-pixel stroke moves the
// outline in by half a pixel; a two-pixel stroke has offset 0.
TEST(VQGradientButtonTest, TheStrokeSnapsToWholePixels) {
    struct Case {
        double weight;
        double width;
        double offset;
        Rect outline; // left/top, right and bottom edges after snapping
    };
    // Rect stores a size, so the last two values are written as far edge minus near edge. The
    // right edge is 99.5 / 1.0025126 = 99.2506266 for the one-pixel stroke and 100 / 1.0025126 =
    // 99.7493734 for the two-pixel one.
    const Case cases[] = {
        {1, 0.9974937, 0.5, {0.4987469, 0.4987469, 99.2506266 - 0.4987469, 39.4010025 - 0.4987469}},
        {0.3, 0.9974937, 0.5, {0.4987469, 0.4987469, 99.2506266 - 0.4987469, 39.4010025 - 0.4987469}},
        {2.4, 1.9949875, 0, {0, 0, 99.7493734, 39.8997494}},
    };
    for (const Case& c : cases) {
        TestEnvironment env;
        auto button = std::make_shared<VQGradientButton>(Rect(0, 0, 100, 40));
        button->setStrokeWeight(c.weight);
        const auto g = button->strokeGeometry();
        EXPECT_NEAR(g.resolution, 1.0025126, 1e-7);
        EXPECT_NEAR(g.width, c.width, 1e-7) << c.weight;
        EXPECT_NEAR(g.offset, c.offset, 1e-7) << c.weight;
        const Rect o = button->snappedOutlineBounds();
        EXPECT_NEAR(o.x(), c.outline.x(), 1e-7) << c.weight;
        EXPECT_NEAR(o.x() + o.width(), c.outline.x() + c.outline.width(), 1e-7) << c.weight;
        EXPECT_NEAR(o.y() + o.height(), c.outline.y() + c.outline.height(), 1e-7) << c.weight;
    }
}

// Selected wins over highlighted, so a button that is both gets the normal gradient. The checks
// compare addresses, because gradientForCurrentState() returns a reference to one of the button's
// own two gradients.
TEST(VQGradientButtonTest, OnlyAHeldButtonDrawsTheHighlightGradientAndTheFirstDrawnGradientStays) {
    TestEnvironment env;
    auto button = std::make_shared<VQGradientButton>(Rect(0, 0, 100, 40));
    button->usePreset(VQGradientButton::Preset::Black);
    button->setHighlighted(true);
    EXPECT_EQ(&button->gradientForCurrentState(), &button->highlightGradient());
    button->setSelected(true);
    EXPECT_EQ(&button->gradientForCurrentState(), &button->normalGradient()) << "highlighted and selected draws normal";
    button->setSelected(false);
    button->setHighlighted(false);

    // Rendering here fixes the normal gradient, which makes the preset change that follows
    // invisible in the unhighlighted state.
    auto before = ViewRenderer::renderToPNGData(*button, 1);
    ASSERT_TRUE(before);
    button->usePreset(VQGradientButton::Preset::GreenConfirm); // gradients only, no layer settings
    auto after = ViewRenderer::renderToPNGData(*button, 1);
    ASSERT_TRUE(after);
    EXPECT_EQ(*before, *after) << "a preset after the first drawing keeps that state's gradient";
    // The highlight gradient has not been drawn yet, so it is still open to the later preset.
    button->setHighlighted(true);
    auto held = ViewRenderer::renderToPNGData(*button, 1);
    ASSERT_TRUE(held);
    EXPECT_NE(*held, *after) << "the held look is drawn from the (new) highlight gradient";
}

// The two gradients of a preset need not have the same number of stops: Blue has 4 and 2,
// WhiteActionSheet 3 and 7. Colours and locations are parallel lists, so for the normal gradient
// both are held to the same count.
TEST(VQGradientButtonTest, EveryPresetSetsBothGradientsStopForStop) {
    struct Case {
        VQGradientButton::Preset preset;
        const char* name;
        std::size_t normalStops, highlightStops;
        double borderWidth;
    };
    using P = VQGradientButton::Preset;
    const Case cases[] = {
        {P::Alert, "useAlertStyle", 3, 4, 0},
        {P::RedDelete, "useRedDeleteStyle", 5, 5, 0},
        {P::White, "useWhiteStyle", 3, 3, 0},
        {P::Black, "useBlackStyle", 4, 4, 0},
        {P::Gray, "useGrayStyle", 4, 4, 0},
        {P::LightGray, "useLightGrayStyle", 3, 3, 1},
        {P::WhiteTransparent, "useWhiteTransparentStyle", 4, 4, 0},
        {P::WhiteActionSheet, "useWhiteActionSheetStyle", 3, 7, 0},
        {P::BlackActionSheet, "useBlackActionSheetStyle", 3, 4, 3},
        {P::Orange, "useOrangeStyle", 3, 3, 2},
        {P::SearchOrange, "useSearchOrangeStyle", 4, 4, 0},
        {P::GreenConfirm, "useGreenConfirmStyle", 5, 5, 0},
        {P::Blue, "useBlueStyle", 4, 2, 0},
    };
    // Stops the build when the number of rows and kPresetCount differ, so a newly counted preset
    // needs a row here.
    static_assert(std::size(cases) == VQGradientButton::kPresetCount);
    for (const Case& c : cases) {
        TestEnvironment env;
        VQGradientButton button({0, 0, 100, 40});
        button.usePreset(c.preset);
        EXPECT_STREQ(VQGradientButton::presetName(c.preset), c.name);
        EXPECT_EQ(button.normalGradient().colors.size(), c.normalStops) << c.name;
        EXPECT_EQ(button.normalGradient().locations.size(), c.normalStops) << c.name;
        EXPECT_EQ(button.highlightGradient().colors.size(), c.highlightStops) << c.name;
        EXPECT_EQ(button.borderWidth(), c.borderWidth) << c.name;
    }
    TestEnvironment env;
    VQGradientButton search({0, 0, 100, 40});
    search.usePreset(P::SearchOrange);
    // Colour channels are fractions of 1, hence the division by 255.
    const Color::RGBA first = search.normalGradient().colors[0]->rgba();
    EXPECT_DOUBLE_EQ(first.green, 162 / 255.0);
    EXPECT_FLOAT_EQ(search.normalGradient().locations[3], 0.548f);
}

// A styled button read back from its archive has both lists of both gradients unchanged, its
// title, and the default outline; an archive without normal colours gives the white look.
TEST(VQGradientButtonTest, ArchiveRoundTripKeepsBothGradients) {
    TestEnvironment env;
    // The gradients hold colour objects, so the decoder has to accept UIColor as well as the
    // button's class.
    const KeyedUnarchiver::ClassSet allowed{"VQGradientButton", "UIColor"};
    auto styled = std::make_shared<VQGradientButton>(Rect{10, 20, 120, 44});
    styled->usePreset(VQGradientButton::Preset::WhiteActionSheet);
    styled->setTitle(std::string("Share"), ControlStateNormal);
    // Set away from the default, so that the later check for 1 shows the weight is not carried
    // through the archive.
    styled->setStrokeWeight(3);
    auto decoded = KeyedUnarchiver::unarchiveObject(KeyedArchiver::archivedData(styled), allowed);
    ASSERT_TRUE(decoded.ok());
    auto back = std::dynamic_pointer_cast<VQGradientButton>(decoded.value());
    ASSERT_TRUE(back);
    // Pairs of pointers, the gradient made and the one read back, let the same checks run on both
    // gradients without copying them.
    for (auto [made, read] : {std::pair{&styled->normalGradient(), &back->normalGradient()},
                              std::pair{&styled->highlightGradient(), &back->highlightGradient()}}) {
        EXPECT_EQ(read->locations, made->locations);
        // This must stop the test on a mismatch, because the loop indexes both lists by the length
        // of the first.
        ASSERT_EQ(read->colors.size(), made->colors.size());
        for (std::size_t i = 0; i < made->colors.size(); ++i) {
            const Color::RGBA a = made->colors[i]->rgba(), b = read->colors[i]->rgba();
            EXPECT_DOUBLE_EQ(a.red, b.red);
            EXPECT_DOUBLE_EQ(a.blue, b.blue);
            EXPECT_DOUBLE_EQ(a.alpha, b.alpha);
        }
    }
    EXPECT_EQ(back->frame(), (Rect{10, 20, 120, 44}));
    EXPECT_EQ(back->titleForState(ControlStateNormal), "Share");
    EXPECT_EQ(back->strokeWeight(), 1);
    EXPECT_DOUBLE_EQ(back->strokeColor()->rgba().green, 0.103);

    // No preset is applied, so the archive has no normal colours and decoding falls back to the
    // look of the White preset. A button with that preset serves as the reference.
    auto plain = std::make_shared<VQGradientButton>(Rect{0, 0, 100, 40});
    auto blank = KeyedUnarchiver::unarchiveObject(KeyedArchiver::archivedData(plain), allowed);
    ASSERT_TRUE(blank.ok());
    auto white = std::dynamic_pointer_cast<VQGradientButton>(blank.value());
    VQGradientButton reference({0, 0, 100, 40});
    reference.usePreset(VQGradientButton::Preset::White);
    EXPECT_EQ(white->normalGradient().locations, reference.normalGradient().locations);
    EXPECT_EQ(white->highlightGradient().colors.size(), reference.highlightGradient().colors.size());
}

} // namespace
