/*
 * Exercises the audio manager from start to stop, in raw mode, where the host writes the PCM, and
 * in microphone mode, where a file stands in for the hardware. A test sets up its environment
 * first, configures the singleton manager, starts listening, feeds or waits for audio, and then
 * looks at destinations, session state and notifications. Starts and stops finish asynchronously,
 * so the helpers run the environment until the completion handler has been called. The tests also
 * cover failed starts, system events that suspend and restart listening, speech that delays a
 * stop, input levels and cached cue sounds.
 */
#include "SdkAudioRecorder.h"
#include "VQQuillo/VQAudioManager.h"
#include "VQQuillo/VQErrors.h"
#include "VQQuillo/VQSpeechManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/AudioIOUnit.h"
#include "platform/media/AudioSession.h"
#include "platform/media/SpeechSynthesizer.h"
#include "platform/system/ApplicationHost.h"
#include "platform/system/Bundle.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

using platform::AudioSession;
using platform::TestEnvironment;

namespace {

// Holds the result of one start or stop. An empty `error` means success once `called` is true;
// before that it means nothing.
struct Completion {
    bool called = false;
    std::optional<platform::Error> error;
    // The returned handler keeps a pointer to this object, so the object must stay in place and
    // alive until the handler has run.
    VQAudioManager::CompletionHandler handler() {
        return [this](std::optional<platform::Error> e) {
            called = true;
            error = std::move(e);
        };
    }
};

// Counts notifications by name, on the posting thread. Its observations end with it (the last
// member, so they go first): a post that comes after a test has ended early must find nothing.
struct Posted {
    std::mutex mutex;
    std::map<std::string, int> counts;
    std::vector<double> levels;
    std::vector<std::string> order;
    std::vector<platform::ScopedObserver> observers;

    explicit Posted(std::initializer_list<const char*> names) {
        auto& center = platform::NotificationCenter::defaultCenter();
        for (const char* name : names) {
            observers.emplace_back(center, center.addObserver(name, nullptr, [this, name](const platform::Notification& n) {
                std::lock_guard lock(mutex);
                ++counts[name];
                order.push_back(name);
                // Only real-valued payloads are kept as levels; a notification without the key, or
                // with another type under it, is still counted.
                if (n.userInfo.count(VQNotificationObjectKey) && n.userInfo.at(VQNotificationObjectKey).isReal()) {
                    levels.push_back(n.userInfo.at(VQNotificationObjectKey).doubleValue());
                }
            }));
        }
    }
    int count(const char* name) {
        // Posts may come from another thread, and `operator[]` inserts a zero for a name not seen
        // yet, so even this read needs the lock.
        std::lock_guard lock(mutex);
        return counts[name];
    }
};

// Returns nothing on success, which is why the tests write ASSERT_FALSE around it. The wait keeps
// `done` alive for the handler, and the drain then runs work still pending.
std::optional<platform::Error> startListening(TestEnvironment& env, VQAudioManager& manager) {
    Completion done;
    manager.startListeningWithCompletionHandler(done.handler());
    EXPECT_TRUE(env.runUntil([&] { return done.called; }));
    env.drain();
    return done.error;
}

// Works like `startListening`: an empty result is a clean stop, and an error can come back even
// though the manager has stopped.
std::optional<platform::Error> stopListening(TestEnvironment& env, VQAudioManager& manager) {
    Completion done;
    manager.stopListeningWithCompletionHandler(done.handler());
    EXPECT_TRUE(env.runUntil([&] { return done.called; }));
    env.drain();
    return done.error;
}

// The microphone: a file read as fast as the chain takes it, at the session's rate.
void fileMicrophone(TestEnvironment& env, const std::vector<std::int16_t>& samples, unsigned rate,
                    platform::AudioCaptureUnit::Pacing pacing = platform::AudioCaptureUnit::Pacing::AsFastAsPossible) {
    // The WAV file and the session get the same rate, so the session reports the hardware rate
    // that the samples were made for.
    auto path = env.dataRoot() / "microphone.wav";
    testsupport::writeWav(path, samples, rate);
    platform::AudioIOUnit::setHardwareInputFile(path, pacing);
    AudioSession::sharedInstance().setSampleRate(rate);
}

// The last argument, false here and true in `configureRaw`, chooses where the audio comes from:
// the capture unit or `writeRawAudioData`.
void configureMicrophone(VQAudioManager& manager, double rate = 16000) {
    manager.configureWithPreferredInputSampleRate(16000, rate, false, true, true, false);
}

void configureRaw(VQAudioManager& manager, double inputRate, double outputRate = 16000) {
    manager.configureWithPreferredInputSampleRate(inputRate, outputRate, false, true, true, true);
}

} // namespace

// Follows a 44.1 kHz tone to one destination added before the start, one that joins midway and one
// added after the stop. It checks what each hears, and that raw mode works without touching the
// audio session.
TEST(AudioManager, RawModeCarriesTheHostsPCMToEveryDestinationAtTheOutputRate) {
    TestEnvironment env;
    auto manager = VQAudioManager::instance();
    configureRaw(*manager, 44100);
    EXPECT_EQ(manager->hardwareSampleRate(), 44100);
    EXPECT_EQ(manager->outputSampleRate(), 16000);
    auto early = std::make_shared<SdkAudioRecorder>();
    manager->addAudioDestination(early);
    ASSERT_FALSE(startListening(env, *manager));
    EXPECT_TRUE(manager->isListening());

    auto tone = testsupport::toneSamples(1000, 44100, 1.0);
    auto late = std::make_shared<SdkAudioRecorder>();
    // Counted in samples, not bytes: one second at 44.1 kHz makes 44 writes, the last one short,
    // and the late destination joins before the 21st.
    const std::size_t hostBuffer = 1024;
    for (std::size_t at = 0; at < tone.size(); at += hostBuffer) {
        if (at == hostBuffer * 20) {
            // Joins while listening, once some audio has passed the fan-out.
            ASSERT_TRUE(env.runUntil([&] { return !early->bytes().empty(); }));
            manager->addAudioDestination(late);
        }
        manager->writeRawAudioData(pcmData(tone, at, hostBuffer));
    }
    // A null buffer must be ignored; the length check below would notice if it ended or disturbed
    // the stream.
    manager->writeRawAudioData(nullptr);
    ASSERT_FALSE(stopListening(env, *manager));
    EXPECT_EQ(manager->state(), VQAudioManagerStateStopped);

    // Everything written before the stop arrived, then the finish.
    auto events = early->controlEvents();
    ASSERT_EQ(events, (std::vector<std::string>{"rate 16000", "begin", "finish+handler"}));
    auto heard = testsupport::samplesFromBytes(early->bytes());
    // The tolerance is one host buffer after conversion: 1024 samples at 44.1 kHz are about 371
    // samples at 16 kHz.
    EXPECT_NEAR(static_cast<double>(heard.size()), 16000.0, 16000 * 1024 / 44100.0);
    EXPECT_NEAR(testsupport::dominantFrequency(heard, 16000), 1000, 20);
    // Joining midway still brings the rate and the begin before the audio, so a destination sees
    // the same control sequence whenever it was added.
    EXPECT_EQ(late->controlEvents(), (std::vector<std::string>{"rate 16000", "begin", "finish+handler"}));
    EXPECT_GT(late->bytes().size(), 0u);
    EXPECT_LT(late->bytes().size(), early->bytes().size());

    // Raw mode leaves the host's session alone.
    EXPECT_EQ(AudioSession::sharedInstance().activationCount(), 0);
    EXPECT_EQ(AudioSession::sharedInstance().deactivationCount(), 0);
    EXPECT_EQ(AudioSession::sharedInstance().category(), AudioSession::kCategoryAmbient);

    // After the stop, writes go nowhere; a destination added while stopped joins at the next start.
    manager->writeRawAudioData(pcmData(tone, 0, hostBuffer));
    auto next = std::make_shared<SdkAudioRecorder>();
    manager->addAudioDestination(next);
    env.drain();
    // `events()` holds control and data entries together, so this says the control entries are
    // still the three seen before.
    EXPECT_EQ(early->events().size(), events.size() + early->data().size());
    EXPECT_TRUE(next->events().empty());
    ASSERT_FALSE(startListening(env, *manager));
    manager->writeRawAudioData(pcmData(tone, 0, hostBuffer * 3));
    ASSERT_FALSE(stopListening(env, *manager));
    EXPECT_EQ(next->controlEvents(), (std::vector<std::string>{"rate 16000", "begin", "finish+handler"}));
    EXPECT_GT(next->bytes().size(), 0u);
}

// Registration does not remove duplicates, so three adds give three entries. Removal goes by
// identity and takes out both entries of `twice`, leaving `other` alone.
TEST(AudioManager, DestinationsRegisteredTwiceAreRemovedTogether) {
    TestEnvironment env;
    auto manager = VQAudioManager::instance();
    configureRaw(*manager, 16000);
    auto twice = std::make_shared<SdkAudioRecorder>();
    auto other = std::make_shared<SdkAudioRecorder>();
    manager->addAudioDestination(twice);
    manager->addAudioDestination(other);
    manager->addAudioDestination(twice);
    EXPECT_EQ(manager->audioDestinations().size(), 3u);
    manager->removeAudioDestination(twice);
    auto left = manager->audioDestinations();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], other);
}

// Breaks one condition of an otherwise working start per case, and expects the matching error, a
// stopped manager, no recorder and an inactive session.
TEST(AudioManager, FailedStartsReportTheirErrorAndLeaveNothingActive) {
    struct Case {
        const char* name;
        // Applied after the microphone and the manager are set up, so that it breaks a start that
        // would otherwise succeed.
        std::function<void(TestEnvironment&, platform::ApplicationHost&)> setUp;
        bool rawMode;
        std::string domain;
        long code;
    };
    // The session cases expect this domain and code back unchanged: the manager passes session
    // errors on instead of wrapping them in its own domain.
    const platform::Error sessionError("AudioSessionErrorDomain", 561017449);
    const Case cases[] = {
        {"permission denied",
         [](auto&, auto&) { AudioSession::sharedInstance().setRecordPermission(platform::RecordPermission::Denied); }, false,
         VQAudioManagerErrorDomain, 1},
        {"permission denied in raw mode",
         [](auto&, auto&) { AudioSession::sharedInstance().setRecordPermission(platform::RecordPermission::Denied); }, true,
         VQAudioManagerErrorDomain, 1},
        {"user refuses",
         [](auto&, auto&) {
             // With the permission undetermined the user has to be asked; a refusal then gives the
             // same code 1 as a permission denied beforehand.
             AudioSession::sharedInstance().setRecordPermission(platform::RecordPermission::Undetermined);
             AudioSession::sharedInstance().setPermissionRequestAnswer(false);
         },
         false, VQAudioManagerErrorDomain, 1},
        {"background", [](auto&, platform::ApplicationHost& host) { host.enterBackground(); }, false, VQAudioManagerErrorDomain,
         2},
        {"category refused", [&](auto&, auto&) { AudioSession::sharedInstance().setCategoryFailure(sessionError); }, false,
         sessionError.domain, sessionError.code},
        {"activation refused", [&](auto&, auto&) { AudioSession::sharedInstance().setActivationFailure(sessionError); }, false,
         sessionError.domain, sessionError.code},
        {"input refused", [&](auto&, auto&) { AudioSession::sharedInstance().setPreferredInputFailure(sessionError); }, false,
         sessionError.domain, sessionError.code},
        {"no capture unit", [](auto&, auto&) { platform::AudioIOUnit::resetForTesting(); }, false, "NSOSStatusErrorDomain",
         1886681407},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        // The host is launched first so that the application is running normally; only the
        // background case moves it away from that state.
        platform::ApplicationHost host(std::make_shared<platform::ApplicationDelegate>());
        ASSERT_TRUE(host.launch());
        fileMicrophone(env, testsupport::toneSamples(440, 16000, 0.5), 16000);
        auto manager = VQAudioManager::instance();
        c.rawMode ? configureRaw(*manager, 16000) : configureMicrophone(*manager);
        // This must follow `fileMicrophone`: the "no capture unit" case resets the unit, and
        // installing the input file afterwards would undo that.
        c.setUp(env, host);
        auto error = startListening(env, *manager);
        ASSERT_TRUE(error);
        EXPECT_TRUE(VQErrorIsEqual(error, c.domain, c.code)) << error->domain << " " << error->code;
        EXPECT_EQ(manager->state(), VQAudioManagerStateStopped);
        EXPECT_FALSE(manager->recordingManager());
        EXPECT_FALSE(AudioSession::sharedInstance().isActive());
    }
}

// Starts with the receiver as output, to show that the manager itself moves the sound to the
// speaker and picks the built-in microphone, then gives the session up on stopping.
TEST(AudioManager, MicrophoneModeSetsUpTheSessionAndReleasesIt) {
    TestEnvironment env;
    AudioSession& session = AudioSession::sharedInstance();
    session.setRouteForTesting(
        platform::AudioSessionRoute{{AudioSession::kPortBuiltInMic}, {AudioSession::kPortBuiltInReceiver}});
    auto tone = testsupport::toneSamples(440, 16000, 0.5);
    fileMicrophone(env, tone, 16000);
    auto manager = VQAudioManager::instance();
    configureMicrophone(*manager);
    auto destination = std::make_shared<SdkAudioRecorder>();
    manager->addAudioDestination(destination);
    Posted posted{VQAudioManagerDidStartNotification, VQAudioManagerWillStopNotification};
    ASSERT_FALSE(startListening(env, *manager));
    EXPECT_EQ(posted.count(VQAudioManagerDidStartNotification), 1);
    EXPECT_TRUE(session.isActive());
    EXPECT_EQ(session.category(), AudioSession::kCategoryPlayAndRecord);
    EXPECT_EQ(session.categoryOptions(), 12u);
    EXPECT_EQ(session.preferredInput(), AudioSession::kPortBuiltInMic);
    EXPECT_EQ(session.preferredDataSource(AudioSession::kPortBuiltInMic), "Front");
    EXPECT_TRUE(session.isOutputOverriddenToSpeaker());
    EXPECT_TRUE(manager->currentAudioCategoryAllowsRecording());
    // Waits for the whole file, 8000 samples or 16000 bytes, so the stop below cannot cut the
    // audio short.
    ASSERT_TRUE(env.runUntil([&] { return destination->bytes().size() == tone.size() * 2; }));

    // A second start while listening changes nothing.
    ASSERT_FALSE(startListening(env, *manager));
    // The repeated start still calls its handler without an error, but posts no second start
    // notification.
    EXPECT_EQ(posted.count(VQAudioManagerDidStartNotification), 1);

    ASSERT_FALSE(stopListening(env, *manager));
    EXPECT_EQ(posted.count(VQAudioManagerWillStopNotification), 1);
    EXPECT_FALSE(session.isActive());
    // Input and output are both at 16 kHz, so the samples must arrive byte for byte; no tolerance
    // is needed.
    EXPECT_EQ(destination->bytes(), *pcmData(tone));
    EXPECT_EQ(destination->controlEvents(), (std::vector<std::string>{"rate 16000", "begin", "finish+handler"}));
}

// The session refuses to deactivate a set number of times. After four refusals the fifth try
// succeeds and the stop reports nothing; after five the tries are used up and the error comes
// back. The manager ends up stopped either way.
TEST(AudioManager, SessionDeactivationIsTriedFiveTimes) {
    const std::pair<int, bool> cases[] = {{4, false}, {5, true}};
    for (const auto& [failures, reported] : cases) {
        SCOPED_TRACE(failures);
        TestEnvironment env;
        fileMicrophone(env, std::vector<std::int16_t>(1600), 16000);
        auto manager = VQAudioManager::instance();
        configureMicrophone(*manager);
        ASSERT_FALSE(startListening(env, *manager));
        platform::Error refused("AudioSessionErrorDomain", 560030580);
        // Set after the start, so the refusals are kept for the deactivation that belongs to the
        // stop.
        AudioSession::sharedInstance().setDeactivationFailure(refused, failures);
        auto error = stopListening(env, *manager);
        EXPECT_EQ(error.has_value(), reported);
        EXPECT_EQ(manager->state(), VQAudioManagerStateStopped);
    }
}

TEST(AudioManager, RouteChangesRestartListeningOnlyForANewHardwareRate) {
    TestEnvironment env;
    // Thirty seconds read in real time keep the microphone busy throughout the test; read at full
    // speed, the file could run out before the route changes.
    fileMicrophone(env, std::vector<std::int16_t>(16000 * 30), 16000, platform::AudioCaptureUnit::Pacing::RealTime);
    auto manager = VQAudioManager::instance();
    configureMicrophone(*manager);
    Posted posted{VQAudioManagerDidStartNotification, VQAudioManagerWillStopNotification};
    ASSERT_FALSE(startListening(env, *manager));

    AudioSession::sharedInstance().simulateRouteChange(2); // headphones out, same rate
    env.drain();
    EXPECT_EQ(posted.count(VQAudioManagerWillStopNotification), 0);
    EXPECT_EQ(manager->operatingInputSampleRate(), 16000);

    // The new rate has to be in place before the route change is announced, because the manager
    // compares rates when it handles the change.
    AudioSession::sharedInstance().setSampleRate(8000);
    AudioSession::sharedInstance().simulateRouteChange(1);
    // The first notification came from the test's own start, so a count of two means the restart
    // has completed.
    ASSERT_TRUE(env.runUntil([&] { return posted.count(VQAudioManagerDidStartNotification) == 2; }));
    EXPECT_EQ(posted.count(VQAudioManagerWillStopNotification), 1);
    EXPECT_TRUE(manager->isListening());
    EXPECT_EQ(manager->operatingInputSampleRate(), 8000);
    // The manager was configured for 16 kHz output, yet the output rate comes down to 8000 with
    // the hardware instead of being converted upwards.
    EXPECT_EQ(manager->outputSampleRate(), 8000);
    EXPECT_EQ(manager->recordingManager()->sampleRate(), 8000);
    ASSERT_FALSE(stopListening(env, *manager));
}

// Runs an interruption and a loss of media services through the same three situations: not
// listening, listening, and stopped by the user beforehand. Only the middle one may restart, so
// the manager has to remember whether the event itself did the stopping.
TEST(AudioManager, EventsRestartOnlyTheListeningTheyStopped) {
    struct Case {
        const char* name;
        std::function<void()> begin;
        std::function<void()> end;
    };
    AudioSession& session = AudioSession::sharedInstance();
    const Case cases[] = {
        {"interruption", [&] { session.simulateInterruption(true); }, [&] { session.simulateInterruption(false); }},
        {"media services", [&] { session.simulateMediaServicesLost(); }, [&] { session.simulateMediaServicesReset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        fileMicrophone(env, std::vector<std::int16_t>(16000 * 30), 16000, platform::AudioCaptureUnit::Pacing::RealTime);
        auto manager = VQAudioManager::instance();
        configureMicrophone(*manager);
        Posted posted{VQAudioManagerDidStartNotification};

        // Never listening: the end of the event does not switch the microphone on.
        c.begin();
        c.end();
        env.drain();
        EXPECT_EQ(manager->state(), VQAudioManagerStateStopped);

        ASSERT_FALSE(startListening(env, *manager));
        c.begin();
        // The event's stop is asynchronous; waiting for it makes sure the end of the event meets a
        // stopped manager.
        ASSERT_TRUE(env.runUntil([&] { return manager->state() == VQAudioManagerStateStopped; }));
        c.end();
        ASSERT_TRUE(env.runUntil([&] { return posted.count(VQAudioManagerDidStartNotification) == 2; }));
        EXPECT_TRUE(manager->isListening());

        // Stopped by the user in between: the end of the event leaves it stopped.
        ASSERT_FALSE(stopListening(env, *manager));
        c.begin();
        c.end();
        env.drain();
        EXPECT_EQ(manager->state(), VQAudioManagerStateStopped);
        // Still two, the test's own start and the one restart; a third would mean the microphone
        // came on against the user's stop.
        EXPECT_EQ(posted.count(VQAudioManagerDidStartNotification), 2);
    }
}

// Leaving the foreground stops the microphone and sets `restartOnActive`; coming back restarts it
// and clears the flag, so that a later activation does not start it again.
TEST(AudioManager, ResigningSuspendsAndBecomingActiveRestarts) {
    TestEnvironment env;
    platform::ApplicationHost host(std::make_shared<platform::ApplicationDelegate>());
    ASSERT_TRUE(host.launch());
    fileMicrophone(env, std::vector<std::int16_t>(16000 * 30), 16000, platform::AudioCaptureUnit::Pacing::RealTime);
    auto manager = VQAudioManager::instance();
    configureMicrophone(*manager);
    ASSERT_FALSE(startListening(env, *manager));
    host.resignActive();
    ASSERT_TRUE(env.runUntil([&] { return manager->state() == VQAudioManagerStateStopped; }));
    EXPECT_TRUE(manager->restartOnActive());
    host.becomeActive();
    ASSERT_TRUE(env.runUntil([&] { return manager->isListening(); }));
    EXPECT_FALSE(manager->restartOnActive());

    // Raw mode follows none of it.
    configureRaw(*manager, 16000);
    // The manager is still listening from the restart above, now configured as raw, so staying on
    // after the drain shows that resigning no longer stops it.
    host.resignActive();
    env.drain();
    EXPECT_TRUE(manager->isListening());
    ASSERT_FALSE(stopListening(env, *manager));
}

// Asks for a stop while speech is playing and checks that the stop's handler waits for the speech
// to end, with and without the manager's own microphone.
TEST(AudioManager, AStopDuringSpeechEndsAfterTheSpeechInBothModes) {
    for (bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "raw mode" : "microphone mode");
        TestEnvironment env;
        // One second of sound per character: "a long answer" has 13 characters, giving 13000
        // samples at rate 1000, or 13 seconds. That leaves the speech playing when the stop is
        // requested.
        platform::SpeechSynthesizer::setSynthesisForTesting([](const std::string& text, const std::string&, unsigned& rate) {
            rate = 1000;
            return std::vector<std::int16_t>(text.size() * 1000, 1);
        });
        fileMicrophone(env, std::vector<std::int16_t>(16000 * 30), 16000, platform::AudioCaptureUnit::Pacing::RealTime);
        auto manager = VQAudioManager::instance();
        raw ? configureRaw(*manager, 16000) : configureMicrophone(*manager);
        ASSERT_FALSE(startListening(env, *manager));
        auto speech = VQSpeechManager::instance();
        speech->speak("a long answer");
        ASSERT_TRUE(speech->isSpeaking());

        Posted posted{VQSpeechManagerDidFinishSpeakingNotification};
        std::vector<std::string> order;
        auto& center = platform::NotificationCenter::defaultCenter();
        posted.observers.emplace_back(
            center, center.addObserver(VQSpeechManagerDidFinishSpeakingNotification, nullptr,
                                       [&](const platform::Notification&) { order.push_back("speech ended"); }));
        Completion stopped;
        // The order is noted before `stopped` is marked as called, so the list is complete when
        // the wait below returns.
        manager->stopListeningWithCompletionHandler([&](std::optional<platform::Error> error) {
            order.push_back("stopped");
            stopped.handler()(error);
        });
        ASSERT_TRUE(env.runUntil([&] { return stopped.called; }));
        EXPECT_FALSE(stopped.error);
        EXPECT_EQ(order, (std::vector<std::string>{"speech ended", "stopped"}));
        EXPECT_FALSE(speech->isSpeaking());
        env.drain();
        EXPECT_EQ(manager->state(), VQAudioManagerStateStopped);
    }
}

// Sends a tone and then silence through the level analysis. Both must post a level, but only the
// tone may count as detected audio.
TEST(AudioManager, LevelsAndDetectedAudioFollowTheInput) {
    struct Case {
        const char* name;
        double amplitude;
        bool audio;
    };
    const Case cases[] = {{"tone", 0.5, true}, {"silence", 0.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        auto manager = VQAudioManager::instance();
        configureRaw(*manager, 16000);
        ASSERT_FALSE(startListening(env, *manager));
        // This comes after the start because the recorder exists only while listening; before it
        // there would be no object to switch the analysis on.
        manager->recordingManager()->setAudioAnalysisEnabled(true);
        EXPECT_EQ(manager->magnitudeThreshold(), 10.0f);
        Posted posted{VQAudioManagerDidDetectLevelNotification, VQAudioManagerDidDetectAudioNotification};
        // 0.064 s at 16 kHz is exactly 1024 samples, so the loop writes a single buffer and
        // exactly one level is expected.
        auto input = testsupport::toneSamples(1000, 16000, 0.064, c.amplitude);
        for (std::size_t at = 0; at < input.size(); at += 1024) {
            manager->writeRawAudioData(pcmData(input, at, 1024));
        }
        env.drain();
        env.advance(0.01);
        env.drain();
        ASSERT_EQ(posted.levels.size(), 1u);
        EXPECT_EQ(posted.levels[0] > 0, c.audio);
        EXPECT_EQ(posted.count(VQAudioManagerDidDetectAudioNotification), c.audio ? 1 : 0);

        manager->recordingManager()->setMusicMode(true);
        // An empty synchronous task returns once the work queued before it is done, so the
        // music-mode change has taken effect when the threshold is read.
        manager->recordingManager()->queue()->sync([] {});
        EXPECT_EQ(manager->magnitudeThreshold(), 0.0f);
        ASSERT_FALSE(stopListening(env, *manager));
        EXPECT_EQ(manager->magnitudeThreshold(), 0.0f); // no recorder after the stop
    }
}

// Follows cached cues through loading, playing, looping, stopping and a restart. The cache is
// emptied at a stop while the names are remembered, so a later start can fill it again from the
// bundle.
TEST(AudioManager, CuesLoadFromTheMainBundleAndLiveWhileListening) {
    TestEnvironment env;
    auto bundle = env.dataRoot() / "bundle";
    std::filesystem::create_directories(bundle);
    platform::Bundle::setMainResourcePath(bundle);
    testsupport::writeToneWav(bundle / "quillo_start.wav", 880, 16000, 0.2);
    testsupport::writeToneWav(bundle / "quillo_stop.wav", 440, 16000, 0.2);
    // Kept outside the bundle on purpose: it can be loaded by path, but a reload by name will not
    // find it.
    testsupport::writeToneWav(env.dataRoot() / "elsewhere.wav", 660, 16000, 1.0);
    auto manager = VQAudioManager::instance();
    configureRaw(*manager, 16000);
    ASSERT_FALSE(startListening(env, *manager));

    manager->cacheAudioWithFileName("quillo_start");
    manager->cacheAudioWithFileName("quillo_stop");
    manager->cacheAudioWithFileName("missing");
    bool loaded = false;
    manager->cacheAudioWithFilePath((env.dataRoot() / "elsewhere.wav").string(), "custom", [&] { loaded = true; });
    EXPECT_TRUE(manager->hasCachedAudioFileName("quillo_start"));
    EXPECT_TRUE(manager->hasCachedAudioFileName("custom"));
    // Checked without running the environment, so the callback must have been called before
    // `cacheAudioWithFilePath` returned.
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(manager->hasCachedAudioFileName("missing"));

    manager->playCachedAudioWithFileName("quillo_start");
    auto start = manager->currentPlayer();
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->isPlaying());
    manager->playCachedAudioWithFileName("never cached"); // stops the current cue, plays nothing
    EXPECT_FALSE(manager->currentPlayer());
    EXPECT_FALSE(start->isPlaying());

    manager->playCachedAudioWithFileName("custom", true);
    // The file lasts one second, so a player still going after 3.5 seconds must be repeating it.
    env.clock().advance(3.5);
    auto custom = manager->currentPlayer();
    EXPECT_TRUE(custom->isPlaying()); // loops
    manager->stopCachedAudioPlayback();
    // An explicit stop keeps the player as the current one and rewinds it, unlike the request for
    // an uncached name above, which leaves no current player.
    EXPECT_EQ(manager->currentPlayer(), custom);
    EXPECT_FALSE(custom->isPlaying());
    EXPECT_EQ(custom->currentTime(), 0);

    ASSERT_FALSE(stopListening(env, *manager));
    for (const char* name : {"quillo_start", "quillo_stop", "custom"}) {
        EXPECT_FALSE(manager->hasCachedAudioFileName(name)) << name;
    }
    // The next start reloads every remembered name from the bundle; "custom" is not there.
    ASSERT_FALSE(startListening(env, *manager));
    EXPECT_TRUE(manager->hasCachedAudioFileName("quillo_start"));
    EXPECT_TRUE(manager->hasCachedAudioFileName("quillo_stop"));
    EXPECT_FALSE(manager->hasCachedAudioFileName("custom"));
    ASSERT_FALSE(stopListening(env, *manager));
}

// Reads the cue files from the source tree and compares the pitch of their two halves: 880 Hz then
// 1318.5 Hz for the start cue, the reverse for the stop cue.
TEST(AudioManager, TheShippedCuesAreShortTonesRisingAtTheStartAndFallingAtTheStop) {
    TestEnvironment env;
    const std::filesystem::path resources = std::filesystem::path(VARNELLO_SOURCE_DIR) / "resources";
    for (const auto& [name, first, second] :
         {std::tuple{"quillo_start", 880.0, 1318.5}, std::tuple{"quillo_stop", 1318.5, 880.0}}) {
        SCOPED_TRACE(name);
        std::ifstream in(resources / (std::string(name) + ".wav"), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // 44 bytes is the size of a plain WAV header; what follows is taken as 16-bit samples, so
        // a cue with extra chunks before its data would be misread.
        ASSERT_GT(bytes.size(), 44u);
        const auto samples = testsupport::samplesFromBytes(std::vector<std::uint8_t>(bytes.begin() + 44, bytes.end()));
        EXPECT_LT(samples.size(), 16000u / 2); // under half a second
        // Splitting in the middle works only if the change of pitch falls near it, since each half
        // is judged by its strongest frequency, within 40 Hz.
        const std::size_t half = samples.size() / 2;
        EXPECT_NEAR(testsupport::dominantFrequency({samples.begin(), samples.begin() + half}, 16000), first, 40);
        EXPECT_NEAR(testsupport::dominantFrequency({samples.begin() + half, samples.end()}, 16000), second, 40);
    }
}
