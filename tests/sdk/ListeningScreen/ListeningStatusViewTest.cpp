/*
 * Tests the status panel on its own: where its parts sit, how hints replace the title, how
 * transcriptions scroll and how the texts leave. The panel is never added to the window, which is
 * there to supply the bottom inset. The usual order is to present, call didPresent(), which starts
 * the wait for the hints, add transcriptions and dismiss, with the clock moved by hand in between.
 */
#include "QuilloSDK/QuilloListeningStatusView.h"
#include "QuilloSDK/QuillonetStyle.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using platform::TestEnvironment;

namespace {

struct PanelFixture {
    TestEnvironment env;
    std::shared_ptr<platform::Window> window;
    explicit PanelFixture(double bottomInset = 0) {
        platform::View::setAnimationsRunOnClock(true);
        window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
        window->setRootViewController(std::make_shared<platform::ViewController>());
        window->setSafeAreaInsets({0, 0, bottomInset, 0});
        window->makeKeyAndVisible();
    }
    std::shared_ptr<QuilloListeningStatusView> panel(const std::shared_ptr<QuillonetStyle>& style) {
        // The 0.4 s outlast the 0.325 s entrance, so the panel comes back at rest. didPresent() is
        // left to the test, because the wait for the hints hangs on it.
        auto made = QuilloListeningStatusView::create(375, style);
        made->presentWithDuration(0.325);
        env.advance(0.4);
        return made;
    }
};

std::shared_ptr<QuillonetStyle> titledStyle() {
    auto style = std::make_shared<QuillonetStyle>();
    style->setTitleText("Speak now");
    style->setSubtitleText("Ask anything");
    return style;
}

} // namespace

TEST(ListeningStatusView, LaysOutAboveTheBottomInset) {
    for (double inset : {0.0, 34.0}) {
        SCOPED_TRACE(inset);
        PanelFixture f(inset);
        auto style = titledStyle();
        auto target = std::make_shared<int>(0);
        style->setHelpTarget(target);
        style->setHelpSelector([target] { ++*target; });
        auto panel = f.panel(style);
        // The inset only adds height at the bottom, giving 172 or 206, so the frames of the
        // children are the same in both rounds. The cancel button ends at 122 + 44 = 166, 6 points
        // above 172.
        EXPECT_EQ(panel->frame().height(), 172 + inset);
        EXPECT_EQ(panel->titleLabel()->frame().width(), 303);
        EXPECT_EQ(panel->cancelButton()->frame(), platform::Rect(325, 122, 44, 44));
        ASSERT_TRUE(panel->helpButton());
        EXPECT_EQ(panel->helpButton()->frame().origin, (platform::Point{325, 6}));
        EXPECT_EQ(panel->attributionImageView()->frame().origin, (platform::Point{12, 144}));
        panel->helpButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        EXPECT_EQ(*target, 1);
    }
}

TEST(ListeningStatusView, HintsReplaceTheTitleAfterAPauseUnlessATranscriptionCameFirst) {
    PanelFixture f;
    auto style = titledStyle();
    style->setHintTitleText("Try saying");
    style->setHintSubtitleText("\"Play something calm\"");
    auto panel = f.panel(style);
    EXPECT_EQ(panel->helpButton(), nullptr);
    // The wait counts from here, not from the entrance: panel() has already used 0.4 s, and 1.4 s
    // later the old title still stands. The change falls between 1.4 and 1.6 s.
    panel->didPresent();
    f.env.advance(1.4);
    EXPECT_EQ(panel->titleLabel()->text(), "Speak now");
    f.env.advance(0.2);
    EXPECT_EQ(panel->titleLabel()->text(), "Try saying");
    EXPECT_EQ(panel->subtitleLabel()->text(), "\"Play something calm\"");

    auto early = f.panel(style);
    early->didPresent();
    // A transcription during the wait calls the hint off; the 2 s that follow are well past the
    // time it would have come.
    early->addTranscription("play");
    f.env.advance(2);
    EXPECT_EQ(early->titleLabel()->text(), "Speak now");
    EXPECT_EQ(early->transcription(), "play");
}

TEST(ListeningStatusView, HelpWithoutHintsClearsTheTextsAndAHintSubtitleMovesUp) {
    PanelFixture f;
    auto style = titledStyle();
    auto target = std::make_shared<int>(0);
    style->setHelpTarget(target);
    style->setHelpSelector([] {});
    auto panel = f.panel(style);
    // The button exists as soon as the style has a target and a selector, but stays invisible
    // until the wait is over.
    EXPECT_EQ(panel->helpButton()->alpha(), 0);
    panel->didPresent();
    f.env.advance(1.6);
    EXPECT_EQ(panel->helpButton()->alpha(), 1);
    EXPECT_EQ(panel->titleLabel()->text(), "");
    EXPECT_EQ(panel->subtitleLabel()->text(), "");

    auto hintStyle = titledStyle();
    hintStyle->setHintSubtitleText("Say a song name");
    auto moved = f.panel(hintStyle);
    moved->didPresent();
    f.env.advance(1.6);
    // With a hint subtitle but no hint title, the subtitle takes over the title's line.
    EXPECT_EQ(moved->subtitleLabel()->frame().y(), moved->titleLabel()->frame().y());
}

TEST(ListeningStatusView, TranscriptionsScrollUpAndNeverShrink) {
    PanelFixture f;
    auto panel = f.panel(titledStyle());
    const platform::Rect window = panel->transcriptionFrame();
    panel->addTranscription("play");
    f.env.advance(0.5);
    // Text that fits starts at the top of the visible rectangle.
    EXPECT_EQ(panel->transcriptionLabel()->frame().y(), window.y());
    EXPECT_EQ(panel->titleLabel()->alpha(), 0);
    EXPECT_EQ(panel->subtitleLabel()->alpha(), 0);

    std::string longText;
    // 30 times 24 characters make 720, enough to outgrow the visible rectangle. The label then
    // lines up its bottom edge with the rectangle's, so the newest words are the ones in view.
    for (int i = 0; i < 30; ++i) longText += "play something relaxing ";
    panel->addTranscription(longText);
    f.env.advance(0.5);
    const platform::Rect tall = panel->transcriptionLabel()->frame();
    EXPECT_GT(tall.height(), window.height());
    EXPECT_DOUBLE_EQ(tall.maxY(), window.maxY());
    panel->addTranscription("play something");
    f.env.advance(0.5);
    // The label keeps the height of the longest text so far when a shorter one replaces it.
    EXPECT_EQ(panel->transcriptionLabel()->frame().height(), tall.height());
    // The same text again changes nothing.
    const platform::Rect before = panel->transcriptionLabel()->frame();
    panel->addTranscription("play something");
    EXPECT_EQ(panel->transcriptionLabel()->frame(), before);

    const double titleY = panel->titleLabel()->center().y;
    // With a transcription on show, its label moves down and fades, while the title, already at
    // alpha 0, stays in place.
    panel->dismissWithDuration(0.325);
    f.env.advance(0.4);
    EXPECT_GT(panel->transcriptionLabel()->frame().y(), before.y());
    EXPECT_EQ(panel->transcriptionLabel()->alpha(), 0);
    EXPECT_EQ(panel->titleLabel()->center().y, titleY);

    auto quiet = f.panel(titledStyle());
    const double restingY = quiet->titleLabel()->center().y;
    quiet->dismissWithDuration(0.325);
    // The clock has not moved since the dismissal: centre and alpha take their final values as
    // soon as the animation starts. With no transcription, it is the title that moves down and
    // fades.
    EXPECT_GT(quiet->titleLabel()->center().y, restingY);
    EXPECT_EQ(quiet->titleLabel()->alpha(), 0);
}
