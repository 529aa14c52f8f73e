/*
 * Sends spoken commands, menu choices and button taps to the full-screen player and checks what
 * comes out on the far side. What the screen asks of the rest of the application goes through a
 * set of hooks, which the fixture replaces with recorders for speech, written answers, links,
 * voice searches and commands passed on. Playback and bookmarks are not replaced by hooks, so
 * their effects are read from the coordinator and the bookmark store. Much of the work is queued,
 * and results count only after the environment has been drained.
 */
#include "Classes/history/HistorySeed.h"

#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/app/VQDExternalLinkRequest.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/playerscreens/controls/VQUPopupMenu.h"
#include "Classes/playerscreens/fullscreen/FullScreenPlayerFixture.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenHooks.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenLayout.h"
#include "Classes/ui/VQULocalizedString.h"

#include <set>

namespace {

using testsupport::elements;
using testsupport::extras;

// The assistant's voice, overlay and common handling and the links, as the screen reaches them;
// the favourites are the bookmark store's.
class FullScreenCommandsTest : public FullScreenPlayerTest {
protected:
    void SetUp() override {
        FullScreenPlayerTest::SetUp();
        VQUPlayerFullScreenHooks hooks;
        // An absent text is recorded as "-", which keeps it apart from an empty one. The callback
        // runs at once, because a command that waits for the end of its answer would otherwise
        // never complete.
        hooks.speak = [this](const std::optional<std::string>& text, std::function<void()> done) {
            spoken.push_back(text.value_or("-"));
            if (done) done();
        };
        hooks.updateWrittenResponse = [this](const std::optional<std::string>& text) { shown.push_back(text.value_or("-")); };
        // Counts what the screen hands on to the common handling and completes it, so run can
        // report success for such commands too.
        hooks.baseQuilloCommand = [this](const VQFQuilloCommand&, std::function<void()> done) {
            ++passedOn;
            done();
        };
        hooks.openLink = [this](const std::string& link) { links.push_back(link); };
        hooks.startVoiceSearch = [this] { ++voiceSearches; };
        VQUPlayerFullScreenHooks::install(std::move(hooks));
    }
    void TearDown() override {
        // The installed hooks are shared and capture this fixture, so they have to go before it is
        // destroyed.
        VQUPlayerFullScreenHooks::resetForTesting();
        FullScreenPlayerTest::TearDown();
    }
    // Runs a command on the screen; true when the screen took it and it completed.
    bool run(VQUPlayerFullScreenViewController& screen, std::vector<std::pair<std::string, std::string>> query) {
        query.emplace_back("say_upon_success", "ok");
        query.emplace_back("say_upon_failure", "no");
        auto command = VQFQuilloCommand::initWithQueryParameters(query);
        bool completed = false;
        const bool taken = screen.executeQuilloCommand(*command, [&completed] { completed = true; });
        env.drain();
        return taken && completed;
    }

    std::vector<std::string> spoken, shown, links;
    // The tracks among the stored bookmarks, of the first three.
    std::set<std::string> favourites() {
        std::set<std::string> out;
        VQDBookSyncRepresentative bookmarks;
        for (const char* id : {"1", "2", "3"})
            if (bookmarks.bookmarkExistsForItemWithItemID(id)) out.insert(id);
        return out;
    }
    void addFavourite(const std::string& id) {
        ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(testsupport::makeTrack(id)));
        // Without this the bookmark might still be on its way when the test sends its first
        // command.
        env.drain();
    }
    HistoryStoresForTest stores;
    int passedOn = 0;
    int voiceSearches = 0;
};

} // namespace

TEST_F(FullScreenCommandsTest, ANumberedTrackPlaysItsPlaceFromEitherEndAndAnswersFailureOutsideTheQueue) {
    loadTracks(3);
    auto screen = showScreen();
    // Places are counted from 1, so track 2 is index 1. Counted from the tail, -1 is the last of
    // three, index 2.
    EXPECT_TRUE(run(*screen, {{"name", "PlayNumberedTrack"}, {"track_number", "2"}}));
    EXPECT_EQ(coordinator->nowPlayingIndex(), 1);
    EXPECT_TRUE(run(*screen, {{"name", "PlayNumberedTrack"}, {"track_number", "-1"}, {"relative_to", "tail"}}));
    EXPECT_EQ(coordinator->nowPlayingIndex(), 2);
    // There is no place 0: the command still completes, but with the failure answer, and the
    // playing index stays at 2.
    EXPECT_TRUE(run(*screen, {{"name", "PlayNumberedTrack"}, {"track_number", "0"}}));
    EXPECT_EQ(coordinator->nowPlayingIndex(), 2);
    EXPECT_EQ(spoken, (std::vector<std::string>{"ok", "ok", "no"}));
    // Only the failure is also written on screen; success is just spoken.
    EXPECT_EQ(shown, (std::vector<std::string>{"no"}));
    // Without a number the common handling answers.
    EXPECT_TRUE(run(*screen, {{"name", "PlayNumberedTrack"}}));
    EXPECT_EQ(passedOn, 1);
    // Other commands are left to it too.
    auto other = VQFQuilloCommand::initWithQueryParameters({{"name", "MusicSearch"}});
    // Being refused is different from being passed on: the screen returns false, and the caller
    // has to find another handler.
    EXPECT_FALSE(screen->executeQuilloCommand(*other, [] {}));
}

TEST_F(FullScreenCommandsTest, FavouritesCommandsChangeOnlyWhatDoesNotHoldYet) {
    loadTracks(2);
    auto screen = showScreen();
    // Track 1 is the playing one, so the add command finds its goal already met and answers "no",
    // while the removal that follows has something to do.
    addFavourite("1");
    EXPECT_TRUE(run(*screen, {{"name", "AddToFavorites"}}));
    EXPECT_EQ(favourites(), (std::set<std::string>{"1"}));
    EXPECT_TRUE(run(*screen, {{"name", "RemoveFromFavorites"}}));
    EXPECT_TRUE(favourites().empty());
    EXPECT_EQ(spoken, (std::vector<std::string>{"no", "ok"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"no"}));
    // Nothing playing: done at once, nothing said.
    coordinator->setQueue(std::nullopt);
    ASSERT_FALSE(coordinator->nowPlayingItem());
    spoken.clear();
    // run still returns true, so the callback was called even though there was no track to work
    // on.
    EXPECT_TRUE(run(*screen, {{"name", "AddToFavorites"}}));
    EXPECT_TRUE(spoken.empty());
    EXPECT_TRUE(favourites().empty());
}

TEST_F(FullScreenCommandsTest, AddToPlaylistAnswersByTheButtonsStateAndAddsEitherWay) {
    loadTracks(1);
    auto screen = showScreen();
    std::vector<std::string> added;
    // Captured by reference, so the test can change the hook's answer between two commands without
    // installing it again.
    long state = 2;
    // Starts from a copy of the hooks in force; a fresh set would lose the recorders for speech
    // and written answers.
    auto hooks = VQUPlayerFullScreenHooks::current();
    hooks.addToPlaylist = [&](const std::shared_ptr<PeravoTrack>& track) {
        added.push_back(track ? *track->trackId() : "-");
        return state;
    };
    VQUPlayerFullScreenHooks::install(hooks);
    EXPECT_TRUE(run(*screen, {{"name", "AddToPlaylist"}}));
    state = 1;
    EXPECT_TRUE(run(*screen, {{"name", "AddToPlaylist"}}));
    EXPECT_EQ(added, (std::vector<std::string>{"1", "1"}));
    // A state of 2 is answered with "ok" and a state of 1 with "no", yet the hook was called for
    // both commands.
    EXPECT_EQ(spoken, (std::vector<std::string>{"ok", "no"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"no"}));
}

TEST_F(FullScreenCommandsTest, TheMoreMenuOffersFavouriteAndShareForATrackOnly) {
    loadTracks(2);
    auto screen = presentScreen();
    // Drops whatever opening the screen has logged, so the list compared below holds only the
    // menu's own events.
    events.uiEvents.clear();
    screen->btnMore()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    env.drain();
    auto menu = screen->overflowPopupMenu();
    ASSERT_TRUE(menu);
    // A popup over the screen, growing out of the more button's corner.
    EXPECT_EQ(menu->parentViewController(), screen);
    EXPECT_EQ(menu->coverButton()->superview(), screen->view());
    EXPECT_EQ(menu->view()->superview(), screen->view());
    EXPECT_EQ(menu->fromView(), screen->btnMore());
    ASSERT_TRUE(menu->menuItemConfigs());
    const auto& entries = *menu->menuItemConfigs();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0]->enabled());
    EXPECT_TRUE(entries[1]->enabled());
    // The favourite entry adds, and the next menu offers to take it away again.
    screen->menuItemSelectedWithIndex(0, entries[0]);
    env.drain();
    EXPECT_EQ(favourites(), (std::set<std::string>{"1"}));
    EXPECT_FALSE(screen->overflowPopupMenu());
    screen->btnMoreTapped(*screen->btnMore());
    // Copied, because the menu that owns the list goes away once an entry is chosen.
    const auto again = *screen->overflowPopupMenu()->menuItemConfigs();
    EXPECT_EQ(again[0]->menuItemString(), VQULocalizedString::fullPlayerOverflowMenuUnfavorite());
    screen->menuItemSelectedWithIndex(0, again[0]);
    env.drain();
    EXPECT_TRUE(favourites().empty());
    // Each opening and each choice logs one event, and the name of the choice follows what the
    // entry did, not its position.
    EXPECT_EQ(elements(events.uiEvents),
              (std::vector<std::string>{"overflowButton", "favorite", "overflowButton", "unfavorite"}));
    EXPECT_EQ(events.uiEvents.front().vqTrackId, "1");

    // Without a track both entries are off and events carry no track.
    coordinator->setQueue(std::nullopt);
    ASSERT_FALSE(coordinator->nowPlayingItem());
    events.uiEvents.clear();
    screen->btnMoreTapped(*screen->btnMore());
    const auto none = *screen->overflowPopupMenu()->menuItemConfigs();
    EXPECT_FALSE(none[0]->enabled());
    EXPECT_FALSE(none[1]->enabled());
    EXPECT_EQ(events.uiEvents.back().vqTrackId, "");
}

TEST_F(FullScreenCommandsTest, ShareClosesTheScreenThenOpensALinkThatKeepsEveryValueIntact) {
    // The title contains the characters that separate link parameters. Joined in unescaped, it
    // would break into track_name "Rock" and a second page parameter "x", which would clash with
    // the real page value.
    std::vector<std::shared_ptr<VQDPlaylistItem>> queue{
        VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, testsupport::makeTrack("7", "Rock&page=x"))};
    load(queue);
    play(0);
    auto screen = presentScreen();
    screen->btnMoreTapped(*screen->btnMore());
    const auto entries = *screen->overflowPopupMenu()->menuItemConfigs();
    screen->menuItemSelectedWithIndex(1, entries[1]);
    env.drain();
    EXPECT_FALSE(presenter->presentedViewController());
    // The share entry yields one link, and the screen that offered it is no longer presented.
    ASSERT_EQ(links.size(), 1u);
    // Read back as the application reads its links.
    auto request = VQDExternalLinkRequestManager::requestForURLStr(links[0]);
    ASSERT_TRUE(request && request->url());
    EXPECT_EQ(request->url()->parameter("track_name"), "Rock&page=x");
    EXPECT_EQ(request->url()->parameter("page"), "share_page");
}

TEST_F(FullScreenCommandsTest, TheVoiceButtonStartsAQueryAndLogsTheSilenceSettings) {
    loadTracks(1);
    auto screen = showScreen();
    // One setting is text that reads as a number, the second is text that does not, and the third
    // is left unset by this test. The log shows 2.5 for the first and -1 for both others.
    defaults().setObject(platform::Value(std::string("2.5")), "Max Silence Seconds");
    defaults().setObject(platform::Value(std::string("soon")), "Max Silence After Full Query Seconds");
    events.uiEvents.clear();
    // Called directly on the screen; it has to start exactly one voice search and log exactly one
    // event.
    screen->btnQuilloTapped();
    EXPECT_EQ(voiceSearches, 1);
    ASSERT_EQ(events.uiEvents.size(), 1u);
    EXPECT_EQ(events.uiEvents[0].playerUIElement, "quillonetStart");
    EXPECT_EQ(events.uiEvents[0].extraParams, "maxSilenceAfterFullQuerySeconds:-1,maxSilenceAfterPartialQuerySeconds:-1,"
                                              "maxSilenceSeconds:2.5,quillonetTrigger:quillonetButton");
}
