/*
 * Runs assistant commands against a screen, with speech and the written overlay replaced by
 * recorders and playback by a fake player. A command is offered to the screen's own handling first
 * and otherwise gets the base response, which may speak, update the overlay or act on the player
 * coordinator. Completions are counted throughout, since a command or list must report its end
 * exactly once. Work is queued on the environment, so results are read after draining it, and a
 * skip also needs time to pass.
 */
#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/assistant/UIViewController+Varnello1.h"
#include "Classes/assistant/VQUQuilloResponseHooks.h"
#include "Classes/assistant/VQUTextToSpeech.h"
#include "Classes/cards/VQUQuilloCommandHandling.h"
#include "PlayerSDK/VQDGenericPlaylist.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ViewController.h"
#include "tests/support/LoggedEvents.h"
#include "tests/support/PlayerFakes.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

using Query = std::vector<std::pair<std::string, std::string>>;

// The query pairs stand in for a parsed command; the name pair selects the type, and the other
// pairs are its arguments.
std::shared_ptr<VQFQuilloCommand> command(Query query) { return VQFQuilloCommand::initWithQueryParameters(query); }

// A screen with its own handling of one command type.
class HandlingScreen : public ViewController, public VQUQuilloCommandHandling {
public:
    // Returning false leaves the completion uncalled, because the base response then takes over
    // and calls it; calling it here as well would count the command twice.
    bool executeQuilloCommand(const VQFQuilloCommand& command, std::function<void()> completion) override {
        if (command.type() != VQFQuilloCommandType::AddToFavorites) return false;
        ++handled;
        completion();
        return true;
    }
    int handled = 0;
};

// Speech and the overlay recorded; speech ends at once unless held.
class CommandExecutorTest : public ::testing::Test {
protected:
    CommandExecutorTest() {
        // Members are initialised before the constructor body runs, so env_ and services_ are
        // already usable here.
        testsupport::setNetworkReachable(env_, true);
        VQUQuilloResponseHooks::install({
            .speak =
                [this](const std::optional<std::string>& text, std::function<void()> done) {
                    // A missing text is recorded as a dash, which keeps it apart from an empty
                    // string and still shows that the hook was called.
                    spoken_.push_back(text.value_or("-"));
                    if (holdSpeech_)
                        held_.push_back(std::move(done));
                    else if (done)
                        done();
                },
            .updateWrittenResponse = [this](const std::optional<std::string>& text) { written_.push_back(text.value_or("-")); },
            .showWrittenResponse =
                [this](const std::optional<std::string>& t, const std::optional<std::string>& w,
                       const std::shared_ptr<ViewController>&) { shown_.push_back(t.value_or("-") + "|" + w.value_or("-")); },
            .suggestedContentSheet = {},
        });
    }
    // Runs one command on the screen and answers how often it completed.
    int run(const std::shared_ptr<VQFQuilloCommand>& c) {
        // The callback holds a reference to this local, so run() suits only commands that finish
        // within the drain; a later completion would write to a dead variable.
        int done = 0;
        executeQuilloCommand(screen_, c, [&done] { ++done; });
        env_.drain();
        return done;
    }
    // Loads a playlist of the given length, stands on its first item and makes a fake player
    // active in the given state. The calls are cleared last, so a test counts only what its own
    // command caused and not the setup.
    std::shared_ptr<testsupport::FakePlayer> queue(std::int64_t state, int items = 3) {
        auto coordinator = VQDPlayerCoordinator::sharedInstance();
        std::vector<std::shared_ptr<PeravoItem>> tracks;
        for (int i = 0; i < items; ++i) tracks.push_back(testsupport::makeTrack("T" + std::to_string(i)));
        coordinator->loadPlaylist(VQDGenericPlaylist::initWithItems(tracks, std::nullopt), false, false, nullptr);
        env_.drain();
        coordinator->setNowPlayingIndex(0);
        auto player = services_.player(1);
        coordinator->setActivePlayer(player);
        player->setState(state);
        player->calls.clear();
        return player;
    }

    // Declared first, so the environment exists before services_ is installed and is destroyed
    // after the other members.
    TestEnvironment env_;
    testsupport::FakeServices services_ = testsupport::FakeServices::install();
    std::shared_ptr<HandlingScreen> screen_ = std::make_shared<HandlingScreen>();
    std::vector<std::string> spoken_, written_, shown_;
    bool holdSpeech_ = false;
    // Completions kept back while holdSpeech_ is set; a test must call them itself, or the command
    // stays unfinished.
    std::vector<std::function<void()>> held_;
};

TEST_F(CommandExecutorTest, AListCompletesOnceAfterAllItsCommands) {
    testsupport::LoggedEvents events;
    int done = 0;
    executeQuilloCommands(screen_, std::nullopt, [&done] { ++done; });
    EXPECT_EQ(done, 1); // no list: at once
    executeQuilloCommands(screen_, VQFQuilloCommandList{}, [&done] { ++done; });
    EXPECT_EQ(done, 1); // an empty list: on a later turn
    env_.drain();
    EXPECT_EQ(done, 2);
    // Neither the missing nor the empty list logs anything, so the 500 events counted below come
    // from the commands alone.
    EXPECT_TRUE(events.all().empty());

    VQFQuilloCommandList many;
    // The screen does not handle this type, so each command falls to the base response and speaks
    // its failure text: 500 texts and 500 events, yet done rises only from 2 to 3.
    for (int i = 0; i < 500; ++i) many.push_back(command({{"name", "AddToPlaylist"}, {"say_upon_failure", "no"}}));
    executeQuilloCommands(screen_, many, [&done] { ++done; });
    env_.drain();
    EXPECT_EQ(done, 3);
    EXPECT_EQ(spoken_.size(), 500u);
    EXPECT_EQ(events.all().size(), 500u);

    // Speech and another command overlap; the list waits for both.
    holdSpeech_ = true;
    executeQuilloCommands(
        screen_,
        VQFQuilloCommandList{command({{"name", "ShowQuilloResult"}, {"say_now", "hi"}}), command({{"name", "AddToFavorites"}})},
        [&done] { ++done; });
    env_.drain();
    // The favourites command has already run while the first command's speech is still held, so a
    // command does not wait for the one before it. The list does wait, which is why done is still
    // 3.
    EXPECT_EQ(screen_->handled, 1);
    EXPECT_EQ(done, 3);
    // Ends the held speech, the last open part of the list, and lets done reach 4.
    held_.front()();
    env_.drain();
    EXPECT_EQ(done, 4);
}

TEST_F(CommandExecutorTest, BaseResponsesByCommand) {
    struct Case {
        Query query;
        std::vector<std::string> spoken, written, shown;
    };
    // Failure text normally goes to both speech and overlay, but the PlaySongs row is spoken only.
    // A text_now without say_now is not read aloud: speak is still called, with no text, and its
    // callback completes the command, hence the dash. With both given, only say_now is heard.
    const std::vector<Case> cases = {
        {{{"name", "AddToPlaylist"}, {"say_upon_failure", "Cannot"}}, {"Cannot"}, {"Cannot"}, {}},
        {{{"name", "Buy"}}, {}, {}, {}}, // no failure text: completes, overlay untouched
        // Without a central navigation there is no visible screen for the overlay to cover.
        {{{"name", "ShowQuilloResult"}, {"text_now", "Rain"}}, {"-"}, {}, {}},
        {{{"name", "ShowQuilloResult"}, {"say_now", "It rains"}}, {"It rains"}, {}, {}},
        {{{"name", "ShowQuilloResult"}, {"transcription", "weather"}, {"text_now", "Rain"}, {"say_now", "It rains"}},
         {"It rains"},
         {},
         {}},
        {{{"name", "RunExternalLink"}, {"external_link", "not an item"}, {"say_upon_failure", "No link"}},
         {"No link"},
         {"No link"},
         {}},
        {{{"name", "PlayLastTrackPlayed"}, {"say_upon_failure", "Nothing yet"}}, {"Nothing yet"}, {"Nothing yet"}, {}},
        {{{"name", "PlaySongs"}, {"track_list_object_name", "@tracks"}, {"say_upon_failure", "No songs"}}, {"No songs"}, {}, {}},
    };
    for (const auto& c : cases) {
        // All rows share one fixture, so the records must be emptied or a row would see the texts
        // of the rows before it.
        spoken_.clear(), written_.clear(), shown_.clear();
        EXPECT_EQ(run(command(c.query)), 1) << c.query[0].second;
        EXPECT_EQ(spoken_, c.spoken) << c.query[0].second;
        EXPECT_EQ(written_, c.written) << c.query[0].second;
        EXPECT_EQ(shown_, c.shown) << c.query[0].second;
    }
}

TEST_F(CommandExecutorTest, PlayerCommandsActAfterTheirSpeechOrFail) {
    auto player = queue(VQDAudioPlayerStatePaused);
    // Pausing a player that is already paused counts as a failure: the failure text is written and
    // the player receives no call.
    EXPECT_EQ(run(command({{"name", "DoPlayerCommand"}, {"subcommand", "pause"}, {"say_upon_failure", "Not playing"}})), 1);
    EXPECT_EQ(written_, std::vector<std::string>{"Not playing"});
    EXPECT_TRUE(player->calls.empty());

    player->setState(VQDAudioPlayerStatePlaying);
    // Set beforehand so that the check below proves the pause command clears it, and does not
    // merely find it unset.
    VQUTextToSpeech::sharedInstance()->setShouldPlayPlayerAfterCompletion(true);
    EXPECT_EQ(run(command({{"name", "DoPlayerCommand"}, {"subcommand", "pause"}, {"say_upon_success", "Paused"}})), 1);
    EXPECT_EQ(player->count("pause"), 1u);
    EXPECT_FALSE(VQUTextToSpeech::sharedInstance()->shouldPlayPlayerAfterCompletion());

    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    EXPECT_EQ(run(command({{"name", "DoPlayerCommand"}, {"subcommand", "repeat"}, {"mode", "single_song"}})), 1);
    EXPECT_EQ(coordinator->loopMode(), VQDPlayerCoordinator::LoopModeSingleSong);
    // Run after single_song on purpose: an unknown mode switches looping off and does not keep the
    // mode set before.
    EXPECT_EQ(run(command({{"name", "DoPlayerCommand"}, {"subcommand", "repeat"}, {"mode", "whatever"}})), 1);
    EXPECT_EQ(coordinator->loopMode(), VQDPlayerCoordinator::LoopModeOff);
}

TEST_F(CommandExecutorTest, SeekClampsToTheSong) {
    struct Case {
        Query args;
        double at, duration, expected;
    };
    // Worked through: 20 - 30 gives -10 and is raised to 0; 500 is cut to the duration of 200; 20
    // + 15 gives 35. With both arguments present the absolute one wins and the relative one is
    // ignored, so the result is 50, not 120 or 150.
    for (const Case& c :
         {Case{{{"relative", "-30"}}, 20, 200, 0}, Case{{{"absolute", "500"}}, 20, 200, 200},
          Case{{{"absolute", "50"}, {"relative", "100"}}, 20, 200, 50}, Case{{{"relative", "15"}}, 20, 200, 35}}) {
        auto player = queue(VQDAudioPlayerStatePaused);
        // Set after queue(), which prepares the player anew for each row; the relative rows count
        // from this position.
        player->time = c.at;
        player->duration = c.duration;
        Query query{{"name", "DoPlayerCommand"}, {"subcommand", "seek"}};
        query.insert(query.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(run(command(query)), 1);
        // Exact comparison is fine here, as these small whole numbers are represented exactly in a
        // double.
        EXPECT_EQ(player->time, c.expected) << c.args[0].first;
    }
}

TEST_F(CommandExecutorTest, SkipGoesFromItsReferenceOrDoesNothingWithoutOne) {
    struct Case {
        Query args;
        std::int64_t expectedIndex;
        std::vector<std::string> written;
    };
    // Each row starts at index 0 of three items, so an expected 0 means that nothing moved. From
    // the tail the offset is added to the last index: 2 - 1 gives 1, and 2 + 0 gives 2. The
    // reference is matched by case, so TAIL is unknown. A missing or unknown reference completes
    // silently, while an unreadable offset gives the failure text.
    const std::vector<Case> cases = {
        {{{"offset", "1"}}, 0, {}},                                       // no reference: nothing happens
        {{{"offset", "abc"}, {"relative_to", "current"}}, 0, {"Cannot"}}, // no whole number: a failure
        {{{"offset", "-1"}, {"relative_to", "tail"}}, 1, {}},             // the second-to-last of three
        {{{"offset", "0"}, {"relative_to", "tail"}}, 2, {}},              // the last
        {{{"offset", "1"}, {"relative_to", "TAIL"}}, 0, {}},              // an unknown reference: nothing
    };
    // Items play without the full-song chooser, their catalogue lookup answering at once.
    platform::UserDefaults::standardUserDefaults().registerDefaults(
        {{"song_playback_default_player", Value(1)}, {"listen_full_song_selection_shown_once", Value(true)}});
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    // A copy of the current hooks: only the lookup is replaced, the others are kept, and nothing
    // takes effect until setHooks hands the set back.
    auto hooks = coordinator->hooks();
    hooks.runTrackLookup = [](const std::shared_ptr<PeravoTrack>&, std::function<void()> done) { done(); };
    coordinator->setHooks(hooks);
    for (const auto& c : cases) {
        // Rebuilt for each row, because a successful skip leaves the index moved and the next row
        // expects to start from 0.
        queue(VQDAudioPlayerStatePlaying);
        written_.clear();
        Query query{{"name", "DoPlayerCommand"}, {"subcommand", "skip"}, {"say_upon_failure", "Cannot"}};
        query.insert(query.end(), c.args.begin(), c.args.end());
        // The counter is shared with the callback and not a captured local, so it stays valid
        // however late the completion comes. run() is not used here because it returns after
        // draining, before the clock is advanced.
        auto done = std::make_shared<int>(0);
        executeQuilloCommand(screen_, command(query), [done] { ++*done; });
        env_.drain();
        env_.advance(2); // a player change waits for the audio session
        EXPECT_EQ(*done, 1) << c.args[0].second;
        EXPECT_EQ(VQDPlayerCoordinator::sharedInstance()->nowPlayingIndex(), c.expectedIndex) << c.args[0].second;
        EXPECT_EQ(written_, c.written);
    }
}

} // namespace
