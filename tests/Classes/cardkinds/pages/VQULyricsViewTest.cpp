/*
 * Feeds a lyrics view with containers and checks which aligner it chooses, which line it marks for
 * a time, how its list follows that line, and how playback and taps act on it. A container made
 * from a search gets the recognition aligner, while one that holds the very track now playing gets
 * the player's aligner. Without either, the view shows plain lines or nothing. Time reaches the
 * view through its aligner callback, which tick calls by hand, so a container with an aligner has
 * to be set before the first tick.
 */
#include "Classes/cardkinds/pages/VQULyricsView.h"

#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQDPeravoLyricsAligner.h"
#include "Classes/PlayerSDK/PlayerCoordinatorFixture.h"
#include "Classes/cardkinds/pages/VQUVersefallTableViewCell.h"
#include "PlayerSDK/VQDPlayerLyricsAligner.h"
#include "support/LoggedEvents.h"
#include "support/LyricsFixtures.h"

namespace {

using testsupport::RecognitionAligner;
using testsupport::TimedLine;

// Reads the type back from the view at each callback, so a test sees the order of the changes as
// well as their number.
struct TypeListener : VQULyricsViewDelegate {
    void lyricsTypeChanged(VQULyricsView& view) override { types.push_back(view.lyricsType()); }
    std::vector<long> types;
};

class LyricsViewTest : public PlayerCoordinatorTest {
protected:
    void SetUp() override {
        PlayerCoordinatorTest::SetUp();
        // The maker ignores its last two arguments and builds the test's own aligner from the
        // container alone.
        VQULyricsView::setRecognitionAlignerMaker([](const std::shared_ptr<VQDMediaContainer>& container, double, const auto&) {
            return VQDPeravoLyricsAligner::create<RecognitionAligner>(container);
        });
        VQDPlayerService::setPlayerLyricsAlignerMaker([](const std::shared_ptr<VQDMediaContainer>& container) {
            return VQDPeravoLyricsAligner::create<VQDPlayerLyricsAligner>(container);
        });
        view = VQULyricsView::create({0, 0, 320, 480});
    }
    void TearDown() override {
        // The maker is static and would stay in place for later tests, so it is cleared. The view
        // is dropped before the base TearDown, so it is gone when the player fixture is taken
        // down.
        VQULyricsView::setRecognitionAlignerMaker(nullptr);
        view.reset();
        PlayerCoordinatorTest::TearDown();
    }
    // A container from a search, so the recognition's aligner follows it.
    std::shared_ptr<VQDMediaContainer> searched(const std::vector<TimedLine>& lines) {
        // The time 3.0 and the string "search" set this apart from initWithItem, whose containers
        // get an aligner in these tests only while their track is playing.
        return VQDMediaContainer::initWithTrack(testsupport::trackWithAlignedLyrics("1", lines), 3.0, std::string("search"));
    }
    static std::vector<TimedLine> numbered(int count) {
        std::vector<TimedLine> lines;
        for (int i = 0; i < count; ++i) lines.push_back({"Line " + std::to_string(i), 10.0 * (i + 1)});
        return lines;
    }
    // Sets the time without a clock. It dereferences the aligner, so it must not be called while
    // the view has none.
    void tick(double seconds) { view->lyricsAlignerAlignmentTimeDidChange(*view->lyricsAligner(), seconds); }

    std::shared_ptr<VQULyricsView> view;
};

TEST_F(LyricsViewTest, TheLineOfATimeIsTheLatestStartedHalfASecondEarly) {
    struct Case {
        std::vector<TimedLine> lines;
        double time;
        long line;
    };
    for (const auto& c :
         {Case{{{"a", 10}, {"b", 20}}, 9.5, -1}, Case{{{"a", 10}, {"b", 20}}, 9.51, 0}, Case{{{"a", 10}, {"b", 20}}, 19.6, 1},
          Case{{{"a", 10}, {"b", std::nullopt}}, 30, 0}, Case{{}, 30, -1}}) {
        view->setContainer(searched(c.lines));
        // The empty list gets an aligner too, so its -1 comes from having no lines and not from a
        // missing aligner.
        ASSERT_TRUE(view->lyricsAligner());
        EXPECT_EQ(view->lineForTime(c.time), c.line) << c.time;
    }
    view->setContainer(nullptr);
    EXPECT_EQ(view->lineForTime(30), -1);
}

TEST_F(LyricsViewTest, ALineChangeReloadsTheTwoRowsAndFollowsTheLineUntilADrag) {
    view->setContainer(searched(numbered(40)));
    EXPECT_TRUE(view->isShowingOMRVersefall());
    EXPECT_EQ(view->lyricsType(), VQULyricsView::LyricsTypeVersefall);
    view->layoutIfNeeded();
    const auto& table = view->tableView();
    tick(30); // line 2
    // No line was current before, so just the new row reloads. The next change has an old row to
    // redraw as well.
    ASSERT_EQ(table->lastAppliedUpdates().size(), 1u);
    EXPECT_EQ(table->lastAppliedUpdates()[0].rows, (std::vector<platform::IndexPath>{{2, 0}}));
    EXPECT_EQ(table->lastAppliedUpdates()[0].animation, platform::TableViewRowAnimation::Fade);
    tick(40); // line 3, scrolled to the middle
    EXPECT_EQ(table->lastAppliedUpdates()[0].rows, (std::vector<platform::IndexPath>{{2, 0}, {3, 0}}));
    auto live = std::dynamic_pointer_cast<VQUVersefallTableViewCell>(table->cellForRowAtIndexPath({3, 0}));
    ASSERT_TRUE(live);
    EXPECT_EQ(live->lyricTextType(), VQULyricTextTypeLive);

    tick(500); // the last line, far below: the list follows it
    env.advance(1);
    EXPECT_GT(table->contentOffset().y, 0);
    EXPECT_TRUE(table->cellForRowAtIndexPath({39, 0}));
    // An empty batch clears lastAppliedUpdates. Without it, the updates of the previous tick would
    // still be there and the emptiness checked after tick(501) would prove nothing.
    ASSERT_TRUE(table->performBatchUpdates([] {}).ok());
    tick(501); // the same line: nothing reloads
    EXPECT_TRUE(table->lastAppliedUpdates().empty());
    tick(0); // before the first line: only the old row reloads, and the list goes to it
    EXPECT_EQ(table->lastAppliedUpdates()[0].rows, (std::vector<platform::IndexPath>{{39, 0}}));
    EXPECT_EQ(view->currentVersefallLineIndex(), -1);

    // A drag stops the following; ending one with the sung line on screen resumes it.
    tick(15);
    env.advance(1);
    view->scrollViewWillBeginDragging(*table);
    table->setContentOffset({0, 2000});
    view->scrollViewDidEndDragging(*table, false);
    EXPECT_FALSE(view->shouldAutoScroll());
    const double away = table->contentOffset().y;
    // The current line moves from 0 to 1, which starts at 20, yet the list must stay where the
    // drag left it.
    tick(25);
    env.advance(1);
    EXPECT_EQ(table->contentOffset().y, away);
    table->setContentOffset({0, 0});
    view->scrollViewDidEndDecelerating(*table);
    EXPECT_TRUE(view->shouldAutoScroll());
}

TEST_F(LyricsViewTest, AContainerChoosesItsAlignerAndListsItsLines) {
    auto listener = std::make_shared<TypeListener>();
    view->setDelegate(listener);
    // Full lyrics of an empty text: one empty static row, and still no lyrics to speak of.
    auto plain = testsupport::makeTrack("7");
    plain->setLyricsFull(std::string());
    auto container = VQDMediaContainer::initWithItem(plain);
    view->setContainer(container);
    EXPECT_FALSE(view->lyricsAligner());
    EXPECT_EQ(view->lines(), std::vector<std::string>{""});
    EXPECT_EQ(view->tableView()->numberOfSections(), 1);
    EXPECT_EQ(view->lyricsType(), VQULyricsView::LyricsTypeNone);
    // The delegate is told of the first container even though the type is none, which has the
    // value 0.
    EXPECT_EQ(listener->types, std::vector<long>{0});
    view->setContainer(container); // the same: nothing
    EXPECT_EQ(listener->types.size(), 1u);
    // The same container again once its track has got its lyrics (a page's lyrics card copies
    // them in later): its lines are read again.
    plain->updateFullLyrics(std::string("x\ny"));
    view->setContainer(container);
    EXPECT_EQ(view->lines(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(view->tableView()->numberOfSections(), 2);
    EXPECT_EQ(view->lyricsType(), VQULyricsView::LyricsTypeStatic);
    EXPECT_EQ(listener->types, (std::vector<long>{0, 1}));
    view->setContainer(container);
    EXPECT_EQ(listener->types.size(), 2u) << "unchanged: nothing";

    // The track now playing in the active player: its service's aligner, aligned at once.
    auto track = testsupport::trackWithAlignedLyrics("1", {{"a", 1}, {"b", 2}});
    load({VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, std::shared_ptr<PeravoItem>(track))});
    play(0);
    view->setContainer(VQDMediaContainer::initWithItem(track));
    ASSERT_TRUE(view->lyricsAligner());
    EXPECT_FALSE(view->isShowingOMRVersefall());
    EXPECT_TRUE(view->lyricsAligner()->isRunning());
    EXPECT_EQ(view->lines(), (std::vector<std::string>{"a", "b"}));
    // Another object of the same track is not the one playing.
    view->setContainer(VQDMediaContainer::initWithItem(testsupport::trackWithAlignedLyrics("1", {{"a", 1}})));
    EXPECT_FALSE(view->lyricsAligner());

    // Null empties the list altogether, unlike the empty lyrics above, which keep one section with
    // one row.
    view->setContainer(nullptr);
    EXPECT_FALSE(view->lyricsAligner());
    EXPECT_EQ(view->tableView()->numberOfSections(), 0);
}

TEST_F(LyricsViewTest, PlaybackStartingOrStoppingDropsTheRecognitionTiming) {
    auto track = testsupport::trackWithAlignedLyrics("1", {{"a", 1}});
    load({VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, std::shared_ptr<PeravoItem>(track))});
    // The same track is loaded in the player but does not play yet, so the recognition data of the
    // container decides the aligner.
    auto container = VQDMediaContainer::initWithTrack(track, 3.0, std::string("search"));
    view->setContainer(container);
    // Held here so that the old aligner can still be examined after the view has let it go.
    auto recognition = view->lyricsAligner();
    ASSERT_TRUE(recognition && recognition->isTypeOMR());
    play(0);
    // The fake player announces its state and the drain lets the news arrive. The view then clears
    // the container's recognition data, stops the old aligner and chooses again, which now leads
    // to the player.
    fakes.player(VQDPlayerServiceTypePreview)->reportState(); // the state change resets the view
    env.drain();
    EXPECT_FALSE(container->hasOMRInfo());
    EXPECT_EQ(container->omrStartTime(), 0);
    EXPECT_FALSE(recognition->isRunning());
    ASSERT_TRUE(view->lyricsAligner());
    EXPECT_FALSE(view->lyricsAligner()->isTypeOMR());
    // The aligner stopping on its own resets too: the container keeps no recognition data.
    auto fromPlayer = view->lyricsAligner();
    // fromPlayer keeps the stopped aligner alive, so a new one cannot take its address and the
    // comparison below really tells two objects apart.
    fromPlayer->stop();
    EXPECT_NE(view->lyricsAligner(), fromPlayer);
    EXPECT_TRUE(view->lyricsAligner() && view->lyricsAligner()->isRunning()); // chosen again from the player
}

TEST_F(LyricsViewTest, ADoubleTapPlaysFromTheLineWhilePlayingAndLogsIt) {
    testsupport::LoggedEvents logged;
    auto track = testsupport::trackWithAlignedLyrics("1", numbered(5));
    load({VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, std::shared_ptr<PeravoItem>(track))});
    play(0);
    view->setContainer(VQDMediaContainer::initWithItem(track));
    view->layoutIfNeeded();
    const auto& table = view->tableView();
    // Row 2 starts at 10 * (2 + 1) = 30 seconds, which is the time the player must have after the
    // double tap. The half second of the line lookup is not taken off.
    const auto rect = table->rectForRowAtIndexPath({2, 0});
    auto player = fakes.player(VQDPlayerServiceTypePreview);

    EXPECT_FALSE(
        view->singleTapGesture()->recognizeTaps(platform::Point{rect.midX(), rect.midY()}, 2)); // waits for the double tap
    EXPECT_TRUE(view->doubleTapGesture()->recognizeTaps(platform::Point{rect.midX(), rect.midY()}, 2));
    EXPECT_EQ(player->time, 30);
    const auto events = logged.named("uiEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["uiElement"], "playerDoubleTap");
    EXPECT_EQ(events[0]["impression"], "tap");
    EXPECT_EQ(events[0]["itemIDType"], "track");
    EXPECT_EQ(events[0]["itemID"], "1");

    // The time is put back to 0 so that a new seek would show. With the player stopped, the same
    // double tap must neither seek nor log a second event.
    player->time = 0;
    player->setState(VQDAudioPlayerStateStopped);
    view->doubleTapGesture()->recognizeTaps(platform::Point{rect.midX(), rect.midY()}, 2);
    EXPECT_EQ(player->time, 0);
    EXPECT_EQ(logged.named("uiEvent").size(), 1u);
}

TEST_F(LyricsViewTest, TheArtworkRowNeedsAnAddressAndTheSetting) {
    auto track = testsupport::trackWithAlignedLyrics("1", {{"a", 1}}, "album_primary_image='http://127.0.0.1:1/a.jpg'");
    ASSERT_TRUE(track->artworkImageURL());
    view->setContainer(VQDMediaContainer::initWithItem(track));
    // One section is for the line and the other for the artwork, which also brings the bottom
    // inset of 20. Changing the setting removes both at once, without setting the container again.
    EXPECT_EQ(view->tableView()->numberOfSections(), 2);
    EXPECT_EQ(view->tableView()->contentInset().bottom, 20);
    view->setShowArtworkAtBottom(false);
    EXPECT_EQ(view->tableView()->numberOfSections(), 1);
    EXPECT_EQ(view->tableView()->contentInset().bottom, 0);
    // A line's row: the text's height within the padded width plus the padding, to the half point.
    const auto height = view->heightForRowAtIndexPath(*view->tableView(), {0, 0});
    ASSERT_TRUE(height);
    // A height on a half point becomes whole when doubled, as 20.5 * 2 = 41, so the remainder by 1
    // is 0.
    EXPECT_EQ(std::fmod(*height * 2, 1.0), 0.0);
    EXPECT_GT(*height, 8);
}

} // namespace
