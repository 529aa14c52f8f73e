/*
 * Covers the lyrics page: its text splitting, header layout, tutorial timing, how the full-screen
 * player opens it and how it carries out a play command. The fixture builds the page inside a
 * navigation controller and a visible window, then forces layout so frames can be read at once.
 * Playback goes through the coordinator, while speech and page opening are replaced by hooks that
 * record their calls. Delays run on the test clock, so a drain or an advance must come before
 * delayed results are checked.
 */
#include "Classes/player/VQULyricsViewController.h"

#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/Model/VQFQuilloCommandArg.h"
#include "Classes/PlayerSDK/PlayerCoordinatorFixture.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/playerscreens/buttons/VQDPlayerPlayPauseButton.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"
#include "PlayerSDK/VQDPlayerLyricsAligner.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/LyricsFixtures.h"

namespace {

TEST(VQULyricsViewControllerTextTest, TheTutorialTextBreaksInTheMiddleOfItsWords) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // The break goes before the word at half the count, rounded down, and a space follows each
    // word. Four words break after two, three words after one (3 / 2 = 1), and a single word has
    // the break before it.
    for (const auto& c : {Case{"A B C D", "A B \nC D "}, Case{"Lyrics", "\nLyrics "}, Case{"A B C", "A \nB C "}})
        EXPECT_EQ(VQULyricsViewController::twoLineText(c.text), c.shown) << c.text;
}

class LyricsPageTest : public PlayerCoordinatorTest {
protected:
    std::shared_ptr<VQULyricsViewController> show(const std::shared_ptr<PeravoTrack>& track) {
        auto page = VQULyricsViewController::initWithContainer(VQDMediaContainer::initWithItem(track), 0);
        navigation = std::make_shared<platform::NavigationController>();
        navigation->setViewControllers({page}, false);
        window = std::make_shared<platform::Window>(platform::Rect{0, 0, 320, 568});
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Layout is run by hand, including the two controller callbacks, so callers can read final
        // frames without waiting for a display pass.
        page->view()->layoutIfNeeded();
        page->viewWillLayoutSubviews();
        page->viewDidLayoutSubviews();
        return page;
    }
    // Kept as members so the hierarchy outlives the helper; a second call to show replaces both.
    std::shared_ptr<platform::NavigationController> navigation;
    std::shared_ptr<platform::Window> window;
};

TEST_F(LyricsPageTest, TheHeaderBandSitsAboveTheLyricsAndTheLabelsWidenWhileTheSwitcherShows) {
    auto track = testsupport::makeTrack("1");
    track->setLyricsFull(std::string("one\ntwo"));
    auto page = show(track);
    EXPECT_EQ(page->pageName(), std::optional<std::string>("lyrics"));
    EXPECT_EQ(page->headerContent()->frame().height(), 93);
    EXPECT_EQ(page->imageView()->frame(), (platform::Rect{9, 9, 75, 75}));
    // The 75-point image with 9 points above and below gives the band its height of 93, and the
    // lyrics start another 9 points down, at 102.
    EXPECT_EQ(page->lyricsTableView()->frame().y(), 102);
    EXPECT_EQ(page->button()->frame().y(), 29.5);
    EXPECT_EQ(page->playPause()->frame(), page->imageView()->frame());
    EXPECT_EQ(page->lyricsTableView()->lines(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(page->lyricsTableView()->lyricLineConfiguration().lyricsTextPadding, 18.0);
    const double narrow = page->titleLabel()->frame().width();
    // Zero alpha stands for a hidden switcher. The labels take over its room only when the header
    // is laid out again, which here widens the title by 37.5.
    page->button()->setAlpha(0);
    page->layoutHeaderLabels();
    EXPECT_EQ(page->titleLabel()->frame().width(), narrow + 37.5);
}

TEST_F(LyricsPageTest, TheTutorialShowsOnceTwoSecondsAfterLoadingForPlayerTimedLyricsOnly) {
    VQDPlayerService::setPlayerLyricsAlignerMaker([](const std::shared_ptr<VQDMediaContainer>& container) {
        return VQDPeravoLyricsAligner::create<VQDPlayerLyricsAligner>(container);
    });
    // The stored flag records that the tutorial was shown, so it is cleared first; a leftover
    // value would spoil the checks that expect it unset.
    defaults().removeObjectForKey(VQULyricsViewController::kDoubleTapTutorialKey);
    auto plain = testsupport::makeTrack("2");
    // Plain text has no timing, so the flag stays unset even once the two seconds have passed.
    plain->setLyricsFull(std::string("static"));
    show(plain);
    env.advance(2.1);
    EXPECT_FALSE(defaults().boolForKey(VQULyricsViewController::kDoubleTapTutorialKey));

    auto track = testsupport::trackWithAlignedLyrics("1", {{"a", 1}, {"b", 2}});
    // The track must be playing before its page opens, so that the page finds a player whose
    // position can time the lines.
    load({VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, std::shared_ptr<PeravoItem>(track))});
    play(0);
    auto page = show(track);
    EXPECT_EQ(page->lyricsTableView()->lyricsType(), VQULyricsView::LyricsTypeVersefall);
    // The two advances bracket the threshold: at 1.9 seconds the flag is still unset, and at 2.1
    // it is set.
    env.advance(1.9);
    EXPECT_FALSE(defaults().boolForKey(VQULyricsViewController::kDoubleTapTutorialKey));
    env.advance(0.2);
    EXPECT_TRUE(defaults().boolForKey(VQULyricsViewController::kDoubleTapTutorialKey));
}

TEST_F(LyricsPageTest, TheFullScreenPlayersLyricsTapOpensThePageOnlyWithLyrics) {
    std::vector<std::shared_ptr<VQDMediaContainer>> opened;
    VQUPlayerFullScreenViewController::setLyricsPageOpener(
        [&opened](std::shared_ptr<VQDMediaContainer> container) { opened.push_back(std::move(container)); });
    auto track = testsupport::makeTrack("1");
    load({VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, std::shared_ptr<PeravoItem>(track))});
    play(0);
    auto screen = VQUPlayerFullScreenViewController::initWithNibName(VQUPlayerFullScreenViewController::kInterfaceName);
    // Called for its effect: the view has to be loaded before its gesture and lyrics view are
    // used.
    screen->view();
    env.drain();
    screen->lyricsTapGesture()->setState(platform::GestureState::Ended); // no lyrics: logged only
    EXPECT_TRUE(opened.empty());
    track->setLyricsFull(std::string("la la"));
    // The lyrics were added after the screen was set up, so the view is given a new container for
    // the track before the tap is tried again.
    screen->lyricsView()->setContainer(VQDMediaContainer::initWithItem(track));
    screen->lyricsTapped();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->item(), std::static_pointer_cast<PeravoItem>(track));
    // The opener captures a local vector by reference and is stored statically, so it must be
    // removed before the vector goes out of scope.
    VQUPlayerFullScreenViewController::setLyricsPageOpener(nullptr);
}

TEST_F(LyricsPageTest, ThePlayCommandSpeaksFirstThenTapsPlayAndCompletes) {
    std::vector<std::optional<std::string>> spoken;
    // Holds the page's callback so the test decides when speech ends and can inspect the state in
    // between.
    std::function<void()> speechDone;
    // Starts from a copy of the current hooks, so replacing the speech hook leaves the others as
    // they were.
    auto hooks = VQUCardPageHooks::current();
    hooks.quilloSpeak = [&](const std::optional<std::string>& text, std::function<void()> done) {
        spoken.push_back(text);
        speechDone = std::move(done);
    };
    VQUCardPageHooks::install(hooks);
    auto track = testsupport::makeTrack("1");
    track->setLyricsFull(std::string("la la"));
    auto page = show(track);

    VQFQuilloCommand play(VQFQuilloCommandType::DoPlayerCommand, VQFQuilloCommandSubtype::play);
    play.setArgs(VQFQuilloCommand::Args{
        std::make_shared<VQFQuilloCommandArg>(VQFQuilloCommandArg::sayUponSuccessArgName, std::string("Playing it"))});
    EXPECT_EQ(page->supportsQuilloCommand(play), std::optional<bool>(true));
    int completed = 0;
    ASSERT_TRUE(page->executeQuilloCommand(play, [&] { ++completed; }));
    ASSERT_EQ(spoken, (std::vector<std::optional<std::string>>{"Playing it"}));
    env.drain();
    // Even with the queue drained, nothing plays and the command is not complete until the speech
    // callback runs.
    EXPECT_FALSE(coordinator->nowPlayingItem());
    EXPECT_EQ(completed, 0);
    speechDone();
    env.drain();
    EXPECT_EQ(completed, 1);
    auto playing = coordinator->nowPlayingItem();
    ASSERT_TRUE(playing);
    EXPECT_EQ(VQDPlayerItemTrack(playing->item()), track);

    // Without a text nothing is said and the command still completes; other commands are not the page's.
    VQFQuilloCommand silent(VQFQuilloCommandType::DoPlayerCommand, VQFQuilloCommandSubtype::play);
    ASSERT_TRUE(page->executeQuilloCommand(silent, [&] { ++completed; }));
    // The speech hook is still called, with no text, and completion still waits for its callback.
    // A replacement hook must therefore call back even when there is nothing to say.
    EXPECT_EQ(spoken.back(), std::nullopt);
    speechDone();
    EXPECT_EQ(completed, 2);
    VQFQuilloCommand other(VQFQuilloCommandType::DoPlayerCommand, VQFQuilloCommandSubtype::pause);
    // Support is answered with an empty optional and not false, and executing the command returns
    // false without running its completion, so the count stays at two.
    EXPECT_EQ(page->supportsQuilloCommand(other), std::nullopt);
    EXPECT_FALSE(page->executeQuilloCommand(other, [&] { ++completed; }));
    EXPECT_EQ(completed, 2);
}

} // namespace
