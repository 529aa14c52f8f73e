/*
 * Exercises a button by way of touches sent to its window and by setting its state directly. The
 * fixture logs touch-down, release inside and release outside in the order they arrive. The other
 * tests cover how titles and colours are looked up when a state has none of its own, and how the
 * image and title are laid out. Layout is asked for explicitly before frames are read.
 */
#include "platform/ui/Button.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct ButtonTest : ::testing::Test {
    TestEnvironment env;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 320, 480));
    std::shared_ptr<Button> button = std::make_shared<Button>(Rect(100, 100, 80, 40));
    std::vector<std::string> events;
    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(button);
        // `this` serves as the key under which the three actions are registered, so a test can
        // later remove one of them by target and event.
        button->addTarget(
            this, [this](Control&) { events.push_back("down"); }, ControlEventTouchDown);
        button->addTarget(
            this, [this](Control&) { events.push_back("up-inside"); }, ControlEventTouchUpInside);
        button->addTarget(
            this, [this](Control&) { events.push_back("up-outside"); }, ControlEventTouchUpOutside);
    }
};

} // namespace

TEST_F(ButtonTest, TapsSendTouchEventsToTargets) {
    EXPECT_EQ(window->tap({120, 120}), button);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up-inside"}));
    EXPECT_FALSE(button->isHighlighted());

    events.clear();
    window->touchDown({120, 120});
    EXPECT_TRUE(button->isHighlighted());
    // The button covers 100 to 180 across and 100 to 140 down. The touch stays with it after
    // leaving: the highlight goes, and the release is still reported to it, as one outside.
    window->touchMove({300, 400}); // far away: no longer inside
    EXPECT_FALSE(button->isHighlighted());
    window->touchUp({300, 400});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up-outside"}));

    events.clear();
    button->setEnabled(false);
    EXPECT_EQ(window->tap({120, 120}), window); // the touch goes through
    EXPECT_TRUE(events.empty());

    button->setEnabled(true);
    // Removes the touch-down action alone; the other two stay, so a tap still logs its release.
    button->removeTarget(this, ControlEventTouchDown);
    window->tap({120, 120});
    EXPECT_EQ(events, (std::vector<std::string>{"up-inside"}));
    // A null target stands for every target, and with no event named the two remaining actions go
    // as well.
    button->removeTarget(nullptr);
    EXPECT_EQ(button->actionCount(), 0u);
}

TEST_F(ButtonTest, PerStateValuesFallBackToNormal) {
    button->setTitle("Play", ControlStateNormal);
    button->setTitle("Playing", ControlStateSelected);
    button->setTitleColor(Color::redColor(), ControlStateHighlighted);
    EXPECT_EQ(button->currentTitle(), "Play");
    EXPECT_EQ(button->titleForState(ControlStateHighlighted), "Play");
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "Playing");
    // No title was set for the two states together. The lookup takes the one for Selected before
    // it falls back to Normal.
    EXPECT_EQ(button->titleForState(ControlStateSelected | ControlStateHighlighted), "Playing");
    EXPECT_EQ(button->titleLabel()->text(), "Playing");
    button->setHighlighted(true);
    // The button is now selected and highlighted. The colour comes from Highlighted and the title
    // from Selected, as each value is looked up by itself.
    EXPECT_TRUE(sameColor(button->currentTitleColor(), Color::redColor()));
    EXPECT_TRUE(sameColor(button->titleColorForState(ControlStateNormal), Color::whiteColor())); // custom default
    // Setting no value removes the entry for that state. The button is still selected, but its
    // title falls back to the Normal one.
    button->setTitle(std::nullopt, ControlStateSelected);
    EXPECT_EQ(button->currentTitle(), "Play");
}

TEST_F(ButtonTest, ImageAndTitleSitSideBySideInTheMiddle) {
    auto image = Image::filled({20, 20}, 2, 255, 0, 0);
    button->setImage(image, ControlStateNormal);
    button->setTitle("Go", ControlStateNormal);
    button->layoutIfNeeded();
    Rect imageFrame = button->imageView()->frame();
    Rect titleFrame = button->titleLabel()->frame();
    EXPECT_EQ(imageFrame.size, (Size{20, 20}));
    // The title starts exactly where the image ends, so the two form one block with no gap.
    EXPECT_DOUBLE_EQ(imageFrame.maxX(), titleFrame.minX());
    // Frames are in the button's own coordinates. It is 80 wide, so the space left of the image
    // must equal 80 less the title's right edge. Its height of 40 puts the middle at 20.
    EXPECT_NEAR(imageFrame.minX() - 0, 80 - titleFrame.maxX(), 0.01); // equal margins
    EXPECT_DOUBLE_EQ(imageFrame.midY(), 20);
    Size fits = button->sizeThatFits({});
    EXPECT_DOUBLE_EQ(fits.width, imageFrame.width() + titleFrame.width());
}

TEST_F(ButtonTest, AMultiLineTitleWrapsWithinTheButton) {
    // This local button hides the fixture's one of the same name. It is in no window, so the test
    // calls layoutSubviews itself.
    auto button = Button::buttonWithType(ButtonType::System);
    button->setFrame({0, 0, 120, 60});
    button->setTitle("A title far too long for one line of this button", ControlStateNormal);
    button->layoutSubviews();
    // The height of a single line is the measure for the wrapped title below, which must be higher
    // while keeping within the 120 points.
    const double oneLine = button->titleLabel()->frame().height();
    EXPECT_EQ(button->titleLabel()->frame().width(), 120); // one line is cut at the edge

    // Zero lines means no limit, so the title wraps instead of being cut at the edge.
    button->titleLabel()->setNumberOfLines(0);
    button->layoutSubviews();
    EXPECT_LE(button->titleLabel()->frame().width(), 120);
    EXPECT_GT(button->titleLabel()->frame().height(), oneLine);
}
