/*
 * Drives the voice search SDK through its process-wide singletons, with a sound file as microphone
 * and a fake synthesizer, and checks how it moves between ready, speaking, recording and
 * searching. MicrophoneRun starts listening when it is built and stops when it is destroyed, so a
 * test begins in the ready state. A test then provokes a failure, a search, a stop or a spoken
 * result, lets queued work run with runUntil and drain, and moves the clock with advance where a
 * time limit matters. Because the singletons outlive a test, a search that was started has to end
 * before the test returns.
 */
#include "QuilloSDK/Quillo.h"
#include "QuilloSDK/QuilloVoiceSearch.h"
#include "VQQuillo/VQAudioManager.h"
#include "VQQuillo/VQCoreVoiceSearchManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/AudioIOUnit.h"
#include "platform/media/AudioSession.h"
#include "platform/media/SpeechSynthesizer.h"
#include "support/LoopbackServer.h"

#include "platform/system/Locale.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using platform::TestEnvironment;

namespace {

// The SDK listening to the microphone, which is the speech sample; speech takes 0.1 s a letter.
struct MicrophoneRun {
    // Declared first, so it is built before the other members and destroyed after them; the
    // destructor still needs it to pump the queues.
    TestEnvironment env;
    std::atomic<int> listeningStarts{0};
    // Tests add their own tokens here, and the destructor removes them together with the one from
    // the constructor.
    std::vector<platform::ObserverToken> observers;
    std::vector<std::vector<std::string>> reports;
    std::mutex languagesMutex; // the synthesizer runs on the speech queue
    std::vector<std::string> languages;

    MicrophoneRun() {
        platform::AudioIOUnit::setHardwareInputFile(std::string(VARNELLO_SOURCE_DIR) + "/tests/fixtures/audio/speech.wav",
                                                    platform::AudioCaptureUnit::Pacing::RealTime);
        platform::SpeechSynthesizer::setSynthesisForTesting(
            [this](const std::string& text, const std::string& language, unsigned& sampleRate) {
                std::lock_guard lock(languagesMutex);
                languages.push_back(language);
                // At 1000 samples a second, 100 samples a character last 0.1 s. "Hi." has three
                // characters, so it takes 0.3 s.
                sampleRate = 1000;
                return std::vector<std::int16_t>(text.size() * 100, 1);
            });
        // Added before listening starts, so that a start caused by this constructor can be counted
        // too.
        observers.push_back(platform::NotificationCenter::defaultCenter().addObserver(
            VQAudioManagerDidStartNotification, nullptr, [this](const platform::Notification&) { ++listeningStarts; }));
        Quillo::setClientID("varnello-local");
        Quillo::setClientKey("bG9jYWwtdGVzdC1jbGllbnQta2V5LTIwMjY=");
        bool started = false;
        QuilloVoiceSearch::instance()->startListeningWithCompletionHandler([&](const std::optional<platform::Error>& error) {
            EXPECT_FALSE(error);
            started = true;
        });
        // The completion and the Ready state are both awaited, since neither is assumed to come
        // first. Waiting also keeps the local flag alive until the handler has written to it.
        // EXPECT is used because a fatal assertion can't return from a constructor.
        EXPECT_TRUE(env.runUntil([&] { return started && state() == QuilloVoiceSearchStateReady; }));
        env.drain();
    }
    // The order matters: stopping may still notify observers, so they are removed only after the
    // stop has completed and the queues are drained. Whatever an observer captures must therefore
    // be declared before the run.
    ~MicrophoneRun() {
        bool stopped = false;
        QuilloVoiceSearch::instance()->stopListeningWithCompletionHandler(
            [&](const std::optional<platform::Error>&) { stopped = true; });
        EXPECT_TRUE(env.runUntil([&] { return stopped; }));
        env.drain();
        for (auto& token : observers) platform::NotificationCenter::defaultCenter().removeObserver(token);
        platform::AudioIOUnit::resetForTesting();
    }
    static QuilloVoiceSearchState state() { return QuilloVoiceSearch::instance()->state(); }
    // Posts the notification directly, with the error as a dictionary of domain and code, so no
    // audio unit has to fail. The drain gives the handler its chance to act, which matters most
    // where a test expects no restart.
    void renderFailure(long code) {
        platform::NotificationCenter::defaultCenter().post(platform::Notification{
            VQAudioManagerRenderDidFailNotification,
            nullptr,
            {{VQNotificationObjectKey,
              platform::Value(platform::Dictionary{{"domain", platform::Value(platform::AudioIOUnit::kOSStatusErrorDomain)},
                                                   {"code", platform::Value(static_cast<long long>(code))}})}}});
        env.drain();
    }
    // Returns once speaking has begun, not when it is over. The length of the text decides how
    // long the state lasts.
    void speak(const std::string& text) {
        VQCoreVoiceSearchManager::instance()->speakCommandResult(
            platform::Value(platform::Dictionary{{"SpokenResponse", platform::Value(text)}}), nullptr);
        EXPECT_TRUE(env.runUntil([&] { return state() == QuilloVoiceSearchStateSpeaking; }));
    }
    // Partial transcriptions are skipped, so ended means a closing answer. Both references are
    // written later, so the caller's variables must live until the search has ended.
    void search(const std::string& url, std::optional<platform::Error>& error, bool& ended) {
        QuilloVoiceSearch::instance()->startSearchWithRequestInfo(
            std::nullopt, url,
            [&](const std::optional<platform::Error>& e, QuilloVoiceSearchResponseType type, const QuilloVoiceSearchResponse&,
                const std::optional<platform::Value>&, const std::optional<platform::Dictionary>&) {
                if (type == QuilloVoiceSearchResponseTypePartialTranscription) return;
                error = e;
                ended = true;
            });
    }
};

} // namespace

TEST(VoiceSearchEngine, ARenderFailureRestartsListeningAtMostOnceInFiveSecondsAndOnlyWhenReady) {
    MicrophoneRun run;
    // Counts are compared with this starting value, because the run's own start may already be
    // included.
    const int first = run.listeningStarts.load();
    run.renderFailure(VQCoreVoiceSearchManager::kRenderFailure);
    ASSERT_TRUE(run.env.runUntil([&] { return run.listeningStarts.load() == first + 1; }));
    run.env.drain();
    // One second after the first restart is still inside the five-second limit.
    run.env.advance(1);
    run.renderFailure(VQCoreVoiceSearchManager::kRenderFailure); // too soon
    run.renderFailure(-10863);                                   // another failure
    EXPECT_EQ(run.listeningStarts.load(), first + 1);
    // With the second before it, this makes 5.5 s since the first restart, just past the limit.
    run.env.advance(4.5);
    // Ready is awaited first, as a failure in another state would not lead to a restart.
    ASSERT_TRUE(run.env.runUntil([&] { return MicrophoneRun::state() == QuilloVoiceSearchStateReady; }));
    run.renderFailure(VQCoreVoiceSearchManager::kRenderFailure);
    ASSERT_TRUE(run.env.runUntil([&] { return run.listeningStarts.load() == first + 2; }));
    run.env.drain();

    // Not while speaking.
    run.env.advance(6);
    // The six seconds before this rule out the time limit, so speaking is what must hold the
    // restart back. The 26 characters last 2.6 s, and the clock is not advanced before the check.
    run.speak("Busy speaking for a while.");
    run.renderFailure(VQCoreVoiceSearchManager::kRenderFailure);
    EXPECT_EQ(run.listeningStarts.load(), first + 2);
}

TEST(VoiceSearchEngine, ASearchAskedForWhileSpeakingWaitsUpToTwoAndAHalfSecondsForReady) {
    for (const bool soon : {true, false}) {
        SCOPED_TRACE(soon ? "ready soon" : "ready too late");
        // Declared before the run, because the observer that counts here is removed only in the
        // run's destructor.
        int waits = 0;
        MicrophoneRun run;
        testsupport::LoopbackServer server;
        server.hold("/v1/audio"); // a search that starts stays recording
        run.observers.push_back(platform::NotificationCenter::defaultCenter().addObserver(
            VQCoreVoiceSearchManagerDidWaitNotification, nullptr, [&](const platform::Notification&) { ++waits; }));
        // The first text has 22 characters and lasts 2.2 s, inside the 2.5 s a search may wait.
        // The second has 41 and lasts 4.1 s, well beyond it.
        run.speak(soon ? "Two s of it, not more." : "Four seconds of a spoken answer, or more.");
        std::optional<platform::Error> error;
        bool ended = false;
        run.search(server.url("/v1/audio"), error, ended);
        run.env.drain();
        EXPECT_EQ(waits, 1);
        // 2.4 s lies between the end of the short speech at 2.2 s and the limit of 2.5 s. The
        // short case can now record, while the long one must still be waiting.
        run.env.advance(2.4);
        run.env.drain();
        if (soon) {
            EXPECT_TRUE(run.env.runUntil([&] { return MicrophoneRun::state() == QuilloVoiceSearchStateRecording; }));
            // The server holds its reply, so the search would not end by itself. Cancelling it
            // also lets the handler finish with the local variables.
            QuilloVoiceSearch::instance()->cancelSearch();
            EXPECT_TRUE(run.env.runUntil([&] { return ended; }));
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, 1); // cancelled, not refused
            server.release();
        } else {
            EXPECT_FALSE(ended);
            // 2.4 + 0.2 = 2.6 s passes the limit while the long speech is still going, so the
            // search ends with an error of its own, code 2, and not the cancel's code 1.
            run.env.advance(0.2);
            EXPECT_TRUE(run.env.runUntil([&] { return ended; }));
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, 2);
        }
        // Checked again at the end: the wait is announced once for a search, whichever way it
        // turns out.
        EXPECT_EQ(waits, 1);
    }
}

TEST(VoiceSearchEngine, NothingToSpeakStaysReadyAnnouncingNothingAndCompletesOnce) {
    std::vector<long long> states; // outlives the run, whose end announces None
    MicrophoneRun run;
    run.observers.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        QuilloVoiceSearchStateChangeNotification, nullptr,
        [&](const platform::Notification& note) { states.push_back(platform::Value(note.userInfo)["state"].integerValue()); }));
    std::atomic<int> completions{0};
    // The first result has no SpokenResponse and the second has an empty one. Neither leaves
    // anything to say, yet each completion must still be called.
    for (const auto& result : {platform::Value(platform::Dictionary{{"WrittenResponse", platform::Value("Rain")}}),
                               platform::Value(platform::Dictionary{{"SpokenResponse", platform::Value("")}})})
        VQCoreVoiceSearchManager::instance()->speakCommandResult(result, nullptr, [&] { ++completions; });
    ASSERT_TRUE(run.env.runUntil([&] { return completions.load() == 2; }));
    run.env.drain();
    // Counted again after the drain: a completion called twice would make this three.
    EXPECT_EQ(completions.load(), 2);
    EXPECT_EQ(MicrophoneRun::state(), QuilloVoiceSearchStateReady);
    EXPECT_TRUE(states.empty()); // Ready to Ready is no change
}

TEST(VoiceSearchEngine, ADictionarysSpokenResponseIsSpokenInEnglishThenReady) {
    MicrophoneRun run;
    platform::Locale::setCurrent("en_US");
    run.speak("Hi.");
    // Returns a copy made under the lock, so the comparison never reads a vector the speech queue
    // is adding to.
    auto languages = [&] {
        std::lock_guard lock(run.languagesMutex);
        return run.languages;
    };
    // Speaking is announced when the speech is queued; the synthesizer takes it on its own queue.
    ASSERT_TRUE(run.env.runUntil([&] { return !languages().empty(); }));
    EXPECT_EQ(languages(), std::vector<std::string>{"en-US"}); // the voice of "en" in the US
    // One second is more than the 0.3 s that "Hi." takes.
    run.env.advance(1);
    EXPECT_TRUE(run.env.runUntil([&] { return MicrophoneRun::state() == QuilloVoiceSearchStateReady; }));
}

TEST(VoiceSearchEngine, AnInsufficientPriorityStartIsRetriedOnceOnly) {
    const platform::Error priority(platform::AudioIOUnit::kOSStatusErrorDomain, VQCoreVoiceSearchManager::kInsufficientPriority);
    // With one failure the retry succeeds; with two the retry fails as well and its error has to
    // reach the caller.
    for (const int failures : {1, 2}) {
        SCOPED_TRACE(failures);
        MicrophoneRun run;
        bool stopped = false;
        // The run is already listening, so it is stopped first; the start below then has to
        // activate the session anew.
        QuilloVoiceSearch::instance()->stopListeningWithCompletionHandler(
            [&](const std::optional<platform::Error>&) { stopped = true; });
        ASSERT_TRUE(run.env.runUntil([&] { return stopped; }));
        // A third try would succeed: an error after two failures shows there was none.
        platform::AudioSession::sharedInstance().setActivationFailure(priority, failures);
        // The outer optional tells whether the handler has run, the inner one whether it brought
        // an error. A single optional could not tell success from no answer yet.
        std::optional<std::optional<platform::Error>> answer;
        QuilloVoiceSearch::instance()->startListeningWithCompletionHandler(
            [&](const std::optional<platform::Error>& error) { answer = error; });
        ASSERT_TRUE(run.env.runUntil([&] { return answer.has_value(); }));
        run.env.drain();
        if (failures == 1) {
            EXPECT_FALSE(*answer);
            EXPECT_EQ(MicrophoneRun::state(), QuilloVoiceSearchStateReady);
        } else {
            ASSERT_TRUE(*answer);
            EXPECT_EQ((*answer)->code, VQCoreVoiceSearchManager::kInsufficientPriority);
            EXPECT_EQ(MicrophoneRun::state(), QuilloVoiceSearchStateNone);
        }
        platform::AudioSession::sharedInstance().setActivationFailure(std::nullopt);
    }
}

TEST(VoiceSearchEngine, TwoStopsInARowPlayTheStopCueOnce) {
    MicrophoneRun run;
    testsupport::LoopbackServer server;
    // The held reply keeps the search from finishing, so the state stays at searching while the
    // cue is examined.
    server.hold("/v1/audio");
    std::optional<platform::Error> error;
    bool ended = false;
    run.search(server.url("/v1/audio"), error, ended);
    ASSERT_TRUE(run.env.runUntil([&] { return MicrophoneRun::state() == QuilloVoiceSearchStateRecording; }));
    run.env.drain();
    // Nothing is pumped between the two calls, so the second comes before queued work of the first
    // has had a turn.
    QuilloVoiceSearch::instance()->stopSearch();
    QuilloVoiceSearch::instance()->stopSearch();
    ASSERT_TRUE(run.env.runUntil([&] { return MicrophoneRun::state() == QuilloVoiceSearchStateSearching; }));
    run.env.drain();
    auto cue = VQAudioManager::instance()->currentPlayer();
    ASSERT_TRUE(cue);
    EXPECT_EQ(cue->playCount(), 1);
    // Ends the search the server is holding, and the wait below keeps error and ended valid until
    // the handler has used them.
    QuilloVoiceSearch::instance()->cancelSearch();
    EXPECT_TRUE(run.env.runUntil([&] { return ended; }));
    server.release();
}
