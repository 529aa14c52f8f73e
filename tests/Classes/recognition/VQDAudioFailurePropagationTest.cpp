/*
 * Sends 44100 Hz audio down a chain of resampler, Speex encoder and recorder, with or without a
 * fan-out in front, and checks that the recorder hears one terminal event even when the encoder
 * refuses its rate. Rate, begin, audio and the end all enter at the head and travel down from
 * stage to stage. Results are read after a drain, because handlers and late events may still be
 * queued. The second test brings about the same refusal through the shared manager.
 */
#include "AudioEventRecorder.h"
#include "Classes/recognition/NSMutableData+VQDAudioDestination.h"
#include "Classes/recognition/VQDAudioEncoderBase.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/recognition/VQDAudioMultiplexer.h"
#include "Classes/recognition/VQDAudioResampler.h"
#include "StageFeeding.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/AudioSession.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Adds finishes and cancels together, so a destination that hears one of each gives 2 and fails
// just like one that hears the same event twice.
int terminalEvents(const AudioEventRecorder& recorder) {
    auto events = recorder.events();
    return static_cast<int>(std::count(events.begin(), events.end(), "finish") +
                            std::count(events.begin(), events.end(), "cancel"));
}

// source -> [fan-out] -> resampler -> Speex encoder -> recorder, failing at one point or another.
TEST(VQDAudioFailurePropagation, EveryDestinationHearsExactlyOneFinishOrCancel) {
    enum class End { Finish, Cancel };
    // The terminal event need not match how the source ends. Once a refused rate has met audio,
    // the recorder has been finished already, so a later cancel still leaves "finish" as its last
    // event. Without audio nothing has ended the stream yet, and a cancel arrives as "cancel".
    struct Case {
        const char* name;
        unsigned encoderRate; // 8000 and 16000 are the codec's; others it refuses
        bool throughFanOut;
        bool sendAudio;
        End end;
        const char* terminal; // what the recorder hears
        int success;          // the finish handler's answer: 1 true, 0 false, -1 not checked
    };
    const Case cases[] = {
        {"healthy chain, finished", 16000, false, true, End::Finish, "finish", 1},
        {"healthy chain, cancelled", 16000, false, true, End::Cancel, "cancel", -1},
        {"refused rate, audio, finished", 44100, false, true, End::Finish, "finish", -1},
        {"refused rate, audio, cancelled", 44100, false, true, End::Cancel, "finish", -1},
        {"refused rate, no audio, finished", 22050, false, false, End::Finish, "finish", 0},
        {"refused rate, no audio, cancelled", 11025, false, false, End::Cancel, "cancel", -1},
        {"refused rate behind the fan-out, finished", 48000, true, true, End::Finish, "finish", -1},
        {"refused rate behind the fan-out, cancelled", 32000, true, true, End::Cancel, "finish", -1},
        {"refused rate behind the fan-out, no audio", 32000, true, false, End::Finish, "finish", 0},
    };
    // A quarter of a second is 11025 samples or 22050 bytes, which the loop below sends as five
    // blocks of 4096 and a last one of 1570.
    const auto input = pcmBytes(testsupport::toneSamples(440, 44100, 0.25));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::TestEnvironment env;
        auto recorder = std::make_shared<AudioEventRecorder>();
        auto encoder = VQDAudioEncoderBase::encoderOfType("speex");
        encoder->setEncodingOptions({"speex", c.encoderRate, 10});
        // The options, the encoder's rate and the resampler's output carry the same number, so a
        // refusal comes from the rate itself and not from a mismatch between the stages.
        encoder->setSampleRate(c.encoderRate);
        encoder->setAudioDestination(recorder);
        auto resampler = std::make_shared<VQDAudioResampler>();
        resampler->setOutputSampleRate(c.encoderRate);
        resampler->setAudioDestination(encoder);
        // The source talks to whatever head points at. The fan-out takes that place only in the
        // cases that ask for it and then passes everything on to the resampler.
        std::shared_ptr<VQDAudioDestination> head = resampler;
        auto fanOut = std::make_shared<VQDAudioMultiplexer>();
        if (c.throughFanOut) {
            fanOut->addAudioDestination(resampler);
            head = fanOut;
        }

        head->audioSourceSetInputSampleRate(nullptr, 44100);
        head->audioSourceWillBeginSending(nullptr);
        if (c.sendAudio) {
            for (std::size_t at = 0; at < input.size(); at += 4096)
                head->audioSourceAvailableBytes(nullptr, input.data() + at, std::min<std::size_t>(4096, input.size() - at));
        }
        // Empty means that the handler has not run, which differs from an answer of false.
        std::optional<bool> finished;
        bool cancelled = false;
        if (c.end == End::Finish)
            head->audioSourceDidFinishSending(nullptr, [&](bool ok) { finished = ok; });
        else
            head->audioSourceDidCancel(nullptr, [&] { cancelled = true; });
        env.drain();

        EXPECT_EQ(terminalEvents(*recorder), 1);
        // The last event of any kind must be the terminal one, so audio arriving after the end
        // would fail here too.
        EXPECT_EQ(recorder->events().back(), c.terminal);
        if (c.end == End::Finish) {
            ASSERT_TRUE(finished.has_value());
            if (c.success >= 0) {
                EXPECT_EQ(*finished, c.success == 1);
            }
        } else {
            EXPECT_TRUE(cancelled);
        }
        // Of the rates in the table 16000 is the one the codec accepts, so every other case must
        // leave an error on the encoder.
        if (c.encoderRate != 16000) {
            EXPECT_TRUE(encoder->error());
            EXPECT_EQ(recorder->bytes().size(), 0u); // a refused stream sends nothing
        }
    }
}

// The manager's recording at a rate the codec refuses still ends for its destination.
TEST(VQDAudioFailurePropagation, ARefusedRecordingThroughTheManagerStillFinishes) {
    platform::TestEnvironment env;
    testsupport::registerAudioDefaults();
    auto tone = env.dataRoot() / "tone.wav";
    testsupport::writeToneWav(tone, 440, 44100, 1.0);
    auto manager = VQDAudioManager::sharedInstance();
    ASSERT_TRUE(manager->audioIO()->setInputFile(tone, platform::AudioCaptureUnit::Pacing::AsFastAsPossible));

    auto destination = std::make_shared<AudioEventRecorder>();
    // The encoding rate equals the file's 44100 Hz, which the Speex encoder refuses.
    manager->startSyncRecordingToAudioDestination(destination, {"speex", 44100, 10});
    // Waits for the file to end, so that the stop below finds a recording whose audio has already
    // met the refusal.
    ASSERT_TRUE(env.runUntil([&] { return !manager->audioIO()->isCapturing(); }));
    bool stopped = false;
    manager->stopRecordingToAudioDestination(destination, [&] { stopped = true; });
    ASSERT_TRUE(env.runUntil([&] { return stopped; }));
    // Gives a second terminal event time to arrive, so that the count below would catch it.
    env.drain();
    EXPECT_EQ(terminalEvents(*destination), 1);
    EXPECT_EQ(destination->controlEvents().back(), "finish");
}

} // namespace
