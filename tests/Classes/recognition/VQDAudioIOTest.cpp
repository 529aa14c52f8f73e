/*
 * Plays PCM through the audio unit on a test clock and checks when its completion runs, how often
 * the stop notification is posted and which hardware rate it reports. The fixture counts the
 * notifications and offers a helper that sends a complete half-second stream. Draining runs queued
 * work without moving the clock, while advancing makes playback progress, so the tests choose
 * exactly how much has been played. The last test joins encoder, decoder, resampler and unit and
 * measures the audio written to a file.
 */
#include "Classes/recognition/VQDAudioIO.h"
#include "Classes/recognition/VQDAudioDecoderBase.h"
#include "Classes/recognition/VQDAudioEncoderBase.h"
#include "Classes/recognition/VQDAudioResampler.h"
#include "StageFeeding.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/AudioSession.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>
#include <sndfile.h>

using platform::TestEnvironment;

namespace {

class VQDAudioIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        stops_ = platform::ScopedObserver(
            platform::NotificationCenter::defaultCenter(),
            platform::NotificationCenter::defaultCenter().addObserver(VQDAudioIO::kVQDAudioIOPlaybackDidStopNotification, nullptr,
                                                                      [this](const auto&) { ++stopCount_; }));
    }

    // Starts playing half a second at 8 kHz and finishes; the completion records its answer.
    void playHalfASecond(VQDAudioIO& io, std::optional<bool>& finished) {
        auto pcm = pcmBytes(testsupport::toneSamples(440, 8000, 0.5));
        io.audioSourceSetInputSampleRate(nullptr, 8000);
        io.audioSourceWillBeginSending(nullptr);
        // An odd first block ends in the middle of a sample: 333 bytes are 166 samples and one
        // byte of the next. The unit has to join the halves across the two calls.
        io.audioSourceAvailableBytes(nullptr, pcm.data(), 333);
        io.audioSourceAvailableBytes(nullptr, pcm.data() + 333, pcm.size() - 333);
        io.audioSourceDidFinishSending(nullptr, [&finished](bool ok) { finished = ok; });
    }

    // Declared first, so the environment is built before the observer and destroyed after it.
    TestEnvironment env_;
    platform::ScopedObserver stops_;
    int stopCount_ = 0;
};

// Expects a mono file, since the buffer has one sample for each frame. When the file can't be
// opened the result is empty and rate keeps the caller's value.
std::vector<std::int16_t> readWav(const std::filesystem::path& path, unsigned& rate) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        return {};
    }
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames));
    sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    rate = static_cast<unsigned>(info.samplerate);
    return samples;
}

} // namespace

TEST_F(VQDAudioIOTest, FinishCompletesWhenPlaybackHasEndedByItself) {
    auto io = std::make_shared<VQDAudioIO>();
    std::optional<bool> finished;
    playHalfASecond(*io, finished);
    env_.drain();
    EXPECT_TRUE(io->isPlaying());
    EXPECT_FALSE(finished.has_value());
    // The stream is 4000 samples at 8000 Hz, so half a second on the clock takes playback exactly
    // to its end.
    env_.advance(0.5);
    EXPECT_EQ(finished, true);
    EXPECT_FALSE(io->isPlaying());
    EXPECT_EQ(stopCount_, 1);
}

TEST_F(VQDAudioIOTest, CancelledPlaybackNeverRunsItsCompletion) {
    auto io = std::make_shared<VQDAudioIO>();
    std::optional<bool> finished;
    playHalfASecond(*io, finished);
    env_.advance(0.2);
    io->cancelPlayback();
    EXPECT_FALSE(io->isPlaying());
    // Moves well past the moment at which the stream would have ended, so a leftover end event
    // would run the completion or raise the stop count to 2.
    env_.advance(1.0);
    env_.drain();
    EXPECT_FALSE(finished.has_value());
    EXPECT_EQ(stopCount_, 1);

    // The unit plays the next stream as usual.
    std::optional<bool> next;
    playHalfASecond(*io, next);
    env_.advance(0.5);
    EXPECT_EQ(next, true);
}

TEST_F(VQDAudioIOTest, HardwareRateComesFromTheInputElseTheSession) {
    VQDAudioIO io;
    EXPECT_EQ(io.hwSampleRate(), 44100u);
    auto path = env_.dataRoot() / "in.wav";
    testsupport::writeToneWav(path, 440, 48000, 0.1);
    ASSERT_TRUE(io.setInputFile(path, platform::AudioCaptureUnit::Pacing::AsFastAsPossible));
    EXPECT_EQ(io.hwSampleRate(), 48000u);
    EXPECT_FALSE(io.setInputFile(env_.dataRoot() / "missing.wav", platform::AudioCaptureUnit::Pacing::RealTime));
}

// A stored query played back: decoder (skipping the pre-listening second) -> resampler -> the unit.
TEST_F(VQDAudioIOTest, PlaysADecodedRecordingAtTheHardwareRate) {
    auto encoder = VQDAudioEncoderBase::encoderOfType("speex");
    encoder->setEncodingOptions({"speex", 16000, 8});
    auto stream = feedStage(env_, encoder, 16000, pcmBytes(testsupport::toneSamples(440, 16000, 2.0))).bytes;

    auto io = std::make_shared<VQDAudioIO>();
    auto played = env_.dataRoot() / "played.wav";
    io->setPlaybackSink(platform::AudioPlaybackSink::fileSink(played));
    auto decoder = VQDAudioDecoderBase::decoderForAudioData(stream);
    ASSERT_TRUE(decoder);
    // Skipping one second of the two-second recording leaves one second to play, which is why the
    // clock advances by 1.0 below.
    decoder->setSkipSeconds(1.0f);
    auto resampler = std::make_shared<VQDAudioResampler>();
    resampler->setOutputSampleRate(io->hwSampleRate());
    resampler->setFrameLengthInSec(decoder->frameLengthInSec());
    decoder->setAudioDestination(resampler);
    resampler->setAudioDestination(io);

    // The chain is wired and configured before the begin call. The decoder is not told a rate,
    // because it has the stream itself to take it from.
    decoder->audioSourceWillBeginSending(nullptr);
    decoder->audioSourceAvailableBytes(nullptr, stream.data(), stream.size());
    std::optional<bool> finished;
    decoder->audioSourceDidFinishSending(nullptr, [&](bool ok) { finished = ok; });
    env_.drain();
    EXPECT_TRUE(io->isPlaying());
    env_.advance(1.0);
    EXPECT_EQ(finished, true);

    unsigned rate = 0;
    auto samples = readWav(played, rate);
    EXPECT_EQ(rate, 44100u);
    EXPECT_NEAR(static_cast<double>(samples.size()) / rate, 1.0, 0.001);
    // A wrong rate would show as a wrong pitch: 16000 Hz samples played unconverted at 44100 Hz
    // would put the tone near 1213 Hz, far outside the 2 percent allowed.
    EXPECT_NEAR(testsupport::dominantFrequency(samples, rate), 440, 440 * 0.02);
}
