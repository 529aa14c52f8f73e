/*
 * Runs music queries from the SDK's audio input to a local service and back, checking the engine's
 * states and what the completion handler receives. MusicRun starts the service, records state
 * changes from the engine and the public class, and gets the audio manager listening. A test then
 * starts a query, feeds it a tone, moves the test clock or stops the query, and waits for the
 * handler. Results and state lists are shared with callbacks, so they are read under the mutex.
 */
#include "QuilloSDK/Quillo.h"
#include "QuilloSDK/QuilloMusicSearch.h"
#include "QuilloSDK/VQDataVarnelloCorvane.h"
#include "QuilloSDK/VQDataVarnelloTrackNameGroup.h"
#include "QuilloSDK/VQDataVarnelloTracksGrouped.h"
#include "SdkAudioRecorder.h"
#include "VQQuillo/VQAudioManager.h"
#include "VQQuillo/VQSDKOMRManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/ApplicationDelegate.h"
#include "support/AudioFixtures.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <mutex>

using platform::TestEnvironment;

namespace {

constexpr const char* kMusicClient = "varnello-local";
constexpr const char* kMusicKey = "bG9jYWwtdGVzdC1jbGllbnQta2V5LTIwMjY=";

// The local service's music search, the SDK listening in raw mode, and what the query reported.
struct MusicRun {
    TestEnvironment env;
    service::VarnelloService service;
    std::string endpoint;
    std::mutex mutex;
    std::vector<long long> engineStates, publicStates;
    std::vector<platform::ObserverToken> observers;

    // Counting the calls lets a test tell a handler that was dropped from one that ran once or
    // repeatedly.
    struct Answer {
        int calls = 0;
        std::optional<platform::Error> error;
        std::optional<std::string> text;
        std::shared_ptr<VQDataVarnelloCorvane> record;
    };
    std::shared_ptr<Answer> answer = std::make_shared<Answer>();

    MusicRun() {
        // Port 0 asks the system for a free port; the one obtained goes into the endpoint, so a
        // run needs no fixed port.
        endpoint = "http://127.0.0.1:" + std::to_string(*service.start(0)) + "/v1/musicsearch";
        auto& center = platform::NotificationCenter::defaultCenter();
        // Both notifications share one observer body. The list pointer is copied into each
        // closure, so engine and public states end up in separate vectors.
        for (auto [name, list] : {std::pair{VQSDKOMRManagerStateChangeNotification, &engineStates},
                                  std::pair{QuilloMusicSearchStateChangeNotification, &publicStates}})
            observers.push_back(center.addObserver(name, nullptr, [this, list = list](const platform::Notification& note) {
                std::lock_guard lock(mutex);
                list->push_back(platform::Value(note.userInfo)["state"].integerValue());
            }));
        (void)QuilloMusicSearch::instance();
        auto audio = VQAudioManager::instance();
        // The 16000 matches the rate at which feed() makes its tone.
        audio->configureWithPreferredInputSampleRate(16000, 16000, false, true, true, true);
        bool listening = false;
        audio->startListeningWithCompletionHandler([&](std::optional<platform::Error>) { listening = true; });
        // The completion handler writes to a local of this constructor, so the wait also makes
        // sure it has run before that local goes away.
        EXPECT_TRUE(env.runUntil([&] { return listening; }));
    }
    ~MusicRun() {
        // The observers hold a pointer to this object, so they are removed while the mutex and the
        // vectors still exist.
        for (auto& token : observers) platform::NotificationCenter::defaultCenter().removeObserver(token);
    }

    // The closure shares ownership of the given Answer, so two overlapping queries can report to
    // different ones. It also points to this MusicRun, which must outlive any call.
    VQSDKOMRManager::CompletionHandler handler(std::shared_ptr<Answer> into) {
        return [this, into](const std::optional<platform::Error>& error, const std::optional<std::string>& text,
                            const std::shared_ptr<VQDataVarnelloCorvane>& record) {
            std::lock_guard lock(mutex);
            ++into->calls;
            into->error = error;
            into->text = text;
            into->record = record;
        };
    }
    void start(std::shared_ptr<Answer> into) {
        VQSDKOMRManager::instance()->startSearchWithCompletionHandler(handler(std::move(into)), kMusicClient, kMusicKey,
                                                                      std::nullopt, true, endpoint);
    }
    // Sends the tone in blocks of 1600 samples, 100 ms each: 0.5 s is 8000 samples, or five
    // blocks. This does not move the test clock, so the ten-second limit counts only what
    // advance() adds.
    void feed(double seconds) {
        const auto tone = testsupport::toneSamples(440, 16000, seconds);
        for (std::size_t at = 0; at < tone.size(); at += 1600)
            VQAudioManager::instance()->writeRawAudioData(pcmData(tone, at, 1600));
        env.drain();
    }
    int calls(const std::shared_ptr<Answer>& of) {
        std::lock_guard lock(mutex);
        return of->calls;
    }
    // Returns a copy, so the caller can compare it after the lock is released.
    std::vector<long long> states() {
        std::lock_guard lock(mutex);
        return engineStates;
    }
};

} // namespace

TEST(MusicSearchTest, ListeningStopsByItselfAfterTenSecondsAndTheAnswerEndsTheQuery) {
    MusicRun run;
    run.start(run.answer);
    run.env.drain();
    auto engine = VQSDKOMRManager::instance();
    EXPECT_EQ(engine->state(), QuilloMusicSearchStateRecording);
    EXPECT_TRUE(engine->SDK());
    run.feed(0.5);
    // 9.9 s is just inside the limit; the 0.2 s added below makes 10.1 s and triggers the stop.
    run.env.advance(9.9);
    run.env.drain();
    EXPECT_EQ(engine->state(), QuilloMusicSearchStateRecording);
    run.env.advance(0.2);
    // The answer arrives over HTTP from the service, so the test pumps until the handler has been
    // called instead of advancing the clock again.
    ASSERT_TRUE(run.env.runUntil([&] { return run.calls(run.answer) == 1; }));
    run.env.drain();
    EXPECT_EQ(engine->state(), QuilloMusicSearchStateNone);
    // 1 is recording, 2 lasts from the stop to the answer, and 0 is none. states() takes the same
    // mutex, so it has to be called before the lock below.
    EXPECT_EQ(run.states(), (std::vector<long long>{1, 2, 0}));
    std::lock_guard lock(run.mutex);
    EXPECT_EQ(run.publicStates, run.engineStates);
    EXPECT_FALSE(run.answer->error);
    ASSERT_TRUE(run.answer->text);
    EXPECT_NE(run.answer->text->find("Harbour Lights"), std::string::npos);
    ASSERT_TRUE(run.answer->record);
    EXPECT_EQ(run.answer->record->tracksGrouped()->objectAt<VQDataVarnelloTrackNameGroup>(0)->trackName(), "Harbour Lights");
}

TEST(MusicSearchTest, AnEarlyStopWithdrawsTheAutomaticOne) {
    MusicRun run;
    run.start(run.answer);
    run.feed(0.5);
    run.env.advance(3);
    QuilloMusicSearch::instance()->stopSearch();
    ASSERT_TRUE(run.env.runUntil([&] { return run.calls(run.answer) == 1; }));
    run.env.drain();
    EXPECT_EQ(QuilloMusicSearch::instance()->state(), QuilloMusicSearchStateNone);
    // 3 s and 8 s make 11 s, past the automatic stop. Had that stop stayed scheduled, it could
    // have added states after the final 0.
    run.env.advance(8);
    run.env.drain();
    EXPECT_EQ(run.states(), (std::vector<long long>{1, 2, 0}));
}

TEST(MusicSearchTest, ANewStartDropsTheEarlierHandlerAndItsStreamDoesNotEndTheNewQuery) {
    MusicRun run;
    auto earlier = std::make_shared<MusicRun::Answer>();
    run.start(earlier);
    run.feed(0.3);
    // Starts again without stopping the first query, whose handler writes to its own Answer and so
    // can be checked separately.
    run.start(run.answer);
    run.feed(0.3);
    run.env.advance(3); // the earlier query's automatic stop would have come at 10 s
    QuilloMusicSearch::instance()->stopSearch();
    ASSERT_TRUE(run.env.runUntil([&] { return run.calls(run.answer) == 1; }));
    run.env.advance(8);
    run.env.drain();
    EXPECT_EQ(run.calls(earlier), 0);
    // The second 1 is the new query's recording. No 0 comes between the two, so replacing a query
    // does not pass through none.
    EXPECT_EQ(run.states(), (std::vector<long long>{1, 1, 2, 0}));
    std::lock_guard lock(run.mutex);
    EXPECT_FALSE(run.answer->error);
}

TEST(MusicSearchTest, ResigningActiveCancelsAndTheHandlerGetsTheCancellation) {
    MusicRun run;
    run.start(run.answer);
    run.feed(0.3);
    platform::NotificationCenter::defaultCenter().post(
        platform::Notification{platform::UIApplicationWillResignActiveNotification, nullptr, {}});
    ASSERT_TRUE(run.env.runUntil([&] { return run.calls(run.answer) == 1; }));
    run.env.drain();
    // Cancelling skips state 2, as no answer is awaited, and none is announced twice.
    EXPECT_EQ(run.states(), (std::vector<long long>{1, 0, 0}));
    std::lock_guard lock(run.mutex);
    ASSERT_TRUE(run.answer->error);
    EXPECT_FALSE(run.answer->text);
    EXPECT_FALSE(run.answer->record);
}

TEST(MusicSearchTest, ThePublicStateReadsNoneWithoutAnEngine) {
    MusicRun run;
    run.start(run.answer);
    run.env.drain();
    auto search = QuilloMusicSearch::instance();
    EXPECT_EQ(search->state(), QuilloMusicSearchStateRecording);
    // Only the link to the engine is cut. The query goes on, yet the public state reads none.
    search->setOmrManager(nullptr);
    EXPECT_EQ(search->state(), QuilloMusicSearchStateNone);
    // The engine has to be attached again for cancelSearch to reach it. The wait below then lets
    // the handler finish before the MusicRun it points to is destroyed.
    search->setOmrManager(VQSDKOMRManager::instance());
    search->cancelSearch();
    ASSERT_TRUE(run.env.runUntil([&] { return run.calls(run.answer) == 1; }));
}
