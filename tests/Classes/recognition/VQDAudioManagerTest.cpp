/*
 * Runs the shared audio manager on files that stand in for the microphone and checks what reaches
 * its recordings, its voice stage and its pre-listening buffer, as well as how it handles the
 * audio session. Capture follows a test clock or reads as fast as it can, while encoding runs on
 * the manager's queue. The tests therefore advance the clock to make audio due and then poll with
 * runUntil until it has come through. The manager is a singleton, so tests that loop over
 * independent recordings reset it between cases.
 */
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/app/PRVRegisteredDefaults.h"
#include "Classes/recognition/NSMutableData+VQDAudioDestination.h"
#include "Classes/recognition/VQDAudioDecoderBase.h"
#include "StageFeeding.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioSession.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using platform::AudioCaptureUnit;
using platform::AudioSession;
using platform::TestEnvironment;
using platform::UserDefaults;

namespace {

struct SpeexStream {
    std::int32_t rate = 0;
    // Starts at -1 because 0 is a valid Speex mode and would hide a header that was never read.
    std::int32_t mode = -1;
    std::vector<std::size_t> frameLengths;
    bool wellFormed = true;
};

// Splits a stream into its 80-byte header and its frames, each led by a two-byte big-endian
// length. With fewer than 80 bytes it reports no frames, so tests can poll it while a recording is
// still growing.
SpeexStream parseSpeex(const platform::Data& data) {
    SpeexStream stream;
    if (data.size() < 80 || std::string(data.begin(), data.begin() + 8) != "Speex   ") {
        stream.wellFormed = false;
        return stream;
    }
    std::memcpy(&stream.rate, data.data() + 36, 4);
    std::memcpy(&stream.mode, data.data() + 40, 4);
    std::size_t at = 80;
    while (at + 2 <= data.size()) {
        std::size_t length = (data[at] << 8) | data[at + 1];
        // A frame that runs past the end is not counted, so the list holds complete frames even
        // when the data stops in the middle of one.
        if (at + 2 + length > data.size()) {
            stream.wellFormed = false;
            break;
        }
        stream.frameLengths.push_back(length);
        at += 2 + length;
    }
    // The last frame must end exactly at the end of the data. A header, the length bytes 00 26 and
    // 38 bytes of frame end at 120; with 121 bytes the stray one makes the stream malformed.
    stream.wellFormed = stream.wellFormed && at == data.size();
    return stream;
}

class VQDAudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::registerAudioDefaults();
        tone_ = env_.dataRoot() / "tone.wav";
        // Two seconds at 44100 Hz are 88200 samples, the number the voice stage tests wait for.
        // Some tests overwrite this file with their own audio before they open it.
        testsupport::writeToneWav(tone_, 440, 44100, 2.0);
    }

    std::shared_ptr<VQDAudioManager> managerReading(AudioCaptureUnit::Pacing pacing) {
        // This is the shared instance, so the new input replaces the one an earlier call in the
        // same test has set.
        auto manager = VQDAudioManager::sharedInstance();
        EXPECT_TRUE(manager->audioIO()->setInputFile(tone_, pacing));
        return manager;
    }

    // Records the whole file as fast as it reads and stops once the file has ended.
    platform::Data recordWholeFile(const VQDAudioEncoderOptions& options) {
        auto manager = managerReading(AudioCaptureUnit::Pacing::AsFastAsPossible);
        auto buffer = std::make_shared<NSMutableDataAudioDestination>();
        manager->startSyncRecordingToAudioDestination(buffer, options);
        // The capture closes by itself at the end of the file. Stopping sooner would cut the
        // recording at a point that depends on timing.
        EXPECT_TRUE(env_.runUntil([&] { return !manager->audioIO()->isCapturing(); }));
        bool stopped = false;
        manager->stopRecordingToAudioDestination(buffer, [&] { stopped = true; });
        // The data is complete only once the stop has answered, because the last partial frame is
        // padded and sent during the stop.
        EXPECT_TRUE(env_.runUntil([&] { return stopped; }));
        return buffer->data();
    }

    TestEnvironment env_;
    std::filesystem::path tone_;
};

} // namespace

TEST_F(VQDAudioManagerTest, MusicEncodingOptionsFollowTheSettings) {
    auto& defaults = UserDefaults::standardUserDefaults();
    auto manager = VQDAudioManager::sharedInstance();
    EXPECT_EQ(manager->musicEncodingOptions().codecName, "speex");
    EXPECT_EQ(manager->musicEncodingOptions().sampleRate, 16000u);
    EXPECT_EQ(manager->musicEncodingOptions().speexQuality, 8);
    // The same manager is asked again after the change, so the options must be read from the
    // settings at each call and not kept from the start. The quality of 42 comes back as 10, the
    // upper limit.
    defaults.setObject("wav", "music_encoder_codec");
    defaults.setBool(true, "music_search_8k_cap");
    defaults.setInteger(42, "music_speex_quality");
    EXPECT_EQ(manager->musicEncodingOptions().codecName, "wav");
    EXPECT_EQ(manager->musicEncodingOptions().sampleRate, 8000u);
    EXPECT_EQ(manager->musicEncodingOptions().speexQuality, 10);
}

TEST_F(VQDAudioManagerTest, RecordingAFileGivesASpeexStreamThatDecodesBackToIt) {
    struct Case {
        bool cap8k;
        std::int32_t rate;
        std::int32_t mode;
    };
    // The cap selects the encoding rate, and the rate in turn selects the Speex mode, so each
    // setting must show up in both header fields.
    for (Case c : {Case{true, 8000, 0}, Case{false, 16000, 1}}) {
        SCOPED_TRACE(c.rate);
        UserDefaults::standardUserDefaults().setBool(c.cap8k, "music_search_8k_cap");
        auto data = recordWholeFile(VQDAudioManager::sharedInstance()->musicEncodingOptions());

        SpeexStream stream = parseSpeex(data);
        ASSERT_TRUE(stream.wellFormed);
        EXPECT_EQ(stream.rate, c.rate);
        EXPECT_EQ(stream.mode, c.mode);
        for (std::size_t length : stream.frameLengths) {
            EXPECT_LE(length, static_cast<std::size_t>(c.rate / 40));
        }

        auto decoder = VQDAudioDecoderBase::decoderForAudioData(data);
        ASSERT_TRUE(decoder);
        StageOutput decoded = feedStage(env_, decoder, 0, data);
        EXPECT_EQ(decoded.finished, true);
        auto samples = testsupport::samplesFromBytes(decoded.bytes);
        // The tolerance of 0.02 s is one Speex frame, which leaves room for the padding of the
        // last one.
        EXPECT_NEAR(static_cast<double>(samples.size()) / c.rate, 2.0, 0.02);
        EXPECT_NEAR(testsupport::dominantFrequency(samples, c.rate), 440, 440 * 0.02);
        // The next case changes the cap and starts with a new manager, free of the recording just
        // made.
        VQDAudioManager::resetForTesting();
    }
}

TEST_F(VQDAudioManagerTest, WavRecordingKeepsEverySampleAtTheEncodingRate) {
    auto data = recordWholeFile({"wav", 8000, 0});
    auto decoder = VQDAudioDecoderBase::decoderForAudioData(data);
    ASSERT_TRUE(decoder);
    StageOutput decoded = feedStage(env_, decoder, 0, data);
    // The test passes 0 as the source rate, so the 8000 reported here comes from the WAV stream
    // itself.
    EXPECT_EQ(decoded.rate, 8000u);
    // 88200 samples at 44100 Hz become 88200 * 8000 / 44100 = 16000. The two samples of slack are
    // for the edges of the resampling.
    EXPECT_NEAR(static_cast<double>(decoded.bytes.size() / 2), 16000, 2);
}

TEST_F(VQDAudioManagerTest, WithoutRecordPermissionNothingRecords) {
    // An undecided permission counts like a refused one: recording needs an explicit grant.
    for (auto permission : {platform::RecordPermission::Denied, platform::RecordPermission::Undetermined}) {
        AudioSession::sharedInstance().setRecordPermission(permission);
        auto manager = managerReading(AudioCaptureUnit::Pacing::AsFastAsPossible);
        auto buffer = std::make_shared<NSMutableDataAudioDestination>();
        manager->startSyncRecordingToAudioDestination(buffer, manager->musicEncodingOptions());
        EXPECT_FALSE(manager->audioIO()->isCapturing());
        EXPECT_FALSE(manager->isRecording());
        bool stopped = false;
        // A stop must answer even for a destination whose recording never began, or its caller
        // would wait forever.
        manager->stopRecordingToAudioDestination(buffer, [&] { stopped = true; });
        EXPECT_TRUE(env_.runUntil([&] { return stopped; }));
        // Not even the codec's header may reach the destination.
        EXPECT_EQ(buffer->length(), 0u);
    }
}

TEST_F(VQDAudioManagerTest, StopDeliversEverythingThenCompletes) {
    auto manager = managerReading(AudioCaptureUnit::Pacing::RealTime);
    auto destination = std::make_shared<AudioEventRecorder>();
    manager->startSyncRecordingToAudioDestination(destination, manager->musicEncodingOptions());
    EXPECT_TRUE(manager->isRecording());
    env_.advance(1.0); // 43 capture buffers of 1024 samples are due
    const std::size_t captured = 43 * 1024;
    // 43 buffers are 44032 samples, or 15975 at 16000 Hz. That is 49 whole frames of 320 and a
    // rest of 295 samples. Multiplying before dividing keeps the integer arithmetic from losing
    // samples early.
    const std::size_t wholeFrames = captured * 16000 / 44100 / 320;
    // Advancing the clock only makes the buffers due. The encoder works through them on another
    // queue, so the test waits for the frames themselves.
    ASSERT_TRUE(env_.runUntil([&] { return parseSpeex(destination->bytes()).frameLengths.size() >= wholeFrames; }));

    // Both values are taken inside the completion, so they show what had arrived at that moment
    // and not what trickled in later. The event list also tells the wait below that the completion
    // has run.
    std::vector<std::string> eventsAtCompletion;
    std::size_t bytesAtCompletion = 0;
    manager->stopRecordingToAudioDestination(destination, [&] {
        eventsAtCompletion = destination->controlEvents();
        bytesAtCompletion = destination->bytes().size();
    });
    ASSERT_TRUE(env_.runUntil([&] { return !eventsAtCompletion.empty(); }));
    EXPECT_EQ(eventsAtCompletion, (std::vector<std::string>{"rate 16000", "begin", "finish"}));
    // The partial last frame went out padded before the completion.
    EXPECT_EQ(parseSpeex(destination->bytes()).frameLengths.size(), wholeFrames + 1);
    EXPECT_FALSE(manager->isRecording());

    // Another second of audio becomes due here. If the stopped recording still listened, the byte
    // count would grow past the one saved at completion.
    env_.advance(1.0);
    env_.drain();
    EXPECT_EQ(destination->bytes().size(), bytesAtCompletion);
    EXPECT_FALSE(manager->audioIO()->isCapturing()); // nothing else listens
}

TEST_F(VQDAudioManagerTest, CancelDeliversNothingMore) {
    auto manager = managerReading(AudioCaptureUnit::Pacing::RealTime);
    auto cancelled = std::make_shared<AudioEventRecorder>();
    auto kept = std::make_shared<NSMutableDataAudioDestination>();
    manager->startSyncRecordingToAudioDestination(cancelled, manager->musicEncodingOptions());
    // Two recordings share one microphone with encoders at different rates, so cancelling one must
    // leave the other's chain untouched.
    manager->startSyncRecordingToAudioDestination(kept, {"speex", 8000, 8});
    env_.advance(0.5);
    // Half a second brings 21 capture buffers, enough for 24 whole frames at 16000 Hz. Waiting for
    // 20 makes sure that the cancel hits a stream in full flow.
    ASSERT_TRUE(env_.runUntil([&] { return parseSpeex(cancelled->bytes()).frameLengths.size() >= 20; }));

    bool done = false;
    manager->cancelRecordingToAudioDestination(cancelled, [&] { done = true; });
    ASSERT_TRUE(env_.runUntil([&] { return done; }));
    // Saved after the cancel has answered; from here on neither the events nor the bytes may
    // change.
    auto events = cancelled->events();
    auto bytes = cancelled->bytes();
    EXPECT_EQ(events.back(), "cancel");

    // The other recording goes on.
    std::size_t keptBefore = kept->length();
    env_.advance(0.5);
    // Growth in the other recording proves that new audio went through the manager, which gives
    // the unchanged values below their meaning.
    EXPECT_TRUE(env_.runUntil([&] { return kept->length() > keptBefore; }));
    EXPECT_EQ(cancelled->events(), events);
    EXPECT_EQ(cancelled->bytes(), bytes);
    EXPECT_TRUE(manager->isRecording());
    bool stopped = false;
    manager->stopRecordingToAudioDestination(kept, [&] { stopped = true; });
    EXPECT_TRUE(env_.runUntil([&] { return stopped; }));
}

TEST_F(VQDAudioManagerTest, PrebufferedAudioLeadsARecordingWhenAsked) {
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setDouble(1.0, "max_prebuffer_duration");
    auto manager = managerReading(AudioCaptureUnit::Pacing::RealTime);
    manager->prebufferingSettingsUpdated(); // pre-listening starts the microphone
    // The voice stage sits beside the buffer and tells when every due capture buffer is through.
    auto voice = std::make_shared<AudioEventRecorder>();
    manager->setQuilloDestination(voice);
    manager->enableQuilloDestination(true);
    env_.drain();
    EXPECT_TRUE(manager->audioIO()->isCapturing());
    EXPECT_FALSE(manager->isRecording());
    env_.advance(1.5); // 64 capture buffers
    // 1.5 s at 44100 Hz is 66150 samples, or 64 whole buffers of 1024. At two bytes a sample the
    // voice stage must have received 131072 bytes.
    ASSERT_TRUE(env_.runUntil([&] { return voice->bytes().size() == 64 * 1024 * 2; }));
    auto prebuffer = manager->prebufferCoordinator();
    // About 1.49 s has been heard, but the buffer keeps no more than the configured second.
    EXPECT_DOUBLE_EQ(prebuffer->bufferedDuration(), 1.0);

    auto buffer = std::make_shared<NSMutableDataAudioDestination>();
    // The last argument asks for the buffered audio, and the result tells how many seconds of it
    // went in.
    double included = manager->startSyncRecordingToAudioDestination(buffer, manager->musicEncodingOptions(), true);
    EXPECT_DOUBLE_EQ(included, 1.0);
    bool stopped = false;
    manager->stopRecordingToAudioDestination(buffer, [&] { stopped = true; });
    ASSERT_TRUE(env_.runUntil([&] { return stopped; }));
    // The clock stands still between start and stop, so the recording consists of the buffered
    // second alone: 50 frames of 20 ms.
    EXPECT_EQ(parseSpeex(buffer->data()).frameLengths.size(), 50u);
    EXPECT_TRUE(manager->audioIO()->isCapturing()); // pre-listening goes on

    defaults.setBool(false, "allow_prebuffering");
    // Both listeners have to go before the microphone closes. With the voice stage still on, the
    // capture would continue although the buffer's maximum is 0.
    manager->enableQuilloDestination(false);
    manager->prebufferingSettingsUpdated();
    EXPECT_EQ(prebuffer->maximumPrebufferDuration(), 0);
    EXPECT_TRUE(env_.runUntil([&] { return !manager->audioIO()->isCapturing(); }));
}

// A file standing in for the microphone is for what listens to it: pre-listening alone leaves it
// shut, and the voice stage, once it listens, hears the file from its first sample.
TEST_F(VQDAudioManagerTest, AFileMicrophoneOpensForWhatListensAndIsHeardFromItsStart) {
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setDouble(1.0, "max_prebuffer_duration");
    std::vector<std::int16_t> samples(4410);
    // The samples count from 1 to 4410, so no two are alike and a lost, repeated or shifted one
    // shows at once. The length is not a multiple of 1024, so the short last buffer must arrive
    // too.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i + 1);
    const auto path = env_.dataRoot() / "counting.wav";
    testsupport::writeWav(path, samples, 44100);
    auto manager = VQDAudioManager::sharedInstance();
    auto unit = AudioCaptureUnit::fileDevice(path);
    ASSERT_TRUE(unit);
    manager->audioIO()->setCaptureUnit(std::move(unit).value());
    manager->prebufferingSettingsUpdated();
    env_.drain();
    // Pre-listening is allowed by its settings here, and the file stays closed all the same, since
    // no voice stage or recording has asked for it.
    EXPECT_FALSE(manager->audioIO()->isCapturing());

    auto voice = std::make_shared<AudioEventRecorder>();
    manager->setQuilloDestination(voice);
    manager->enableQuilloDestination(true);
    env_.advance(0.2);
    ASSERT_TRUE(env_.runUntil([&] { return voice->bytes().size() >= samples.size() * 2; }));
    const auto heard = testsupport::samplesFromBytes(voice->bytes());
    // The wait above guarantees at least as many samples as the file has, so the comparison stays
    // inside the heard data. Anything after them is not compared.
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), heard.begin()));
    manager->enableQuilloDestination(false);
    EXPECT_TRUE(env_.runUntil([&] { return !manager->audioIO()->isCapturing(); }));
}

// The launch sets the audio up on the audio queue while the program chooses its input, and again
// once the application is active; pre-listening may hear a file before its search begins. However
// those fall, the search hears the file from its start: an input read as fast as it goes is left
// shut until the search opens it. Only a capture under way leads a search in: an input that
// ended before the search leaves it nothing to hear.
TEST_F(VQDAudioManagerTest, ASearchHearsTheFileHoweverTheAudioSetUpFallsAroundItsStart) {
    // The lead-in is part of the searched time: with 0.5 s heard in advance, the search still
    // covers all 1.5 s of the file. A file that ended before the search contributes neither.
    struct Case {
        const char* name;
        AudioCaptureUnit::Pacing pacing;
        double fileSeconds;
        bool setUpAfterInput; // the launch's set-up finds the input in place
        double heardBefore;   // test-clock seconds pre-listening hears before the search starts
        double leadIn;        // seconds of buffered audio the search starts with
        double searched;      // seconds of audio in the search
    };
    const auto fast = AudioCaptureUnit::Pacing::AsFastAsPossible;
    const auto realTime = AudioCaptureUnit::Pacing::RealTime;
    const Case cases[] = {
        {"fast, set up first", fast, 1.5, false, 0, 0, 1.5},
        {"fast, set up after", fast, 1.5, true, 0, 0, 1.5},
        {"fast, longer than the buffer", fast, 3.0, true, 0, 0, 3.0},
        {"real time, partly heard before", realTime, 1.5, true, 0.5, 0.5, 1.5},
        {"real time, over before", realTime, 1.5, true, 2.0, 0, 0},
    };
    // Real time hands over whole capture buffers: what was heard is due ones, up to a buffer short.
    const double kBuffer = static_cast<double>(AudioCaptureUnit::kFramesPerBuffer) / 44100;
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setDouble(1.0, "max_prebuffer_duration");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VQDAudioManager::resetForTesting();
        testsupport::writeToneWav(tone_, 440, 44100, c.fileSeconds);
        auto manager = VQDAudioManager::sharedInstance();
        auto setUp = [&] {
            manager->prebufferingSettingsUpdated();
            manager->attemptAudioSetup();
            env_.drain();
        };
        // Setting up before the input is chosen lets pre-listening find no file yet; setting up
        // after it lets it find one. Exactly one of the two calls runs in each case.
        if (!c.setUpAfterInput) setUp();
        ASSERT_TRUE(manager->audioIO()->setInputFile(tone_, c.pacing));
        if (c.setUpAfterInput) setUp();
        auto prebuffer = manager->prebufferCoordinator();
        env_.advance(c.heardBefore);
        // A fast input must still be shut at this point, and a real-time one that is over must
        // have closed. Otherwise the wait is for the lead-in to collect in the buffer.
        if (c.pacing == fast || c.heardBefore >= c.fileSeconds)
            ASSERT_TRUE(env_.runUntil([&] { return !manager->audioIO()->isCapturing(); }));
        else
            ASSERT_TRUE(env_.runUntil([&] { return prebuffer->bufferedDuration() >= c.leadIn - kBuffer; }));
        setUp(); // the application became active

        auto buffer = std::make_shared<NSMutableDataAudioDestination>();
        EXPECT_NEAR(manager->startSyncRecordingToAudioDestination(buffer, manager->musicEncodingOptions(), true), c.leadIn,
                    kBuffer);
        // Makes the rest of a real-time file due, so that the capture can reach its end and close.
        env_.advance(c.fileSeconds);
        ASSERT_TRUE(env_.runUntil([&] { return !manager->audioIO()->isCapturing(); }));
        bool stopped = false;
        manager->stopRecordingToAudioDestination(buffer, [&] { stopped = true; });
        ASSERT_TRUE(env_.runUntil([&] { return stopped; }));
        // Speex makes 50 frames a second, so 1.5 s gives 75. One frame either way allows for the
        // padded last frame and for buffer edges.
        EXPECT_NEAR(static_cast<double>(parseSpeex(buffer->data()).frameLengths.size()), c.searched * 50, 1);
    }
}

// A stop that asks about it cancels a recording that got no audio, so its destination never ends
// an empty stream as a whole one; one that got any audio finishes as any stop does.
TEST_F(VQDAudioManagerTest, AStopCancelsARecordingThatGotNoAudioWhenAskedTo) {
    // The middle case shows that cancelling is optional: without the extra handler an empty
    // recording finishes as usual. The last one shows that a single sample is enough to count as
    // audio.
    struct Case {
        const char* name;
        std::size_t samples;
        bool asked;
        std::string last; // the destination's last control event
        bool nothingRecorded;
    };
    const Case cases[] = {
        {"empty file, asked", 0, true, "cancel", true},
        {"empty file, not asked", 0, false, "finish", false},
        {"one sample, asked", 1, true, "finish", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VQDAudioManager::resetForTesting();
        // Overwrites the fixture's tone, which managerReading opens next. Zero samples give a
        // valid file that ends as soon as it is read.
        testsupport::writeWav(tone_, std::vector<std::int16_t>(c.samples, 1000), 16000);
        auto manager = managerReading(AudioCaptureUnit::Pacing::AsFastAsPossible);
        auto destination = std::make_shared<AudioEventRecorder>();
        manager->startSyncRecordingToAudioDestination(destination, manager->musicEncodingOptions());
        ASSERT_TRUE(env_.runUntil([&] { return !manager->audioIO()->isCapturing(); }));
        bool stopped = false;
        bool empty = false;
        // The third argument both asks for the check and receives the answer when nothing was
        // recorded. The explicit std::function gives the two branches of the conditional a common
        // type.
        manager->stopRecordingToAudioDestination(
            destination, [&] { stopped = true; }, c.asked ? std::function<void()>([&] { empty = true; }) : nullptr);
        // Either handler ends the wait. The drain after it gives the other one time to run as
        // well, which the two checks below would catch.
        ASSERT_TRUE(env_.runUntil([&] { return stopped || empty; }));
        env_.drain();
        EXPECT_EQ(empty, c.nothingRecorded);
        EXPECT_EQ(stopped, !c.nothingRecorded);
        ASSERT_FALSE(destination->controlEvents().empty());
        EXPECT_EQ(destination->controlEvents().back(), c.last);
    }
}

TEST_F(VQDAudioManagerTest, VoiceStageGetsTheMicrophoneAtTheHardwareRate) {
    auto manager = managerReading(AudioCaptureUnit::Pacing::AsFastAsPossible);
    auto voice = std::make_shared<AudioEventRecorder>();
    manager->setQuilloDestination(voice);
    manager->enableQuilloDestination(true);
    // All 88200 samples arrive at two bytes each, so the voice stage gets the file's own rate and
    // not an encoding rate.
    ASSERT_TRUE(env_.runUntil([&] { return voice->bytes().size() == 88200 * 2; }));
    // Listening by the voice stage opens the microphone but does not count as a recording.
    EXPECT_FALSE(manager->isRecording());
    manager->enableQuilloDestination(false);
    // Switching off answers with no handler, so the test waits for the third control event, the
    // finish.
    ASSERT_TRUE(env_.runUntil([&] { return voice->controlEvents().size() == 3; }));
    EXPECT_EQ(voice->controlEvents(), (std::vector<std::string>{"rate 44100", "begin", "finish"}));
}

TEST_F(VQDAudioManagerTest, VoiceStageSwitchedOnBeforeItIsInstalledGetsTheMicrophone) {
    auto manager = managerReading(AudioCaptureUnit::Pacing::AsFastAsPossible);
    manager->enableQuilloDestination(true); // the voice manager may come first
    env_.drain();
    // Being switched on is not enough: while no voice stage is installed there is nobody to hear
    // the microphone, so it stays shut.
    EXPECT_FALSE(manager->audioIO()->isCapturing());
    auto voice = std::make_shared<AudioEventRecorder>();
    // Installing the stage has to pick up the earlier switch and open the microphone, with no
    // second call to enable it.
    manager->setQuilloDestination(voice);
    ASSERT_TRUE(env_.runUntil([&] { return voice->bytes().size() == 88200 * 2; }));
    manager->enableQuilloDestination(false);
    ASSERT_TRUE(env_.runUntil([&] { return voice->controlEvents().size() == 3; }));
}

TEST_F(VQDAudioManagerTest, MixingCallsSwitchTheSessionOption) {
    auto manager = VQDAudioManager::sharedInstance();
    auto& session = AudioSession::sharedInstance();
    std::optional<bool> answer;
    manager->changeAudioSessonMixWithOthersOverrideIfNeeded([&](bool ok) { answer = ok; });
    // Read without a drain, so the answer must come from within the call.
    EXPECT_EQ(answer, false); // not mixing: answered at once

    bool resumed = false;
    manager->resumePrimaryAudioWithCompletionHandler([&] { resumed = true; });
    ASSERT_TRUE(env_.runUntil([&] { return resumed; }));
    EXPECT_TRUE(session.categoryOptions() & AudioSession::MixWithOthers);
    EXPECT_EQ(session.category(), AudioSession::kCategoryPlayAndRecord);

    // Emptied so that the wait below sees the second answer and not the one left from the first
    // call.
    answer.reset();
    manager->changeAudioSessonMixWithOthersOverrideIfNeeded([&](bool ok) { answer = ok; });
    ASSERT_TRUE(env_.runUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, true);
    EXPECT_FALSE(session.categoryOptions() & AudioSession::MixWithOthers);
}

TEST_F(VQDAudioManagerTest, StopPrimaryAudioAnswersHalfASecondAfterTakingTheSession) {
    auto manager = VQDAudioManager::sharedInstance();
    std::optional<bool> answer;
    manager->stopPrimaryAudioIfNeededWithCompletionHandler([&](bool ok) { answer = ok; });
    // No other audio is playing, so there is nothing to stop and the answer comes within the call.
    EXPECT_EQ(answer, false);

    answer.reset();
    AudioSession::sharedInstance().setOtherAudioPlaying(true);
    manager->stopPrimaryAudioIfNeededWithCompletionHandler([&](bool ok) { answer = ok; });
    // Lets the queued work run before the clock moves, so that the half second is counted from
    // this point.
    env_.drain();
    env_.advance(0.49);
    EXPECT_FALSE(answer.has_value());
    // Brings the clock to 0.51 s. With no answer at 0.49 s, the delay is pinned to within 0.02 s
    // around half a second.
    env_.advance(0.02);
    EXPECT_EQ(answer, true);
    EXPECT_FALSE(AudioSession::sharedInstance().categoryOptions() & AudioSession::MixWithOthers);
}

TEST_F(VQDAudioManagerTest, SetupWaitsForAnActiveApplication) {
    auto manager = VQDAudioManager::sharedInstance();
    bool active = false;
    // The first hook tells the manager whether the application is active. It reads the local
    // variable, so the test can change the answer between the two attempts.
    manager->setHooks({[&] { return active; }, nullptr, nullptr, nullptr});
    manager->attemptAudioSetup();
    env_.drain();
    EXPECT_FALSE(AudioSession::sharedInstance().isActive());
    active = true;
    manager->attemptAudioSetup();
    env_.drain();
    EXPECT_TRUE(AudioSession::sharedInstance().isActive());
    EXPECT_EQ(AudioSession::sharedInstance().category(), AudioSession::kCategoryPlayAndRecord);
}

TEST_F(VQDAudioManagerTest, BluetoothSettingRebuildsTheSessionAroundThePlayer) {
    auto manager = VQDAudioManager::sharedInstance();
    std::vector<std::string> calls;
    manager->setHooks({nullptr, [&] { calls.push_back("pause"); }, [&] { calls.push_back("resume"); }, nullptr});
    // Both the available input and the setting must be in place before the manager is told of the
    // change, because it builds the session from what it finds then.
    AudioSession::sharedInstance().setBluetoothInputAvailable(true);
    UserDefaults::standardUserDefaults().setBool(true, "use_bt_input");
    manager->useBluetoothSettingChanged([&] { calls.push_back("done"); });
    // The wait ends at the third call, and the comparison then fixes the order: the player pauses
    // first and resumes before the caller hears that all is done.
    ASSERT_TRUE(env_.runUntil([&] { return calls.size() == 3; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume", "done"}));
    EXPECT_EQ(AudioSession::sharedInstance().currentRoute().inputs, std::vector<std::string>{AudioSession::kPortBluetoothHFP});
}

TEST_F(VQDAudioManagerTest, ReestablishResetsSpeechOnlyWithPermission) {
    auto manager = VQDAudioManager::sharedInstance();
    int resets = 0;
    manager->setHooks({nullptr, nullptr, nullptr, [&] { ++resets; }});
    // The completion must run in both rounds, but the count of 1 at the end shows that just the
    // granted one resets speech.
    for (auto permission : {platform::RecordPermission::Denied, platform::RecordPermission::Granted}) {
        AudioSession::sharedInstance().setRecordPermission(permission);
        bool done = false;
        manager->reestablishAudioPipelineWithCompletionBlock([&] { done = true; });
        ASSERT_TRUE(env_.runUntil([&] { return done; }));
    }
    EXPECT_EQ(resets, 1);
}

TEST_F(VQDAudioManagerTest, RunBlockOnAudioQueueRunsOnTheManagersQueue) {
    auto manager = VQDAudioManager::sharedInstance();
    std::string label;
    manager->runBlockOnAudioQueue([&] { label = platform::DispatchQueue::current()->label(); });
    env_.drain();
    EXPECT_EQ(label, "com.varnello.audiomanager");
    EXPECT_EQ(VQDAudioManager::sharedInstance(), manager);
}

TEST_F(VQDAudioManagerTest, TheRegisteredDefaultsRecordTheToneAndFillThePreListeningBuffer) {
    // Replaces the test defaults from the fixture with those the application registers, so this
    // test fails if the shipped values can't record or pre-listen.
    UserDefaults::resetForTesting();
    PRVRegisteredDefaults::registerDefaults();
    auto& defaults = UserDefaults::standardUserDefaults();
    const double maximum = defaults.doubleForKey("max_prebuffer_duration");
    ASSERT_GT(maximum, 0);
    // Two seconds longer than the buffer, so the real-time part below, which runs for the maximum
    // plus one second, does not reach the end of the file.
    testsupport::writeToneWav(tone_, 440, 44100, maximum + 2);

    auto data = recordWholeFile(VQDAudioManager::sharedInstance()->musicEncodingOptions());
    auto decoder = VQDAudioDecoderBase::decoderForAudioData(data);
    ASSERT_TRUE(decoder);
    StageOutput decoded = feedStage(env_, decoder, 0, data);
    // Uses the rate the decoder reports, since the registered defaults and not this test choose
    // the encoding rate.
    EXPECT_NEAR(testsupport::dominantFrequency(testsupport::samplesFromBytes(decoded.bytes), decoded.rate), 440, 440 * 0.02);
    // Drops the manager that has read the file at full speed, so pre-listening starts with an
    // empty buffer.
    VQDAudioManager::resetForTesting();

    auto manager = managerReading(AudioCaptureUnit::Pacing::RealTime);
    manager->prebufferingSettingsUpdated();
    env_.drain();
    auto prebuffer = manager->prebufferCoordinator();
    EXPECT_EQ(prebuffer->maximumPrebufferDuration(), maximum);
    // One second more than the buffer holds becomes due, so the oldest audio has to make way and
    // the duration must settle at exactly the maximum.
    env_.advance(maximum + 1);
    ASSERT_TRUE(env_.runUntil([&] { return prebuffer->bufferedDuration() >= maximum; }));
    EXPECT_DOUBLE_EQ(prebuffer->bufferedDuration(), maximum);
}
