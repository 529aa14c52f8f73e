#include "Classes/recognition/VQDAudioResampler.h"
#include "StageFeeding.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

using platform::TestEnvironment;

TEST(VQDAudioResampler, EqualRatesPassTheBytesThroughAndStillAnnounceTheRate) {
    TestEnvironment env;
    auto resampler = std::make_shared<VQDAudioResampler>();
    resampler->setOutputSampleRate(16000);
    auto input = pcmBytes(testsupport::toneSamples(440, 16000, 0.1));
    StageOutput out = feedStage(env, resampler, 16000, input, {333});
    EXPECT_EQ(out.bytes, input);
    EXPECT_EQ(out.control, (std::vector<std::string>{"rate 16000", "begin", "finish"}));
    EXPECT_EQ(out.finished, true);
}

TEST(VQDAudioResampler, ConvertsLengthAndKeepsTheTone) {
    TestEnvironment env;
    struct Case {
        unsigned in;
        unsigned out;
    };
    for (Case c : {Case{48000, 16000}, Case{44100, 8000}, Case{8000, 44100}}) {
        SCOPED_TRACE(std::to_string(c.in) + " to " + std::to_string(c.out));
        auto resampler = std::make_shared<VQDAudioResampler>();
        resampler->setOutputSampleRate(c.out);
        StageOutput out = feedStage(env, resampler, c.in, pcmBytes(testsupport::toneSamples(440, c.in, 2.0)), {1024});
        auto samples = testsupport::samplesFromBytes(out.bytes);
        EXPECT_EQ(out.rate, c.out);
        EXPECT_NEAR(static_cast<double>(samples.size()), 2.0 * c.out, 2);
        EXPECT_NEAR(testsupport::dominantFrequency(samples, c.out), 440, 440 * 0.02);
    }
}

TEST(VQDAudioResampler, FrameLengthSetsTheSizeOfWhatGoesOut) {
    TestEnvironment env;
    auto resampler = std::make_shared<VQDAudioResampler>();
    resampler->setOutputSampleRate(8000);
    resampler->setFrameLengthInSec(0.02);
    StageOutput out = feedStage(env, resampler, 16000, pcmBytes(testsupport::toneSamples(440, 16000, 0.1)));
    ASSERT_EQ(out.chunks.size(), 5u);      // 320 input samples at a time
    EXPECT_EQ(out.bytes.size(), 800u * 2); // 0.1 s at 8 kHz
}

TEST(VQDAudioResampler, CancelDropsHeldAudioAndDetaches) {
    TestEnvironment env;
    auto resampler = std::make_shared<VQDAudioResampler>();
    resampler->setOutputSampleRate(8000);
    resampler->setFrameLengthInSec(0.02);
    auto recorder = std::make_shared<AudioEventRecorder>();
    resampler->setAudioDestination(recorder);
    resampler->audioSourceSetInputSampleRate(nullptr, 16000);
    resampler->audioSourceWillBeginSending(nullptr);
    auto pcm = pcmBytes(testsupport::toneSamples(440, 16000, 0.01)); // half a block: held back
    resampler->audioSourceAvailableBytes(nullptr, pcm.data(), pcm.size());
    bool cancelled = false;
    resampler->audioSourceDidCancel(nullptr, [&] { cancelled = true; });
    resampler->audioSourceAvailableBytes(nullptr, pcm.data(), pcm.size());
    bool finished = true;
    resampler->audioSourceDidFinishSending(nullptr, [&](bool ok) { finished = ok; });
    env.drain();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(recorder->bytes().empty());
    EXPECT_EQ(recorder->controlEvents(), (std::vector<std::string>{"rate 8000", "begin", "cancel"}));
    EXPECT_EQ(resampler->audioDestination(), nullptr);
}
