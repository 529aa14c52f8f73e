#include "QuilloSDK/Quillo.h"
#include "VQQuillo/VQAudioManager.h"
#include "VQQuillo/VQDAudioEventDetector.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TestEnvironment.h"
#include "sdk/PhraseSpotter/SpotterTestModels.h"
#include "sdk/SdkAudioRecorder.h"
#include "sdk/vad/VadTestAudio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <vector>

using platform::TestEnvironment;
using vadtest::Segment;

namespace {

// Records events on the main thread, noting whether each came there.
class EventRecordingDelegate : public VQDAudioEventDetectorDelegate {
public:
    bool responds = true;
    std::vector<unsigned long> events;
    std::vector<VQDAudioEventTiming> timings;
    bool allOnMain = true;

    void eventDetectorDidReceiveAudioEvent(VQDAudioEventDetector*, unsigned long event) override {
        events.push_back(event);
        allOnMain = allOnMain && platform::RunLoop::isMainThread();
    }
    void eventDetectorDidReceiveAudioEventWithTiming(VQDAudioEventDetector* detector,
                                                     const VQDAudioEventTiming& timing) override {
        timings.push_back(timing);
        eventDetectorDidReceiveAudioEvent(detector, timing.event);
    }
    bool respondsToDidReceiveAudioEvent() const override { return responds; }
};

struct DetectorRig {
    std::shared_ptr<VQDAudioEventDetector> detector;
    std::shared_ptr<EventRecordingDelegate> delegate = std::make_shared<EventRecordingDelegate>();

    explicit DetectorRig(double rate, DbnAmBase* model = nullptr, unsigned long frameLength = 150)
        : detector(std::make_shared<VQDAudioEventDetector>(frameLength, 150, rate, model)) {
        detector->setDelegate(delegate);
        detector->audioSourceWillBeginSending(nullptr);
    }
    // Sends the samples in pieces that do not line up with the detector's blocks.
    void send(const std::vector<std::int16_t>& samples, std::size_t pieceBytes = 1000) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples.data());
        const std::size_t total = samples.size() * 2;
        for (std::size_t at = 0; at < total; at += pieceBytes) {
            const std::size_t n = std::min(pieceBytes, total - at);
            detector->audioSourceAvailableData(nullptr, std::make_shared<const platform::Data>(bytes + at, bytes + at + n));
        }
    }
    // Keeps the detector queue busy until the promise is set, so what is sent meanwhile waits
    // behind the work already queued.
    std::promise<void> holdQueue() {
        std::promise<void> release;
        detector->detectorQueue()->async([held = release.get_future().share()] { held.wait(); });
        return release;
    }
    // Waits for the queued passes and the events they delivered.
    void settle(TestEnvironment& env) {
        detector->detectorQueue()->sync([] {});
        env.drain();
    }
};

// Scores standing for the phrase spoken between scored frames 25 and 55 (class 1, 2, 3 peaks in order).
spottertest::ScriptedModel scriptedPhraseModel() {
    return spottertest::ScriptedModel([](int k) -> std::array<float, 4> {
        if (k >= 25 && k < 35) return {0.04f, 0.9f, 0.03f, 0.03f};
        if (k >= 35 && k < 45) return {0.04f, 0.03f, 0.9f, 0.03f};
        if (k >= 45 && k < 55) return {0.04f, 0.03f, 0.03f, 0.9f};
        return {0.94f, 0.02f, 0.02f, 0.02f};
    });
}

bool logContains(const std::optional<std::string>& text, const std::string& line) {
    return text && text->find(line + "\n") != std::string::npos;
}

} // namespace

// Spotting reports the phrase once and leaves the detector idle with the rest of the audio
// still queued; with event tracing on, the starts and mode changes are logged.
TEST(AudioEventDetector, SpotsThePhraseThenIdles) {
    TestEnvironment env;
    Quillo::setLoggingOption(QuilloLoggingOptionDataTrace | QuilloLoggingOptionEventTrace);
    auto model = scriptedPhraseModel();
    DetectorRig rig(16000, &model);
    EXPECT_EQ(rig.detector->blockBytes(), 4000u);
    rig.detector->startDetectingHotPhrase();
    rig.settle(env);
    // All three seconds are in the list before the pass that spots the phrase runs.
    auto release = rig.holdQueue();
    rig.send(spottertest::noise(16000 * 3, 41));
    release.set_value();
    rig.settle(env);
    EXPECT_EQ(rig.delegate->events, std::vector<unsigned long>{VQDAudioEventHotPhrase});
    EXPECT_TRUE(rig.delegate->allOnMain);
    EXPECT_EQ(rig.detector->mode(), VQDAudioEventDetectorModeIdle);
    // The phrase's last scores need the audio up to about 1.1 s; the rest waits in the list.
    EXPECT_GE(rig.delegate->timings[0].decidedAt, 1.0);
    EXPECT_LE(rig.delegate->timings[0].decidedAt, 1.4);
    EXPECT_GT(rig.detector->remainderArray()->length(), 16000u * 2);

    // Idle: new audio is not queued.
    const auto queued = rig.detector->remainderArray()->length();
    rig.send(spottertest::noise(4000, 42));
    rig.settle(env);
    EXPECT_EQ(rig.detector->remainderArray()->length(), queued);

    // End-point detection started next works off the queued audio first.
    rig.detector->startDetectingEndpoints();
    rig.send(spottertest::noise(2000, 43));
    rig.settle(env);
    EXPECT_EQ(rig.detector->mode(), VQDAudioEventDetectorModeAwaitAudioStart);
    EXPECT_LE(rig.detector->remainderArray()->length(), 4000u);

    rig.detector->cancelAllDectection();
    rig.settle(env);
    const auto logs = QuilloCommon::instance()->cachedLogs();
    EXPECT_TRUE(logContains(logs, "QLSDK: startDetectingHotPhrase"));
    EXPECT_TRUE(logContains(logs, "QLSDK: Changing Mode from Idle to AwaitHotPhrase"));
    EXPECT_TRUE(logContains(logs, "QLSDK: Changing Mode from AwaitHotPhrase to Idle"));
    EXPECT_TRUE(logContains(logs, "QLSDK: Cancel All Detection"));

    // Without the event bit nothing is logged.
    Quillo::setLoggingOption(QuilloLoggingOptionDataTrace);
    (void)Quillo::writeCacheToFile();
    rig.detector->setMode(VQDAudioEventDetectorModeAwaitAudioEnd);
    EXPECT_EQ(QuilloCommon::instance()->cachedLogs(), "");
    EXPECT_STREQ(VQDAudioEventDetector::modeName(7), "Unknown");
}

// The spotter is fed 16 kHz audio whatever the input rate: a 48 kHz stream scores as many frames
// as the same seconds at 16 kHz, and the phrase is spotted at the same place.
TEST(AudioEventDetector, SpotterHearsSixteenKilohertz) {
    TestEnvironment env;
    std::vector<double> decided;
    std::vector<int> scored;
    for (double rate : {16000.0, 48000.0}) {
        auto model = scriptedPhraseModel();
        DetectorRig rig(rate, &model);
        rig.detector->startDetectingHotPhrase();
        rig.settle(env);
        rig.send(vadtest::synth(static_cast<unsigned>(rate), {{3.0, false}}, 9, 2000.0), 1536);
        rig.settle(env);
        ASSERT_EQ(rig.delegate->events, std::vector<unsigned long>{VQDAudioEventHotPhrase}) << rate;
        decided.push_back(rig.delegate->timings[0].decidedAt);
        scored.push_back(*model.scored);
    }
    EXPECT_NEAR(decided[1], decided[0], 0.13);
    EXPECT_NEAR(scored[1], scored[0], 3);
}

// End-point detection reports voice start then end of speech, with their places in the audio;
// speech from the very first frame ends without a voice start; silence reports nothing.
TEST(AudioEventDetector, ReportsVoiceStartThenEndOfSpeech) {
    TestEnvironment env;
    struct Case {
        const char* name;
        std::vector<Segment> segments;
        std::vector<unsigned long> events;
        double start, end;    // of the speech, seconds
        bool only16k = false; // at 8 kHz the fade-in leaves the first frame without voice
    };
    const std::vector<Case> cases = {
        {"phrase", {{1.0, false}, {0.8, true}, {3.0, false}}, {VQDAudioEventVoiceStarted, VQDAudioEventEndOfSpeech}, 1.0, 1.8},
        {"from the first frame", {{0.8, true}, {3.0, false}}, {VQDAudioEventEndOfSpeech}, 0.0, 0.8, true},
        {"floor alone", {{6.0, false}}, {}, 0, 0},
    };
    for (double rate : {16000.0, 8000.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rate));
            if (c.only16k && rate != 16000) continue;
            DetectorRig rig(rate);
            rig.detector->startDetectingEndpoints();
            rig.settle(env);
            EXPECT_EQ(rig.detector->mode(), VQDAudioEventDetectorModeAwaitAudioStart);
            rig.send(vadtest::synth(static_cast<unsigned>(rate), c.segments));
            rig.settle(env);
            EXPECT_EQ(rig.delegate->events, c.events);
            EXPECT_TRUE(rig.delegate->allOnMain);
            if (c.events.empty()) {
                EXPECT_EQ(rig.detector->mode(), VQDAudioEventDetectorModeAwaitAudioStart);
                continue;
            }
            EXPECT_EQ(rig.detector->mode(), VQDAudioEventDetectorModeIdle);
            const VQDAudioEventTiming& end = rig.delegate->timings.back();
            EXPECT_NEAR(end.speechStart, c.start, 0.1);
            EXPECT_NEAR(end.speechEnd, c.end, 0.1);
            EXPECT_GE(end.decidedAt, c.end + 1.5);
            EXPECT_LE(end.decidedAt, c.end + 1.5 + 0.3);
            if (c.events.size() == 2) {
                EXPECT_NEAR(rig.delegate->timings[0].speechStart, c.start, 0.1);
                EXPECT_LE(rig.delegate->timings[0].decidedAt, c.start + 0.3);
            }
        }
    }
}

// Audio already queued is decided without waiting for more to arrive: one piece holding two
// utterances gives the first's start and end in one pass, and the next start of end-point
// detection goes on to the second at once.
TEST(AudioEventDetector, QueuedAudioIsDecidedWithoutMoreComing) {
    TestEnvironment env;
    DetectorRig rig(16000);
    const auto audio = vadtest::synth(16000, {{1.0, false}, {0.8, true}, {3.0, false}, {0.8, true}, {3.0, false}});
    auto release = rig.holdQueue();
    rig.detector->startDetectingEndpoints();
    rig.send(audio, audio.size() * 2);
    release.set_value();
    rig.settle(env);
    EXPECT_EQ(rig.delegate->events, (std::vector<unsigned long>{VQDAudioEventVoiceStarted, VQDAudioEventEndOfSpeech}));
    EXPECT_EQ(rig.detector->mode(), VQDAudioEventDetectorModeIdle);

    rig.detector->startDetectingEndpoints();
    rig.settle(env);
    ASSERT_EQ(rig.delegate->events.size(), 4u);
    EXPECT_EQ(rig.delegate->events[2], VQDAudioEventVoiceStarted);
    EXPECT_EQ(rig.delegate->events[3], VQDAudioEventEndOfSpeech);
    EXPECT_NEAR(rig.delegate->timings[3].speechStart, 4.8, 0.1);
    EXPECT_NEAR(rig.delegate->timings[3].speechEnd, 5.6, 0.1);
}

// A floor that opens louder moves the voice-activity search start on silence alone; that is
// no voice start.
TEST(AudioEventDetector, SilenceThatMovesTheSearchStartIsNoVoice) {
    TestEnvironment env;
    DetectorRig rig(16000);
    rig.detector->startDetectingEndpoints();
    rig.settle(env);
    auto audio = vadtest::synth(16000, {{0.05, false}}, 5, 200.0);
    const auto rest = vadtest::synth(16000, {{6.0, false}}, 6, 20.0);
    audio.insert(audio.end(), rest.begin(), rest.end());
    rig.send(audio);
    rig.settle(env);
    EXPECT_TRUE(rig.delegate->events.empty());
    EXPECT_EQ(rig.detector->mode(), VQDAudioEventDetectorModeAwaitAudioStart);
}

// Cancel idles the detector and drops the voice-activity state; the settings read at a start
// apply from the next start; a delegate without the method loses the events, not the modes.
TEST(AudioEventDetector, CancelRestartAndModesInBetween) {
    TestEnvironment env;
    const auto speech = vadtest::synth(16000, {{1.0, false}, {0.8, true}, {2.0, false}});
    DetectorRig rig(16000);
    rig.detector->startDetectingEndpoints();
    rig.settle(env);
    // 1.5 s: voice has started, its end is not decided yet.
    rig.send(std::vector<std::int16_t>(speech.begin(), speech.begin() + 24000));
    rig.settle(env);
    EXPECT_EQ(rig.delegate->events, std::vector<unsigned long>{VQDAudioEventVoiceStarted});
    EXPECT_EQ(rig.detector->mode(), VQDAudioEventDetectorModeAwaitAudioEnd);
    rig.detector->setFrameLength(50); // half a second, from the next start on
    rig.detector->cancelAllDectection();
    rig.send(std::vector<std::int16_t>(speech.begin() + 24000, speech.end()));
    rig.settle(env);
    EXPECT_EQ(rig.detector->mode(), VQDAudioEventDetectorModeIdle);
    EXPECT_EQ(rig.delegate->events.size(), 1u);

    // A fresh run: the same speech again, now ended after half a second of non-voice.
    rig.detector->audioSourceWillBeginSending(nullptr);
    rig.detector->startDetectingEndpoints();
    rig.settle(env);
    rig.send(speech);
    rig.settle(env);
    ASSERT_EQ(rig.delegate->events.size(), 3u);
    EXPECT_EQ(rig.delegate->events[1], VQDAudioEventVoiceStarted);
    EXPECT_EQ(rig.delegate->events[2], VQDAudioEventEndOfSpeech);
    EXPECT_LE(rig.delegate->timings[2].decidedAt, 1.8 + 1.0);

    // A second start throws the voice-activity state away: the speech heard before it no longer
    // ends on the quiet that follows.
    rig.detector->audioSourceWillBeginSending(nullptr);
    rig.detector->startDetectingEndpoints();
    rig.settle(env);
    rig.send(std::vector<std::int16_t>(speech.begin(), speech.begin() + 24000));
    rig.settle(env);
    ASSERT_EQ(rig.delegate->events.size(), 4u);
    rig.detector->startDetectingEndpoints();
    rig.send(vadtest::synth(16000, {{3.0, false}}, 8));
    rig.settle(env);
    EXPECT_EQ(rig.delegate->events.size(), 4u);
    EXPECT_EQ(rig.detector->mode(), VQDAudioEventDetectorModeAwaitAudioStart);

    DetectorRig mute(16000);
    mute.delegate->responds = false;
    mute.detector->startDetectingEndpoints();
    mute.settle(env);
    mute.send(std::vector<std::int16_t>(speech.begin(), speech.begin() + 24000));
    mute.settle(env);
    EXPECT_EQ(mute.detector->mode(), VQDAudioEventDetectorModeAwaitAudioEnd);
    mute.send(std::vector<std::int16_t>(speech.begin() + 24000, speech.end()));
    mute.send(vadtest::synth(16000, {{1.0, false}}));
    mute.settle(env);
    EXPECT_EQ(mute.detector->mode(), VQDAudioEventDetectorModeIdle);
    EXPECT_TRUE(mute.delegate->events.empty());
}

// The finish, cancel and caught-up handlers each run once, on the main queue, behind the
// audio already queued. Audio sent while the start still waits on a busy queue is kept.
TEST(AudioEventDetector, HandlersRunOnceOnTheMainQueue) {
    TestEnvironment env;
    DetectorRig rig(16000);
    auto release = rig.holdQueue();
    rig.detector->startDetectingEndpoints();
    rig.send(vadtest::synth(16000, {{1.0, false}, {0.8, true}}));
    release.set_value();
    int finished = 0, cancelled = 0, caughtUp = 0;
    bool onMain = true;
    bool finishedTrue = false;
    bool voiceBeforeCaughtUp = false;
    rig.detector->audioSourceRunBlockWhenCaughtUp(nullptr, [&] {
        ++caughtUp;
        onMain = onMain && platform::RunLoop::isMainThread();
        voiceBeforeCaughtUp = !rig.delegate->events.empty();
    });
    rig.detector->audioSourceDidFinishSending(nullptr, [&](bool ok) {
        ++finished;
        finishedTrue = ok;
        onMain = onMain && platform::RunLoop::isMainThread();
    });
    rig.detector->audioSourceDidCancel(nullptr, [&] {
        ++cancelled;
        onMain = onMain && platform::RunLoop::isMainThread();
    });
    rig.detector->audioSourceDidFinishSending(nullptr, nullptr);
    ASSERT_TRUE(env.runUntil([&] { return finished && cancelled && caughtUp; }));
    rig.settle(env);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(finishedTrue);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(caughtUp, 1);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(voiceBeforeCaughtUp);
}

// As a destination of the SDK's audio manager: host-fed 44.1 kHz audio reaches the detector at
// the manager's 16 kHz output rate, and the events follow the speech.
TEST(AudioEventDetector, ListensThroughTheAudioManager) {
    TestEnvironment env;
    auto manager = VQAudioManager::instance();
    manager->configureWithPreferredInputSampleRate(44100, 16000, false, false, false, true);
    auto delegate = std::make_shared<EventRecordingDelegate>();
    auto detector = std::make_shared<VQDAudioEventDetector>(150, 150, manager->outputSampleRate());
    detector->setDelegate(delegate);
    manager->addAudioDestination(detector);
    detector->startDetectingEndpoints();
    std::optional<platform::Error> startError;
    bool started = false;
    manager->startListeningWithCompletionHandler([&](std::optional<platform::Error> e) {
        started = true;
        startError = std::move(e);
    });
    ASSERT_TRUE(env.runUntil([&] { return started; }));
    ASSERT_FALSE(startError);
    const auto audio = vadtest::synth(44100, {{1.0, false}, {0.8, true}, {2.5, false}});
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(audio.data());
    for (std::size_t at = 0; at < audio.size() * 2; at += 2048) {
        const std::size_t n = std::min<std::size_t>(2048, audio.size() * 2 - at);
        manager->writeRawAudioData(std::make_shared<const platform::Data>(bytes + at, bytes + at + n));
    }
    ASSERT_TRUE(env.runUntil([&] { return delegate->events.size() == 2; }));
    EXPECT_EQ(delegate->events, (std::vector<unsigned long>{VQDAudioEventVoiceStarted, VQDAudioEventEndOfSpeech}));
    EXPECT_NEAR(delegate->timings[1].speechStart, 1.0, 0.1);
    EXPECT_NEAR(delegate->timings[1].speechEnd, 1.8, 0.1);
    bool stopped = false;
    manager->stopListeningWithCompletionHandler([&](std::optional<platform::Error>) { stopped = true; });
    ASSERT_TRUE(env.runUntil([&] { return stopped; }));
    manager->removeAudioDestination(detector);
    env.drain();
}

// After the phrase the detector idles but its held audio goes on: a query that joins late gets
// every sample from the end of the block the phrase was spotted in, then the live stream; spotting
// again drops the mark, so a later joiner gets the live stream only.
TEST(AudioEventDetector, HoldsTheAudioAfterThePhraseForTheQuery) {
    TestEnvironment env;
    auto model = scriptedPhraseModel();
    DetectorRig rig(16000, &model);
    rig.detector->startDetectingHotPhrase();
    rig.settle(env);
    // Each sample tells its own position.
    std::vector<std::int16_t> stream(16000 * 4);
    for (std::size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<std::int16_t>(i % 30000);
    const std::vector<std::int16_t> spoken(stream.begin(), stream.begin() + 16000 * 2);
    const std::vector<std::int16_t> idle(stream.begin() + 16000 * 2, stream.begin() + 16000 * 3);
    const std::vector<std::int16_t> live(stream.begin() + 16000 * 3, stream.end());
    rig.send(spoken);
    rig.settle(env);
    ASSERT_EQ(rig.delegate->events, std::vector<unsigned long>{VQDAudioEventHotPhrase});
    EXPECT_TRUE(rig.detector->heldAudio()->hasMark());
    const auto mark = static_cast<std::size_t>(rig.delegate->timings[0].decidedAt * 16000 + 0.5);
    rig.send(idle);
    rig.settle(env);

    auto query = std::make_shared<SdkAudioRecorder>();
    rig.detector->heldAudio()->join(query);
    rig.send(live);
    rig.settle(env);
    EXPECT_EQ(query->controlEvents(), (std::vector<std::string>{"rate 16000", "begin"}));
    const auto heard = query->bytes();
    const auto* expected = reinterpret_cast<const std::uint8_t*>(stream.data() + mark);
    ASSERT_EQ(heard.size(), (stream.size() - mark) * 2);
    EXPECT_TRUE(std::equal(heard.begin(), heard.end(), expected));
    EXPECT_FALSE(rig.detector->heldAudio()->hasMark());

    // The stream's finish finishes the query too.
    rig.detector->audioSourceDidFinishSending(nullptr, nullptr);
    EXPECT_EQ(query->controlEvents().back(), "finish");

    // A phrase no query came for is dropped when spotting starts again.
    auto again = scriptedPhraseModel();
    DetectorRig next(16000, &again);
    next.detector->startDetectingHotPhrase();
    next.send(spoken);
    next.settle(env);
    ASSERT_TRUE(next.detector->heldAudio()->hasMark());
    next.detector->startDetectingHotPhrase();
    next.settle(env);
    EXPECT_FALSE(next.detector->heldAudio()->hasMark());
    auto late = std::make_shared<SdkAudioRecorder>();
    next.detector->heldAudio()->join(late);
    next.send(idle);
    next.settle(env);
    EXPECT_EQ(late->bytes().size(), idle.size() * 2);
}
