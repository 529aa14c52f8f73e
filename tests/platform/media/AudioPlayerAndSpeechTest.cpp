/*
 * Plays sounds and speaks text against a clock that the tests move by hand. The player hands its
 * samples to the sink at once, but its position, its loops and its end follow the clock. The
 * synthesizer does the same with queued utterances and tells its delegate as each one starts,
 * finishes or is cancelled. Some speech tests use the real espeak-ng voice, while others put in a
 * synthesis function of known length so that the times can be worked out.
 */
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/SpeechSynthesizer.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(AudioPlayer, LoadsFilesAndBytesAndRefusesOtherData) {
    TestEnvironment env;
    auto path = env.dataRoot() / "cue.wav";
    testsupport::writeToneWav(path, 880, 16000, 0.25);
    auto fromFile = AudioPlayer::withContentsOfFile(path);
    ASSERT_TRUE(fromFile);
    EXPECT_NEAR((*fromFile)->duration(), 0.25, 1e-9);
    // The bytes of the same file must give the same rate and length as loading it by path.
    auto fromData = AudioPlayer::withData(*FileManager::contentsOfFile(path));
    ASSERT_TRUE(fromData);
    EXPECT_EQ((*fromData)->sampleRate(), 16000u);
    EXPECT_NEAR((*fromData)->duration(), 0.25, 1e-9);

    EXPECT_FALSE(AudioPlayer::withContentsOfFile(env.dataRoot() / "missing.wav"));
    // Bytes that are no known sound format give a failed result, just as a missing file does.
    EXPECT_FALSE(AudioPlayer::withData(Data{'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'}));
}

TEST(AudioPlayer, PositionAndLoopsFollowTheClock) {
    TestEnvironment env;
    auto path = env.dataRoot() / "cue.wav";
    testsupport::writeToneWav(path, 880, 8000, 1.0);
    auto player = *AudioPlayer::withContentsOfFile(path);
    auto sink = AudioPlaybackSink::fileSink(env.dataRoot() / "out.wav");
    player->setOutputSink(sink);

    ASSERT_TRUE(player->play());
    // All 8000 frames of the one second are in the sink before the clock has moved, so the written
    // count says nothing about the position.
    EXPECT_EQ(sink->framesWritten(), 8000);
    env.clock().advance(0.4);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->currentTime(), 0.4, 1e-6);
    // 0.4 + 0.7 is 1.1 s, past the end of the 1 s sound. A sound that ends by itself goes back to
    // position 0, unlike one that is stopped.
    env.clock().advance(0.7);
    EXPECT_FALSE(player->isPlaying()); // played once
    EXPECT_EQ(player->currentTime(), 0);

    player->setNumberOfLoops(-1);
    player->play();
    // Five full passes and a quarter: the position is the time within the current pass, 5.25 - 5 =
    // 0.25.
    env.clock().advance(5.25);
    EXPECT_TRUE(player->isPlaying()); // loops until stopped
    EXPECT_NEAR(player->currentTime(), 0.25, 1e-6);
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(player->currentTime(), 0.25, 1e-6); // paused where it was
    player->setCurrentTime(0);
    EXPECT_EQ(player->currentTime(), 0);
    // Counts the calls to play, not the passes: the looping call went round five times and still
    // counts once.
    EXPECT_EQ(player->playCount(), 2);
}

namespace {

// Records the callbacks that carry the text, in the order they arrive.
struct SpeechEvents : SpeechSynthesizerDelegate {
    std::vector<std::string> events;
    void speechSynthesizerDidFinishSpeaking(SpeechSynthesizer&, const std::string& text) override {
        events.push_back("finish " + text);
    }
    void speechSynthesizerDidCancelSpeaking(SpeechSynthesizer&, const std::string& text) override {
        events.push_back("cancel " + text);
    }
};

} // namespace

TEST(SpeechSynthesizer, SpeaksWithEspeakIntoTheSinkAndFinishesOnTheClock) {
    TestEnvironment env;
    auto synthesizer = SpeechSynthesizer::create();
    auto events = std::make_shared<SpeechEvents>();
    auto sink = AudioPlaybackSink::fileSink(env.dataRoot() / "speech.wav");
    synthesizer->setDelegate(events);
    synthesizer->setOutputSink(sink);
    synthesizer->speak("hello");
    ASSERT_TRUE(synthesizer->isSpeaking());
    ASSERT_GT(sink->framesWritten(), 0); // espeak-ng produced speech
    // Runs the queued work without moving the clock. No finish may be told yet, since the end
    // depends on the length of the sound and not on the synthesis being done.
    env.drain();
    EXPECT_TRUE(events->events.empty());
    // Far longer than the word can take, because the exact length is up to espeak-ng.
    env.advance(30);
    EXPECT_FALSE(synthesizer->isSpeaking());
    EXPECT_EQ(events->events, std::vector<std::string>{"finish hello"});
}

TEST(SpeechSynthesizer, UtterancesQueueAndStopEndsAllAtOnce) {
    TestEnvironment env;
    // The function sets the rate through its reference argument, and the length follows from it:
    // "one" lasts 0.3 s, "three" 0.5 s and "fourth" 0.6 s.
    SpeechSynthesizer::setSynthesisForTesting([](const std::string& text, const std::string&, unsigned& rate) {
        rate = 1000;
        return std::vector<std::int16_t>(text.size() * 100, 1); // 0.1 s per character
    });
    auto synthesizer = SpeechSynthesizer::create();
    auto events = std::make_shared<SpeechEvents>();
    synthesizer->setDelegate(events);
    synthesizer->speak("one");
    synthesizer->speak("three");
    synthesizer->speak("fourth");
    env.advance(0.3);
    EXPECT_EQ(events->events, std::vector<std::string>{"finish one"});
    EXPECT_TRUE(synthesizer->isSpeaking());
    // This is 0.2 s into "three", which has 0.3 s left, so the stop falls in the middle of an
    // utterance.
    env.advance(0.2);
    synthesizer->stopSpeakingImmediately();
    EXPECT_FALSE(synthesizer->isSpeaking());
    env.advance(5);
    // Only the utterance being spoken is told as cancelled. "fourth" was still waiting and is
    // dropped without an event, and the 5 s show that it does not start later.
    EXPECT_EQ(events->events, (std::vector<std::string>{"finish one", "cancel three"}));
    synthesizer->stopSpeakingImmediately(); // nothing to stop: nothing reported
    env.drain();
    EXPECT_EQ(events->events.size(), 2u);
}

namespace {

// Records the callbacks that carry the utterance number, so that events can be matched with what
// speak returned.
struct StartAndEnd : SpeechSynthesizerDelegate {
    std::vector<std::string> events;
    void speechSynthesizerDidStartUtterance(SpeechSynthesizer&, std::uint64_t utterance, const std::string&) override {
        events.push_back("start " + std::to_string(utterance));
    }
    void speechSynthesizerDidFinishUtterance(SpeechSynthesizer&, std::uint64_t utterance, const std::string&) override {
        events.push_back("finish " + std::to_string(utterance));
    }
    void speechSynthesizerDidCancelUtterance(SpeechSynthesizer&, std::uint64_t utterance, const std::string&) override {
        events.push_back("cancel " + std::to_string(utterance));
    }
};

} // namespace

TEST(SpeechSynthesizer, EachUtteranceReportsItsStartBeforeItsEnd) {
    TestEnvironment env;
    SpeechSynthesizer::setSynthesisForTesting([](const std::string& text, const std::string&, unsigned& rate) {
        rate = 1000;
        return std::vector<std::int16_t>(text.size() * 100, 1);
    });
    auto synthesizer = SpeechSynthesizer::create();
    auto events = std::make_shared<StartAndEnd>();
    synthesizer->setDelegate(events);
    // speak returns the number that the delegate later gets for this utterance.
    const auto first = synthesizer->speak("ab");
    const auto second = synthesizer->speak("cd");
    // Each text lasts 0.2 s, so one second covers both. The second may start only after the first
    // has finished.
    env.advance(1);
    EXPECT_EQ(events->events, (std::vector<std::string>{"start " + std::to_string(first), "finish " + std::to_string(first),
                                                        "start " + std::to_string(second), "finish " + std::to_string(second)}));
}

// espeak-ng's word events mark where the stop falls: the current word is finished, the next
// never starts, and the queued utterances are dropped.
TEST(SpeechSynthesizer, StopAtBoundaryWaitsForTheNextWord) {
    TestEnvironment env;
    auto synthesizer = SpeechSynthesizer::create();
    auto events = std::make_shared<StartAndEnd>();
    synthesizer->setDelegate(events);
    const auto spoken = synthesizer->speak("one two three four five six seven eight nine ten");
    synthesizer->speak("queued");
    env.drain();
    // Moves a little way into the speech, so that the stop request comes while the first word is
    // still sounding.
    env.advance(0.05);
    synthesizer->stopSpeakingAtBoundary();
    env.drain();
    EXPECT_TRUE(synthesizer->isSpeaking()); // inside the first word
    // Long enough to reach the next word but not to speak all ten, so the end comes from the stop.
    env.advance(1.5);
    EXPECT_FALSE(synthesizer->isSpeaking());
    env.advance(30);
    // A stop at a word boundary is told as a cancel, not as a finish. The queued utterance has no
    // event at all, even after another 30 s.
    EXPECT_EQ(events->events, (std::vector<std::string>{"start " + std::to_string(spoken), "cancel " + std::to_string(spoken)}));

    // Without words left (the test synthesis has none) the stop comes at once.
    SpeechSynthesizer::setSynthesisForTesting([](const std::string&, const std::string&, unsigned& rate) {
        rate = 1000;
        // 5 s of sound at 1000 Hz. The clock is not moved after speak, so isSpeaking can be false
        // only because of the stop.
        return std::vector<std::int16_t>(5000, 1);
    });
    auto plain = SpeechSynthesizer::create();
    plain->speak("x");
    plain->stopSpeakingAtBoundary();
    EXPECT_FALSE(plain->isSpeaking());
}
