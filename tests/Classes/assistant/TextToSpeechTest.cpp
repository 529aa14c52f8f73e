/*
 * Drives the shared speech object with made-up audio on a test clock and checks how it shares the
 * sound with a player. An accepted request pauses a playing player and reports itself active; when
 * the speech ends, its completion runs, the player resumes if this speech had paused it, and the
 * inactive state is reported. Tests advance the clock to move through an utterance and drain the
 * environment to let posted notifications arrive.
 */
#include "Classes/assistant/VQDQuilloManager.h"
#include "Classes/assistant/VQUTextToSpeech.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/SpeechSynthesizer.h"
#include "tests/support/PlayerFakes.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// One second of speech per character, so tests step through an utterance on the clock.
class TextToSpeechTest : public ::testing::Test {
protected:
    TextToSpeechTest() {
        // The sample rate goes back through the reference. At 100 samples a second and 100 samples
        // per character, "abc" becomes 300 samples, or three seconds.
        SpeechSynthesizer::setSynthesisForTesting([](const std::string& text, const std::string&, unsigned& rate) {
            rate = 100;
            return std::vector<std::int16_t>(text.size() * 100, 1);
        });
        // Both switches must be on, or textToSpeech refuses the request before it speaks.
        auto& defaults = UserDefaults::standardUserDefaults();
        defaults.setBool(true, VQDQuilloManager::kSpokenResponseEnabledKey);
        defaults.setBool(true, VQDQuilloManager::kEnabledByServerKey);
        testsupport::setNetworkReachable(env_, true);
    }
    // The player has to be both in the playing state and the coordinator's active player, since a
    // request looks there for something to pause.
    std::shared_ptr<testsupport::FakePlayer> playingPlayer() {
        auto player = services_.player(1);
        player->setState(VQDAudioPlayerStatePlaying);
        VQDPlayerCoordinator::sharedInstance()->setActivePlayer(player);
        return player;
    }

    // Members are built in this order and destroyed in reverse, so the environment and the fake
    // services are in place before the shared speech object is fetched.
    TestEnvironment env_;
    testsupport::FakeServices services_ = testsupport::FakeServices::install();
    testsupport::NotificationRecorder states_{{VQUTextToSpeech::kVQUTextToSpeechStateChangedNotification}};
    std::shared_ptr<VQUTextToSpeech> speech_ = VQUTextToSpeech::sharedInstance();
};

TEST_F(TextToSpeechTest, RefusedRequestsCompleteAtOnceAndTouchNothing) {
    auto player = playingPlayer();
    struct Case {
        std::optional<std::string> text;
        bool spoken, server;
    };
    // Each case breaks a single condition: no text, empty text, spoken answers off, server switch
    // off.
    for (const Case& c :
         {Case{std::nullopt, true, true}, Case{"", true, true}, Case{"hi", false, true}, Case{"hi", true, false}}) {
        UserDefaults::standardUserDefaults().setBool(c.spoken, VQDQuilloManager::kSpokenResponseEnabledKey);
        UserDefaults::standardUserDefaults().setBool(c.server, VQDQuilloManager::kEnabledByServerKey);
        int done = 0;
        speech_->textToSpeech(c.text, [&done] { ++done; });
        // Checked before the drain, which shows that the completion ran inside the call itself. A
        // caller must be ready for that.
        EXPECT_EQ(done, 1);
        env_.drain();
        EXPECT_FALSE(speech_->isSpeaking());
    }
    EXPECT_TRUE(player->calls.empty());
    EXPECT_TRUE(states_.entries.empty());
}

TEST_F(TextToSpeechTest, APlayingPlayerPausesForTheSpeechAndResumesAfterIt) {
    auto player = playingPlayer();
    int done = 0;
    speech_->textToSpeech("abc", [&done] { ++done; });
    // The pause also happens inside the call, before any speech is heard, and the speech object
    // remembers that it owes the player a resume.
    EXPECT_EQ(player->calls, std::vector<std::string>{"pause"});
    EXPECT_TRUE(speech_->shouldPlayPlayerAfterCompletion());
    env_.drain();
    ASSERT_EQ(states_.entries.size(), 1u);
    EXPECT_EQ(states_.entries[0].userInfo.at(VQUTextToSpeech::kActiveKey), Value(true));
    // Three characters last three seconds: after 2 the speech is still running, and after 4 it has
    // ended.
    env_.advance(2);
    EXPECT_EQ(done, 0);
    env_.advance(2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(player->count("play"), 1u); // resumed
    ASSERT_EQ(states_.entries.size(), 2u);
    EXPECT_EQ(states_.entries[1].userInfo.at(VQUTextToSpeech::kActiveKey), Value(false));
}

// The second request finds the player paused by the first: neither end resumes it.
TEST_F(TextToSpeechTest, ASecondRequestMidSpeechLeavesThePlayerPaused) {
    auto player = playingPlayer();
    std::vector<int> order;
    speech_->textToSpeech("ab", [&order] { order.push_back(1); });
    // One second into a two-second utterance, so the second request has to wait behind the first.
    // Both completions then run once, in the order of the requests.
    env_.advance(1);
    speech_->textToSpeech("cd", [&order] { order.push_back(2); });
    // The second request sets the resume note anew from the player's present state, which is
    // paused, and so wipes out the true left by the first.
    EXPECT_FALSE(speech_->shouldPlayPlayerAfterCompletion());
    env_.advance(10);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(player->count("play"), 0u);
}

TEST_F(TextToSpeechTest, StoppingRunsTheWholeFinishing) {
    auto player = playingPlayer();
    // Set to true beforehand so that the check for false further down proves that stopping clears
    // it.
    VQDQuilloManager::setShouldResumePrimaryAudioPlaybackAfterSpokenResponse(true);
    int done = 0;
    speech_->textToSpeech("abcdef", [&done] { ++done; });
    // Five of the six seconds are still to come, so the completion seen below can only be the
    // result of stopping.
    env_.advance(1);
    speech_->stopSpeakingAtBoundary();
    env_.drain();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(VQDQuilloManager::shouldResumePrimaryAudioPlaybackAfterSpokenResponse()); // the session handed back
    EXPECT_EQ(player->count("play"), 1u);
    EXPECT_FALSE(states_.entries.back().userInfo.at(VQUTextToSpeech::kActiveKey).boolValue());
}

// A rebuilt synthesizer must not strand what the old one still had to say.
TEST_F(TextToSpeechTest, ResettingTheSynthesizerEndsItsUtterancesWithTheirCompletions) {
    int done = 0;
    speech_->textToSpeech("abcdef", [&done] { ++done; });
    speech_->textToSpeech("ghijkl", [&done] { ++done; });
    auto before = speech_->speechSynthesizer();
    speech_->resetSpeechSynthesizer();
    EXPECT_NE(before, speech_->speechSynthesizer());
    env_.drain();
    EXPECT_EQ(done, 1); // the one speaking; the queued one was dropped with the old synthesizer
    // Speech must work again on the new synthesizer: one character takes a second, so the count
    // has gone from 1 to 2 by the time two have passed.
    speech_->textToSpeech("a", [&done] { ++done; });
    env_.advance(2);
    EXPECT_EQ(done, 2);
}

TEST_F(TextToSpeechTest, AnswersAreSpokenAtThePlatformRatePoint) {
    // An exact comparison is fine here, since both sides are the same float constant and nothing
    // is calculated.
    EXPECT_EQ(VQUTextToSpeech::kSpeechRateFraction, 0.55f);
    EXPECT_EQ(SpeechSynthesizer::wordsPerMinuteForRate(0.55f), 202);
}

} // namespace
