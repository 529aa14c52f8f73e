/*
 * Drives the voice search SDK end to end against a service in the same process: raw audio goes in,
 * and answers come back through the host's callback. VoiceSearchRun is the shared stage: build it,
 * set the client ID and key where a search needs them, call listen() until the engine is Ready,
 * then search(), then pump the test environment until finalReport() holds. The engine is reached
 * through shared instances, so the run's destructor stops the capture before the next run begins.
 * The last tests need no service and check the speech lock, the error mapping and the metrics on
 * their own.
 */
#include "QuilloCommandParser/QuilloDataCommandResult.h"
#include "QuilloCommandParser/QuilloDataCommandResultArray.h"
#include "QuilloCommandParser/QuilloDataQuilloServer.h"
#include "QuilloSDK/Quillo.h"
#include "QuilloSDK/QuilloVoiceSearch.h"
#include "QuilloSDK/VarnelloQuillonet.h"
#include "SdkAudioRecorder.h"
#include "VQQuillo/QuilloDataPartialTranscript.h"
#include "VQQuillo/VQCoreVoiceSearchManager.h"
#include "VQQuillo/VQCoreVoiceSearchPendingSpeechLock.h"
#include "VQQuillo/VQDAudioEventDetector.h"
#include "VQQuillo/VQErrors.h"
#include "VQQuillo/VQHTTPSocketFileStreamerThread.h"
#include "VQQuillo/VQSpeechManager.h"
#include "VQQuillo/VQWebSocketFileStreamer.h"
#include "library/StreamWire/StreamWireError.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/SpeechSynthesizer.h"
#include "platform/system/ApplicationDelegate.h"
#include "support/AudioFixtures.h"
#include "tools/service/VarnelloService.h"

#include "platform/system/Locale.h"

#include <gtest/gtest.h>

#include <mutex>

using platform::TestEnvironment;

namespace {

constexpr const char* kTestClient = "varnello-local";
constexpr const char* kTestClientKey = "bG9jYWwtdGVzdC1jbGllbnQta2V5LTIwMjY=";

// One call of the search callback, copied so a test can look at it after the call has returned.
// The default, no error and type None, is also what facadeQuery returns when no report came.
struct Report {
    std::optional<platform::Error> error;
    QuilloVoiceSearchResponseType type = QuilloVoiceSearchResponseTypeNone;
    QuilloVoiceSearchResponse response;
    std::optional<platform::Dictionary> requestInfo;
};

// The local service, the SDK in raw mode at the speech fixture's rate, and what the host hears.
struct VoiceSearchRun {
    TestEnvironment env;
    service::VarnelloService service;
    std::uint16_t port = 0;
    std::vector<Report> reports;
    std::vector<unsigned long> states;
    std::mutex spokenMutex; // the synthesizer runs on the speech queue
    std::vector<std::string> spoken, spokenLanguages;
    // Returns a copy made under the lock, so a test can compare it while the speech queue may
    // still be adding to the original.
    std::vector<std::string> languagesSoFar() {
        std::lock_guard lock(spokenMutex);
        return spokenLanguages;
    }
    std::vector<std::string> spokenSoFar() {
        std::lock_guard lock(spokenMutex);
        return spoken;
    }
    // Samples per second of the raw input. The constructor takes it from the speech fixture; a
    // test that feeds other audio must set it before listen(), which hands it to the engine.
    unsigned rate = 0;
    std::vector<std::int16_t> speech;
    platform::ScopedObserver stateObserver; // after what it writes to: it goes first

    explicit VoiceSearchRun(std::string answer = "json", bool gzip = false) : service(config(std::move(answer), gzip)) {
        port = *service.start(0);
        // 0.1 s of speech per character, so an answer ends as the test clock moves.
        platform::SpeechSynthesizer::setSynthesisForTesting(
            [this](const std::string& text, const std::string& language, unsigned& sampleRate) {
                std::lock_guard lock(spokenMutex);
                spoken.push_back(text);
                spokenLanguages.push_back(language);
                // At 1000 samples a second, 100 samples a character give that 0.1 s: the 22
                // characters of "It is sunny in Lisbon." become 2200 samples, or 2.2 s.
                sampleRate = 1000;
                return std::vector<std::int16_t>(text.size() * 100, 1);
            });
        auto& center = platform::NotificationCenter::defaultCenter();
        stateObserver = platform::ScopedObserver(
            center,
            center.addObserver(QuilloVoiceSearchStateChangeNotification, nullptr, [this](const platform::Notification& note) {
                states.push_back(static_cast<unsigned long>(platform::Value(note.userInfo)["state"].integerValue()));
            }));
        // speechFixture writes the recording's rate into rate, so it has to run before the silence
        // below is sized. At 16000 samples a second that silence would be 32000 zeros.
        speech = testsupport::speechFixture(rate);
        // Two seconds of quiet after the phrase: the service marks it safe to stop after one.
        speech.insert(speech.end(), rate * 2, 0);
    }
    // Capture stops within the test: the audio manager's stop notifications belong to it.
    ~VoiceSearchRun() {
        // The handler writes to this local by reference, so the destructor must not return before
        // the handler has run. EXPECT is used because gtest's ASSERT macros cannot be used in a
        // destructor.
        bool stopped = false;
        QuilloVoiceSearch::instance()->stopListeningWithCompletionHandler(
            [&](const std::optional<platform::Error>&) { stopped = true; });
        EXPECT_TRUE(env.runUntil([&] { return stopped; }));
        env.drain();
    }
    static service::ServiceConfig config(std::string answer, bool gzip) {
        service::ServiceConfig config;
        config.voice.answer = std::move(answer);
        config.voice.gzip = gzip;
        return config;
    }
    std::string endpoint(const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port) + "/v1/audio";
    }

    // Waits for two things, the setup callback and the Ready state, since a search started in raw
    // mode before Ready is refused. A failed ASSERT leaves just this function, not the test that
    // called it.
    void listen() {
        bool done = false;
        QuilloVoiceSearch::instance()->setupRawModeWithInputSampleRate(rate, [&](const std::optional<platform::Error>& error) {
            EXPECT_FALSE(error);
            done = true;
        });
        ASSERT_TRUE(env.runUntil([&] { return done && QuilloVoiceSearch::instance()->state() == QuilloVoiceSearchStateReady; }));
    }

    // Type 1 is a partial transcript and does not count. A report of another type ends the query,
    // be it an answer, an XML page of type None or an error. An empty list gives false.
    bool finalReport() const {
        return std::any_of(reports.begin(), reports.end(), [](const Report& r) { return r.type != 1; });
    }

    // Starts a query whose callback appends to reports, so the run has to outlive it. With feed
    // set, it waits for the engine to record and then plays in the speech and its trailing
    // silence; without it, it returns right after the start, for tests that expect a refusal or
    // write their own audio.
    void search(const std::string& url, bool feed = true) {
        QuilloVoiceSearch::instance()->startSearchWithRequestInfo(
            platform::Dictionary{{"InputLanguageIETFTag", platform::Value("en-US")}}, url,
            [this](const std::optional<platform::Error>& error, QuilloVoiceSearchResponseType type,
                   const QuilloVoiceSearchResponse& response, const std::optional<platform::Value>&,
                   const std::optional<platform::Dictionary>& requestInfo) {
                reports.push_back({error, type, response, requestInfo});
            });
        if (!feed) return;
        // A refusal can end the search before the test sees it recording: then there is nothing to feed.
        ASSERT_TRUE(env.runUntil(
            [&] { return QuilloVoiceSearch::instance()->state() == QuilloVoiceSearchStateRecording || finalReport(); }));
        if (finalReport()) return;
        env.drain();
        // Writes a tenth of a second at a time: at 16000 samples a second, 1600 samples a call.
        // The calls follow one another without waiting.
        for (std::size_t at = 0; at < speech.size(); at += rate / 10)
            QuilloVoiceSearch::instance()->writeRawAudioData(pcmData(speech, at, rate / 10));
    }
};

} // namespace

TEST(VoiceSearch, ASpokenQueryEndsByTheServersMarkAndItsAnswerIsSpokenThenReady) {
    for (const bool gzip : {false, true}) {
        SCOPED_TRACE(gzip ? "gzip" : "plain");
        VoiceSearchRun run("json", gzip);
        platform::Locale::setCurrent("en_US");
        Quillo::setClientID(kTestClient);
        Quillo::setClientKey(kTestClientKey);
        run.listen();
        run.search(run.endpoint());
        ASSERT_TRUE(run.env.runUntil([&] { return run.finalReport(); }, 20));
        run.env.drain();
        ASSERT_GE(run.reports.size(), 2u);
        const Report& last = run.reports.back();
        // The streamed text is evaluated just when the expectation fails, which is when error
        // holds a value, so the dereference does not meet an empty optional.
        EXPECT_FALSE(last.error) << last.error->debugDescription();
        ASSERT_EQ(last.type, QuilloVoiceSearchResponseTypeQuilloServer);
        auto server = std::dynamic_pointer_cast<QuilloDataQuilloServer>(last.response.object);
        ASSERT_TRUE(server && server->allResults());
        auto result = server->allResults()->objectAt<QuilloDataCommandResult>(0);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->writtenResponse(), "Sunny, 21 degrees");
        // Partials first, the transcription growing word by word.
        auto partial = std::dynamic_pointer_cast<QuilloDataPartialTranscript>(run.reports.front().response.object);
        ASSERT_TRUE(partial);
        EXPECT_EQ(run.reports.front().type, QuilloVoiceSearchResponseTypePartialTranscription);
        // rfind with position 0 matches at the start alone, so this asks whether the phrase begins
        // with the partial: "what is the" passes, "is the" fails. A missing transcript becomes
        // "?", which fails too.
        EXPECT_EQ(std::string("what is the weather in lisbon").rfind(partial->partialTranscript().value_or("?"), 0), 0u);
        ASSERT_TRUE(last.requestInfo);
        EXPECT_TRUE(last.requestInfo->contains("RequestID"));
        EXPECT_EQ(QuilloCommon::instance()->conversationState().value_or(platform::Dictionary())["Topic"].stringValue(),
                  "weather");
        auto metrics = QuilloVoiceSearch::instance()->lastSearchMetrics();
        ASSERT_TRUE(metrics);
        // The host does not stop this search itself: it is submitted when the quiet after the
        // phrase has run long enough, and ended by the response.
        EXPECT_EQ(metrics->searchSubmitMethod, "autoTimeout");
        EXPECT_EQ(metrics->stopSearchMethod, "responseReceived");
        EXPECT_EQ(metrics->transcriptionText(), "what is the weather in lisbon");

        // The engine speaks the answer, then returns to Ready.
        EXPECT_EQ(QuilloVoiceSearch::instance()->state(), QuilloVoiceSearchStateSpeaking);
        EXPECT_EQ(run.spokenSoFar(), std::vector<std::string>{"It is sunny in Lisbon."});
        // Nothing sets another language: the voice of "en" in the US.
        EXPECT_EQ(run.languagesSoFar(), std::vector<std::string>{"en-US"});
        // Three seconds outlast the 2.2 s the 22 characters take at 0.1 s each, so the speech ends
        // within this step.
        run.env.advance(3);
        run.env.drain();
        EXPECT_EQ(QuilloVoiceSearch::instance()->state(), QuilloVoiceSearchStateReady);
        // The whole path: 1 is Ready, 2 recording, 4 speaking, and the closing 1 shows the engine
        // can take another query. 3 lies between the recording and the speech.
        EXPECT_EQ(run.states, (std::vector<unsigned long>{1, 2, 3, 4, 1}));
    }
}

TEST(VoiceSearch, FailuresReachTheHostAsVoiceSearchErrors) {
    struct Case {
        std::string name, answer, key;
        long code;
        std::string description;
    };
    const std::vector<Case> cases = {
        {"status error", "error", kTestClientKey, 3, "Service unavailable"},
        {"wrong key", "json", "d3Jvbmcta2V5LXdyb25nLWtleQ==", 9, "Client authentication failed"},
        {"no key", "json", "", 9, "Server authentication failed, please check the client ID and client key\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceSearchRun run(c.answer);
        Quillo::setClientID(kTestClient);
        Quillo::setClientKey(c.key);
        run.listen();
        // With an empty key the search is expected to fail without audio, so nothing is fed and
        // search() returns without waiting for Recording.
        run.search(run.endpoint(), !c.key.empty());
        ASSERT_TRUE(run.env.runUntil([&] { return run.finalReport(); }, 20));
        run.env.drain();
        const Report& last = run.reports.back();
        ASSERT_TRUE(last.error);
        EXPECT_EQ(last.error->domain, QuilloVoiceSearchErrorDomain);
        EXPECT_EQ(last.error->code, c.code);
        EXPECT_EQ(last.error->localizedDescription(), c.description);
        // A failed query ends in Ready, not None: the host can search again without setting up raw
        // mode anew.
        EXPECT_EQ(QuilloVoiceSearch::instance()->state(), QuilloVoiceSearchStateReady);
    }
}

// The last report of a query that the facade (XML pages over the WebSocket) asks the service,
// which answers as ANSWER says, and the search's state once it has ended.
namespace {
struct FacadeEnd {
    Report last;
    unsigned long state = 0;
};
FacadeEnd facadeQuery(const std::string& answer) {
    VoiceSearchRun run(answer);
    Quillo::setClientID(kTestClient);
    Quillo::setClientKey(kTestClientKey);
    // Called for its effect; the result is dropped. It has to come before the search: the XML test
    // relies on the facade having asked for XML pages by then.
    VarnelloQuillonet::instance();
    run.listen();
    run.search(run.endpoint("ws"));
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // If the wait fails, the fallback below yields an empty report instead of calling back() on an
    // empty list.
    EXPECT_TRUE(run.env.runUntil([&] { return run.finalReport(); }, 20));
    run.env.drain();
    // The result is built before run's destructor stops the capture, so state is the one the query
    // ended in and not the None that stopping brings.
    return {run.reports.empty() ? Report{} : run.reports.back(), QuilloVoiceSearch::instance()->state()};
}
} // namespace

TEST(VoiceSearch, TheFacadeTurnsOnXmlAnswersWhichArriveAsRawDataOfTypeNone) {
    const Report last = facadeQuery("xml").last;
    EXPECT_FALSE(last.error) << last.error->debugDescription();
    EXPECT_EQ(last.type, QuilloVoiceSearchResponseTypeNone);
    ASSERT_TRUE(last.response.data);
    EXPECT_EQ(std::string(last.response.data->begin(), last.response.data->end()).rfind("<?xml", 0), 0u);
    // The host keeps the conversation state of XML answers itself.
    EXPECT_FALSE(QuilloCommon::instance()->conversationState());
}

// A JSON answer that says the server failed is the last word even when an XML page was asked
// for: the host hears the server's error, not that no answer came (a network failure to it).
TEST(VoiceSearch, TheFacadeReportsAServerErrorAnswerAsTheServersError) {
    const auto [last, state] = facadeQuery("error");
    ASSERT_TRUE(last.error);
    EXPECT_EQ(last.error->domain, QuilloVoiceSearchErrorDomain);
    EXPECT_EQ(last.error->code, 3) << last.error->debugDescription();
    EXPECT_EQ(last.error->localizedDescription(), "Service unavailable");
    EXPECT_EQ(state, QuilloVoiceSearchStateReady);
}

TEST(VoiceSearch, ANewSearchFirstEndsTheActiveOneAndResigningActiveCancelsWithItsReason) {
    VoiceSearchRun run;
    Quillo::setClientID(kTestClient);
    Quillo::setClientKey(kTestClientKey);
    run.listen();
    // No audio is fed, so the first search has nothing to end it and is still active when the
    // second one starts.
    run.search(run.endpoint(), false);
    ASSERT_TRUE(run.env.runUntil([&] { return QuilloVoiceSearch::instance()->state() == QuilloVoiceSearchStateRecording; }));
    std::vector<Report> second;
    QuilloVoiceSearch::instance()->startSearchWithRequestInfo(
        std::nullopt, run.endpoint(),
        [&](const std::optional<platform::Error>& error, QuilloVoiceSearchResponseType type,
            const QuilloVoiceSearchResponse& response, const std::optional<platform::Value>&,
            const std::optional<platform::Dictionary>&) {
            second.push_back({error, type, response, std::nullopt});
        });
    ASSERT_TRUE(run.env.runUntil([&] { return run.finalReport(); }));
    ASSERT_TRUE(run.reports.back().error);
    EXPECT_EQ(run.reports.back().error->code, 1);
    EXPECT_EQ(run.reports.back().error->localizedDescription(), "The search was cancelled");
    // The second search runs; the application leaving the foreground cancels it with the reason.
    ASSERT_TRUE(run.env.runUntil([&] { return std::count(run.states.begin(), run.states.end(), 2ul) == 2; }));
    EXPECT_EQ(run.states, (std::vector<unsigned long>{1, 2, 1, 2}));
    platform::NotificationCenter::defaultCenter().post(platform::UIApplicationWillResignActiveNotification);
    ASSERT_TRUE(run.env.runUntil([&] { return !second.empty(); }));
    run.env.drain();
    ASSERT_EQ(second.size(), 1u);
    ASSERT_TRUE(second[0].error);
    EXPECT_EQ(second[0].error->code, 1) << second[0].error->debugDescription();
    EXPECT_EQ(platform::Value(second[0].error->userInfo)["Reason"].stringValue(), "ResignActive");
    // Unlike a failed query, losing the foreground also stops the capture, hence None and not
    // Ready. The run's destructor then stops it once more and still expects its handler to be
    // called.
    EXPECT_EQ(QuilloVoiceSearch::instance()->state(), QuilloVoiceSearchStateNone);
}

TEST(VoiceSearch, InRawModeASearchWhileNotReadyFailsAtOnceWithoutWaiting) {
    VoiceSearchRun run;
    Quillo::setClientID(kTestClient);
    Quillo::setClientKey(kTestClientKey);
    run.listen();
    int waits = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    const platform::ScopedObserver observer(center, center.addObserver(VQCoreVoiceSearchManagerDidWaitNotification, nullptr,
                                                                       [&](const platform::Notification&) { ++waits; }));
    // Speaking a long answer: the engine is busy.
    VQCoreVoiceSearchManager::instance()->speakCommandResult(
        platform::Value(platform::Dictionary{{"SpokenResponse", platform::Value("a long spoken answer")}}), nullptr);
    ASSERT_TRUE(run.env.runUntil([&] { return QuilloVoiceSearch::instance()->state() == QuilloVoiceSearchStateSpeaking; }));
    // Speaking may be set before the synthesizer runs on its own queue, so the text is waited for
    // separately.
    EXPECT_TRUE(run.env.runUntil([&] { return run.spokenSoFar() == std::vector<std::string>{"a long spoken answer"}; }));
    run.search(run.endpoint(), false);
    ASSERT_TRUE(run.env.runUntil([&] { return run.finalReport(); }));
    EXPECT_EQ(run.reports.back().error->code, 2);
    EXPECT_EQ(run.reports.back().error->localizedDescription(), "The audio system is not ready");
    EXPECT_EQ(waits, 0);
    // Speech that ends after capture stopped ends in None.
    bool stopped = false;
    QuilloVoiceSearch::instance()->stopListeningWithCompletionHandler(
        [&](const std::optional<platform::Error>&) { stopped = true; });
    ASSERT_TRUE(run.env.runUntil([&] { return stopped; }));
    run.env.drain();
    EXPECT_EQ(QuilloVoiceSearch::instance()->state(), QuilloVoiceSearchStateNone);
}

TEST(VoiceSearch, AWakePhraseIsAnnouncedOnlyWithBothSwitchesOn) {
    VoiceSearchRun run;
    run.listen();
    int announced = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    const platform::ScopedObserver observer(center, center.addObserver(QuilloVoiceSearchHotPhraseNotification, nullptr,
                                                                       [&](const platform::Notification&) { ++announced; }));
    auto engine = VQCoreVoiceSearchManager::instance();
    // Hands the event to the engine directly, as if the detector had heard the phrase, so no audio
    // is needed and just the switches decide.
    engine->eventDetectorDidReceiveAudioEvent(engine->detector().get(), VQDAudioEventHotPhrase);
    run.env.drain();
    EXPECT_EQ(announced, 1);
    QuilloVoiceSearch::instance()->setEnableHotPhraseDetection(false);
    engine->eventDetectorDidReceiveAudioEvent(engine->detector().get(), VQDAudioEventHotPhrase);
    run.env.drain();
    EXPECT_EQ(announced, 1);
    // Swallowed: the detector listens for the phrase again.
    EXPECT_EQ(engine->detector()->mode(), VQDAudioEventDetectorModeAwaitHotPhrase);
    // The first switch goes back on, so the silence that follows can come from the engine's own
    // switch alone.
    QuilloVoiceSearch::instance()->setEnableHotPhraseDetection(true);
    engine->setEnableHotPhrase(false);
    engine->eventDetectorDidReceiveAudioEvent(engine->detector().get(), VQDAudioEventHotPhrase);
    run.env.drain();
    EXPECT_EQ(announced, 1);
}

// The wake phrase spoken into the raw audio is spotted by the listening engine and announced,
// at the recording's rate and at a capture's 48 kHz.
TEST(VoiceSearch, TheWakePhraseInTheAudioIsAnnounced) {
    unsigned fixtureRate = 0;
    const auto recording = testsupport::audioFixture("wake-question.flac", fixtureRate);
    ASSERT_EQ(fixtureRate, 16000u);
    for (const unsigned rate : {16000u, 48000u}) {
        SCOPED_TRACE(rate);
        VoiceSearchRun run;
        run.rate = rate;
        run.listen();
        int announced = 0;
        auto& center = platform::NotificationCenter::defaultCenter();
        const platform::ScopedObserver observer(center, center.addObserver(QuilloVoiceSearchHotPhraseNotification, nullptr,
                                                                           [&](const platform::Notification&) { ++announced; }));
        // At 48 kHz three samples for each, drawn between it and the next. the samples, each the mean of its neighbours at 16 kHz.
        std::vector<std::int16_t> audio;
        for (std::size_t i = 0; i < recording.size(); ++i)
            for (unsigned k = 0; k < rate / fixtureRate; ++k) {
                const int next = i + 1 < recording.size() ? recording[i + 1] : 0;
                // With neighbours 0 and 300 at 48 kHz, k = 0, 1, 2 gives 0, 100, 200; at 16 kHz k
                // is just 0 and the samples are copied. The casts to int matter: with an unsigned
                // factor a falling slope such as -300 would wrap to a huge number.
                audio.push_back(static_cast<std::int16_t>(recording[i] + (next - recording[i]) * static_cast<int>(k) /
                                                                             static_cast<int>(rate / fixtureRate)));
            }
        for (std::size_t at = 0; at < audio.size(); at += rate / 10)
            QuilloVoiceSearch::instance()->writeRawAudioData(pcmData(audio, at, rate / 10));
        EXPECT_TRUE(run.env.runUntil([&] { return announced > 0; }, 20));
        run.env.drain();
        EXPECT_EQ(announced, 1);
    }
}

// The search the wake phrase starts hears the question even when it starts after the whole
// recording has gone by: its audio begins right after the phrase, so the service hears the
// question and then the quiet that lets it end the query.
TEST(VoiceSearch, ASearchStartedLateAfterTheWakePhraseHearsTheQuestion) {
    VoiceSearchRun run;
    const auto recording = testsupport::audioFixture("wake-question.flac", run.rate);
    Quillo::setClientID(kTestClient);
    Quillo::setClientKey(kTestClientKey);
    run.listen();
    int announced = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    const platform::ScopedObserver observer(center, center.addObserver(QuilloVoiceSearchHotPhraseNotification, nullptr,
                                                                       [&](const platform::Notification&) { ++announced; }));
    for (std::size_t at = 0; at < recording.size(); at += run.rate / 10)
        QuilloVoiceSearch::instance()->writeRawAudioData(pcmData(recording, at, run.rate / 10));
    ASSERT_TRUE(run.env.runUntil([&] { return announced > 0; }, 20));
    const auto held = VQCoreVoiceSearchManager::instance()->detector()->heldAudio();
    // The announcement can come while the end of the recording is still on its way. Waiting for
    // the full sample count makes the search start after the question has gone by, which is the
    // case under test.
    ASSERT_TRUE(run.env.runUntil([&] { return held->samplesReceived() >= recording.size(); }, 20));

    // Not fed by search(): run.speech holds a complete question of its own, which would hide the
    // loss of the recorded one.
    run.search(run.endpoint(), false);
    ASSERT_TRUE(run.env.runUntil([&] { return QuilloVoiceSearch::instance()->state() == QuilloVoiceSearchStateRecording; }));
    // From here on the capture hears only quiet.
    const std::vector<std::int16_t> quiet(run.rate * 3, 0);
    for (std::size_t at = 0; at < quiet.size(); at += run.rate / 10)
        QuilloVoiceSearch::instance()->writeRawAudioData(pcmData(quiet, at, run.rate / 10));
    ASSERT_TRUE(run.env.runUntil([&] { return run.finalReport(); }, 20));
    run.env.drain();
    const Report& last = run.reports.back();
    EXPECT_FALSE(last.error) << last.error->debugDescription();
    EXPECT_EQ(last.type, QuilloVoiceSearchResponseTypeQuilloServer);
    auto metrics = QuilloVoiceSearch::instance()->lastSearchMetrics();
    ASSERT_TRUE(metrics);
    EXPECT_EQ(metrics->searchSubmitMethod, "autoTimeout");
}

TEST(VoiceSearch, APendingSpeechLockExpiresAfterASecondAndReleasesOnce) {
    TestEnvironment env;
    int released = 0;
    auto lock = VQCoreVoiceSearchPendingSpeechLock::init([&] { ++released; });
    EXPECT_TRUE(lock->locked());
    // 0.9 s is short of the one second, and 0.2 s more makes 1.1 s, past it; the two steps bracket
    // the limit.
    env.advance(0.9);
    env.drain();
    EXPECT_TRUE(lock->locked());
    env.advance(0.2);
    env.drain();
    EXPECT_FALSE(lock->locked());
    lock->unlock();
    EXPECT_EQ(released, 1);
    // The other order: released by hand first, then unlocked again and left past its expiry. It
    // adds one in total, so the shared counter ends at 2.
    auto held = VQCoreVoiceSearchPendingSpeechLock::init([&] { ++released; });
    held->unlock();
    held->unlock();
    env.advance(1.1);
    env.drain();
    EXPECT_EQ(released, 2);
}

TEST(VoiceSearch, TransportAndAudioErrorsAreWrappedOthersPassUnchanged) {
    struct Row {
        std::string domain;
        long code;
        std::string wrappedDomain;
        long wrappedCode;
    };
    const std::string voice = QuilloVoiceSearchErrorDomain;
    const std::string http = VQHTTPSocketFileStreamerErrorDomain;
    const std::string ws = VQWebSocketFileStreamerErrorDomain;
    const std::string wire = streamwire::kStreamWireErrorDomain;
    // Several sources share a wrapped code: HTTP 6 and socket 5 both become 1, the code a
    // cancelled search reports. Rows with the same domain on both sides must come back unchanged,
    // among them an error that already is a voice search one, so wrapping it again leaves it as it
    // is.
    const std::vector<Row> rows = {
        {http, 1, voice, 10},
        {http, 2, voice, 10},
        {http, 3, voice, 10},
        {http, 4, voice, 14},
        {http, 5, voice, 14},
        {http, 6, voice, 1},
        {http, 7, voice, 13},
        {http, 8, voice, 10},
        {http, 9, voice, 0},
        {ws, 1, voice, 10},
        {ws, 2, voice, 10},
        {ws, 3, voice, 6},
        {ws, 4, voice, 10},
        {ws, 5, voice, 14},
        {ws, 6, voice, 0},
        {VQAudioManagerErrorDomain, 1, voice, 11},
        {VQAudioManagerErrorDomain, 2, voice, 12},
        {VQAudioManagerErrorDomain, 3, voice, 0},
        // The socket's own failures: no server to reach or a connection lost is the network's.
        {wire, 1, voice, 13},
        {wire, 12, voice, 13},
        {wire, 11, voice, 13},
        {wire, 3, voice, 14},
        {wire, 4, voice, 14},
        {wire, 5, voice, 1},
        {wire, 7, wire, 7},
        {"NSOSStatusErrorDomain", 561017449, "NSOSStatusErrorDomain", 561017449},
        {voice, 5, voice, 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.domain + " " + std::to_string(row.code));
        const auto wrapped = VQCoreVoiceSearchManager::wrappedErrorForError(platform::Error(row.domain, row.code));
        EXPECT_EQ(wrapped.domain, row.wrappedDomain);
        EXPECT_EQ(wrapped.code, row.wrappedCode);
        // Just the wrapped rows carry a new description and the original error under
        // NSUnderlyingError, where the host can still find its domain.
        if (row.domain != row.wrappedDomain) {
            EXPECT_EQ(wrapped.localizedDescription(), quilloVoiceSearchErrorDescriptionForCode(row.wrappedCode));
            EXPECT_EQ(platform::Value(wrapped.userInfo)["NSUnderlyingError"]["domain"].stringValue(), row.domain);
        }
    }
}

TEST(VoiceSearch, MetricsCountTranscriptionsAndTheirDistinctForms) {
    VQReportingSearchMetrics metrics;
    EXPECT_FALSE(metrics.partialTranscriptions());
    // A missing transcription makes the list exist but is not counted, so an empty list and no
    // list differ.
    metrics.addPartialTranscription(std::nullopt);
    EXPECT_TRUE(metrics.partialTranscriptions());
    EXPECT_EQ(metrics.transcriptionTotalCount(), 0u);
    // Two entries that differ in case alone: the total is 2, the distinct count 1, and the text is
    // the later one, "rain".
    metrics.addPartialTranscription("Rain");
    metrics.addPartialTranscription("rain");
    EXPECT_EQ(metrics.transcriptionTotalCount(), 2u);
    EXPECT_EQ(metrics.transcriptionUniqueCount(), 1u);
    EXPECT_EQ(metrics.transcriptionText(), "rain");
    EXPECT_EQ(QuilloVoiceSearch::userAgent(), "Quillo_SDK/1.2 iOS/17.0");
}
