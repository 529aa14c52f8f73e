/*
 * Drives a queue row through its public calls and checks what reaches the coordinator, the fake
 * player, the event log and the row's accessory slot. The fixture replaces the play button maker,
 * the store button maker and the log sink with recording versions, then loads three tracks. Tests
 * start playback with play(), build cells with row(), change the fake player's state and post the
 * state notification where the row has to react. Playback requests need env.drain() before their
 * outcome can be read.
 */
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenQueueTableViewCell.h"

#include "Classes/Model/PeravoVideo.h"
#include "Classes/PlayerSDK/PlayerCoordinatorFixture.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "PlayerSDK/VQDBuyButtonViewProtocol.h"
#include "PlayerSDK/VQDPlayerEventLog.h"

namespace {

// A play/pause button of the player controls, reduced to what a row gives it.
class QueueRowFakePlayButton : public VQDPlayerPlayPauseButtonInterface {
public:
    explicit QueueRowFakePlayButton(long style) : style_(style) {}
    std::shared_ptr<platform::View> view() override { return view_; }
    long style() const override { return style_; }
    // Keeps the items handed over, so a test can tell a button that was given content from one
    // that was merely created.
    void setItem(const std::shared_ptr<PeravoItem>& item, const std::optional<Items>&,
                 const std::optional<std::string>&) override {
        items.push_back(item);
    }
    void setCardName(const std::optional<std::string>&) override {}
    std::int64_t state() const override { return 0; }
    std::shared_ptr<platform::View> playerSwitcherButton() override { return nullptr; }
    void setShowBackgroundWhilePlaying(bool show) override { background = show; }
    void setDelegate(std::weak_ptr<VQDPlayerPlayPauseButtonDelegate>) override {}

    std::vector<std::shared_ptr<PeravoItem>> items;
    bool background = false;

private:
    long style_;
    std::shared_ptr<platform::View> view_ = std::make_shared<platform::View>();
};

// Has to be a view as well as a store button, because the row puts it into the accessory slot and
// sizes it.
class QueueRowFakeStoreButton : public platform::View, public VQDBuyButtonViewProtocol {
public:
    bool available() const override { return sellable; }
    void setFullscreenPlayer(std::weak_ptr<platform::ViewController>) override {}
    // Backs available(). A test clears it after the row exists to play the part of an item with
    // nothing to sell.
    bool sellable = true;
};

class QueueRowTest : public PlayerCoordinatorTest {
protected:
    void SetUp() override {
        PlayerCoordinatorTest::SetUp();
        // The makers and the sink are static, so they go in before a row is built; one made
        // earlier would not get the fakes.
        VQDPlayerPlayPauseButtonInterface::installMaker(
            [](long style) { return std::make_shared<QueueRowFakePlayButton>(style); });
        // Buttons are kept in creation order, which lets a test reach a given row's button by
        // index.
        VQUPlayerFullScreenQueueTableViewCell::setStoreButtonMaker([this] {
            stores.push_back(std::make_shared<QueueRowFakeStoreButton>());
            return stores.back();
        });
        VQDPlayerEventLog::Sink sink;
        sink.playerUIEvent = [this](const VQDPlayerEventLog::PlayerUIEvent& event) { events.push_back(event); };
        VQDPlayerEventLog::setSink(sink);
        queue = {VQDPlaylistItem::initWithItemType(1, testsupport::makeTrack("1")),
                 VQDPlaylistItem::initWithItemType(1, testsupport::makeTrack("2")),
                 VQDPlaylistItem::initWithItemType(1, testsupport::makeTrack("3"))};
        load(queue);
    }
    // Undoes the static hooks before the base fixture goes down. Two of the lambdas capture this,
    // so left installed they would point at a destroyed fixture in the next test.
    void TearDown() override {
        VQDPlayerPlayPauseButtonInterface::resetForTesting();
        VQUPlayerFullScreenQueueTableViewCell::resetForTesting();
        VQDPlayerEventLog::resetForTesting();
        PlayerCoordinatorTest::TearDown();
    }
    // Builds a filled row for queue[index]. The frame comes first because the expected geometry is
    // derived from 375 by 70, and the item is set before configure(), which fills the row from it.
    // The item is read from this fixture's own vector, so a test may replace an entry there
    // without loading the coordinator again.
    std::shared_ptr<VQUPlayerFullScreenQueueTableViewCell> row(std::size_t index) {
        auto cell =
            VQUPlayerFullScreenQueueTableViewCell::initWithStyle(platform::TableViewCellStyle::Default, "tableViewCellID");
        cell->setFrame({0, 0, 375, 70});
        cell->setPlaylistItem(queue[index]);
        cell->configure();
        cell->layoutIfNeeded();
        return cell;
    }
    // The fake registered under number 1, the same number the tracks carry as their item type.
    std::shared_ptr<testsupport::FakePlayer> preview() { return fakes.player(1); }

    std::vector<std::shared_ptr<VQDPlaylistItem>> queue;
    std::vector<std::shared_ptr<QueueRowFakeStoreButton>> stores;
    std::vector<VQDPlayerEventLog::PlayerUIEvent> events;
};

} // namespace

TEST_F(QueueRowTest, TheArtworkPausesResumesOrRestartsThePlayingEntry) {
    play(0);
    auto cell = row(0);
    struct Step {
        std::int64_t state;
        const char* expected;
    };
    for (const auto& step : std::vector<Step>{
             {VQDAudioPlayerStatePlaying, "pause"}, {VQDAudioPlayerStatePaused, "play"}, {VQDAudioPlayerStateLoading, "load"}}) {
        preview()->setState(step.state);
        // Dropped so that the front of the list is the first call caused by this tap.
        preview()->calls.clear();
        cell->playButtonTappedWithButton();
        env.drain();
        ASSERT_FALSE(preview()->calls.empty()) << step.expected;
        // Loading again may be preceded by a "stop". That call is skipped, so the Loading step
        // compares "load" whether or not the player was stopped first.
        EXPECT_EQ(preview()->calls.front() == "stop" ? preview()->calls[1] : preview()->calls.front(), step.expected);
    }
    ASSERT_EQ(events.size(), 3u);
    // This event belongs to the first step, where the tap paused the player: the logged element is
    // "play" all the same, as it names the button and not the outcome.
    EXPECT_EQ(events[0], (VQDPlayerEventLog::PlayerUIEvent{"1", "", "", "queue", "play", "tap", "", ""}));
}

// Under a single-song loop, choosing a different entry has to lift the loop to All and move the
// playing index from 0 to 2.
TEST_F(QueueRowTest, AnotherRowUnderSingleSongLoopSwitchesToAllAndPlaysIt) {
    play(0);
    coordinator->setLoopMode(VQDPlayerCoordinator::LoopModeSingleSong);
    row(2)->togglePlayback();
    env.drain();
    EXPECT_EQ(coordinator->loopMode(), VQDPlayerCoordinator::LoopModeAll);
    EXPECT_EQ(coordinator->nowPlayingIndex(), 2);

    // An entry gone from the queue plays nothing.
    auto gone = row(1);
    // Track "9" is not among the loaded "1", "2" and "3", so the lookup finds no index and the
    // playing index stays at 2.
    gone->setPlaylistItem(VQDPlaylistItem::initWithItemType(1, testsupport::makeTrack("9")));
    gone->togglePlayback();
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 2);
}

TEST_F(QueueRowTest, AVideoShowsTheVideoButtonAndBothCoverTheArtwork) {
    auto video = PeravoVideo::initWithAttributes({{"url", platform::Value(std::string("v"))}}, nullptr);
    // Changes just the fixture's entry. The coordinator keeps its three tracks, which is enough
    // because this test looks at the cell and plays nothing.
    queue[1] = VQDPlaylistItem::initWithItemType(3, std::static_pointer_cast<PeravoItem>(video));
    for (std::size_t index : {std::size_t(0), std::size_t(1)}) {
        auto cell = row(index);
        const bool isVideo = index == 1;
        EXPECT_EQ(cell->playButton()->view()->isHidden(), isVideo) << index;
        EXPECT_EQ(cell->videoPlayButton()->view()->isHidden(), !isVideo) << index;
        EXPECT_EQ(cell->cardRow()->imageView()->bounds().size, (platform::Size{52, 52}));
        // Frame against bounds: equality means the button starts at the picture's origin and fills
        // its 52 by 52 area.
        EXPECT_EQ(cell->playButton()->view()->frame(), cell->cardRow()->imageView()->bounds());
        EXPECT_EQ(cell->videoPlayButton()->view()->frame(), cell->cardRow()->imageView()->bounds());
        auto videoButton = std::static_pointer_cast<QueueRowFakePlayButton>(cell->videoPlayButton());
        // The hidden video button of a track row is never given an item; a video row hands over
        // its item exactly once.
        EXPECT_EQ(videoButton->items.size(), isVideo ? 1u : 0u) << index;
    }
}

TEST_F(QueueRowTest, TheNowPlayingRowCarriesTheSwitcherAndTheOthersTheStoreButtonAfterAStateChange) {
    play(0);
    auto playing = row(0);
    auto other = row(1);
    EXPECT_EQ(playing->cardRow()->accessoryView(), playing->playerSwitcher());
    // Filling a row that is not playing leaves the slot empty. The store button arrives with the
    // first state notification, not from configure().
    EXPECT_EQ(other->cardRow()->accessoryView(), nullptr);
    platform::NotificationCenter::defaultCenter().post(kVQDPlayerStateChangedNotification);
    EXPECT_EQ(other->cardRow()->accessoryView(), other->buyButtonView());
    EXPECT_EQ(other->buyButtonView()->frame().size, (platform::Size{65, 34}));
    // Loading and paused count as now playing just as playing does, both for a row that already
    // exists and for one filled in that state.
    for (auto state : {VQDAudioPlayerStateLoading, VQDAudioPlayerStatePlaying, VQDAudioPlayerStatePaused}) {
        preview()->setState(state);
        platform::NotificationCenter::defaultCenter().post(kVQDPlayerStateChangedNotification);
        EXPECT_EQ(playing->cardRow()->accessoryView(), playing->playerSwitcher()) << state;
        auto filled = row(0);
        EXPECT_EQ(filled->cardRow()->accessoryView(), filled->playerSwitcher()) << state;
    }

    stores[1]->sellable = false; // the other row's
    // Once stopped, the former playing row gives up its switcher for its own store button, which
    // is still sellable, while the other row's slot empties.
    preview()->setState(VQDAudioPlayerStateStopped);
    platform::NotificationCenter::defaultCenter().post(kVQDPlayerStateChangedNotification);
    EXPECT_EQ(other->cardRow()->accessoryView(), nullptr);
    EXPECT_EQ(playing->cardRow()->accessoryView(), playing->buyButtonView());
}

TEST_F(QueueRowTest, TheSourceMenuLogsItsEntriesWithTheirService) {
    play(0);
    auto cell = row(0);
    // The argument is a service number: 3 is logged as youTube and 1 as preview. Showing an entry
    // logs "display", choosing it logs "tap".
    cell->playerMenuItemDisplayed(3);
    cell->playerMenuItemSelected(1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0],
              (VQDPlayerEventLog::PlayerUIEvent{"1", "", "", "queue", "sourceMenu", "display", "", "streamingService:youTube"}));
    EXPECT_EQ(events[1].impression, "tap");
    EXPECT_EQ(events[1].extraParams, "streamingService:preview");
}

TEST_F(QueueRowTest, TheSeparatorIsInsetAndHiddenOnTheLastRow) {
    auto cell = row(0);
    // Inset by 9 on both sides, 375 - 18 = 357, and one point high on the bottom edge, 70 - 1 =
    // 69.
    EXPECT_EQ(cell->separatorLayor()->frame(), platform::Rect(9, 69, 357, 1));
    cell->setShowSeparator(false);
    EXPECT_TRUE(cell->separatorLayor()->isHidden());
}
