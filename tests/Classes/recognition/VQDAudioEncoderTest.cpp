/*
 * Feeds PCM through the Speex and WAV encoders and checks the bytes, control events and completion
 * answers that reach their destination. An encoder comes from the factory, gets its options and
 * then follows the source protocol: rate, begin, data, and finish or cancel. The tests on
 * well-formed and refused streams let feedStage run that sequence, while the cancel tests make the
 * calls themselves to control their order. Handlers run from queued work, so the cancel tests
 * drain the environment before they read results.
 */
#include "Classes/recognition/VQDAudioEncoderSpeex.h"
#include "Classes/recognition/VQDAudioEncoderWAV.h"
#include "StageFeeding.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>

using platform::TestEnvironment;

namespace {

// Copies the four bytes instead of casting the pointer, because a header field may sit at an
// unaligned address. The caller makes sure that offset + 4 bytes exist.
std::int32_t le32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::int32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

std::shared_ptr<VQDAudioEncoderBase> speexEncoder(unsigned rate, int quality = 8) {
    auto encoder = VQDAudioEncoderBase::encoderOfType("speex");
    encoder->setEncodingOptions({"speex", rate, quality});
    return encoder;
}

} // namespace

TEST(VQDAudioEncoder, EncoderOfTypeGivesWavOnlyForWav) {
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDAudioEncoderWAV>(VQDAudioEncoderBase::encoderOfType("wav")));
    for (const char* name : {"speex", "", "opus", "WAV"}) {
        EXPECT_TRUE(std::dynamic_pointer_cast<VQDAudioEncoderSpeex>(VQDAudioEncoderBase::encoderOfType(name))) << name;
    }
}

TEST(VQDAudioEncoder, SpeexStreamIsHeaderThenLengthPrefixedFrames) {
    TestEnvironment env;
    // The mode is the number Speex writes in its header: 0 for narrowband at 8000 Hz, 1 for
    // wideband at 16000 Hz.
    struct Case {
        unsigned rate;
        int mode;
    };
    for (Case c : {Case{8000, 0}, Case{16000, 1}}) {
        SCOPED_TRACE(c.rate);
        // 25.5 frames fed in 17 blocks of 1.5 frames: the whole frames each block completes go on
        // in one piece (1, 2, 1, 2, ...); the finish pads the half frame left into a frame of its own.
        const std::size_t frameBytes = c.rate / 50 * 2;
        auto input = pcmBytes(testsupport::toneSamples(440, c.rate, 0.6));
        // Trims the 0.6 s tone to exactly 25.5 frames. At 8000 Hz a frame is 160 samples or 320
        // bytes, so 8160 bytes remain, which is 17 blocks of 480.
        input.resize(frameBytes * 51 / 2);
        StageOutput out = feedStage(env, speexEncoder(c.rate), c.rate, input, {frameBytes * 3 / 2});
        EXPECT_EQ(out.finished, true);
        ASSERT_GE(out.chunks.size(), 1u);
        const auto& header = out.chunks[0];
        ASSERT_EQ(header.size(), 80u);
        EXPECT_EQ(std::string(header.begin(), header.begin() + 8), "Speex   ");
        // Offsets 36, 40 and 56 are the rate, mode and frame size fields of the standard Speex
        // header, stored little-endian.
        EXPECT_EQ(le32(header, 36), static_cast<std::int32_t>(c.rate));
        EXPECT_EQ(le32(header, 40), c.mode);
        EXPECT_EQ(le32(header, 56), static_cast<std::int32_t>(c.rate / 50));

        // Each chunk holds whole length-prefixed frames.
        std::vector<std::size_t> framesPerChunk;
        for (std::size_t i = 1; i < out.chunks.size(); ++i) {
            const auto& chunk = out.chunks[i];
            std::size_t frames = 0;
            for (std::size_t at = 0; at < chunk.size(); ++frames) {
                // Stops before the two length bytes are read past the end of the chunk. The length
                // is big-endian, unlike the header fields.
                ASSERT_LE(at + 2, chunk.size());
                const std::size_t length = (chunk[at] << 8) | chunk[at + 1];
                EXPECT_GT(length, 0u);
                EXPECT_LE(length, c.rate / 40);
                at += 2 + length;
                ASSERT_LE(at, chunk.size());
            }
            framesPerChunk.push_back(frames);
        }
        std::vector<std::size_t> expected;
        // Nine even blocks give one frame and eight odd ones give two, so 25 frames arrive before
        // the padded one.
        for (int block = 0; block < 17; ++block) expected.push_back(block % 2 == 0 ? 1 : 2);
        expected.push_back(1);
        EXPECT_EQ(framesPerChunk, expected);
    }
}

// At 44100 Hz a 20 ms frame would be 882 samples, which is neither 160 nor 320. The refusal
// withholds even the header, and the finish handler answers false.
TEST(VQDAudioEncoder, SpeexRefusesRatesItsFrameDoesNotFit) {
    TestEnvironment env;
    auto encoder = speexEncoder(44100);
    StageOutput out = feedStage(env, encoder, 44100, pcmBytes(testsupport::toneSamples(440, 44100, 0.1)));
    EXPECT_TRUE(out.bytes.empty());
    EXPECT_EQ(out.finished, false);
    ASSERT_TRUE(encoder->error().has_value());
    EXPECT_EQ(encoder->error()->code, VQDAudioEncoderBase::UnsupportedSampleRate);
    // The destination is still started and closed, so an upload can end.
    EXPECT_EQ(out.control, (std::vector<std::string>{"rate 44100", "begin", "finish"}));
}

TEST(VQDAudioEncoder, WavStreamIsReadableByLibsndfile) {
    TestEnvironment env;
    auto samples = testsupport::toneSamples(440, 8000, 0.3);
    auto encoder = VQDAudioEncoderBase::encoderOfType("wav");
    // Blocks of 7 bytes split samples across deliveries, so the encoder has to keep the byte order
    // intact over odd boundaries.
    StageOutput out = feedStage(env, encoder, 8000, pcmBytes(samples), {7});
    ASSERT_EQ(out.bytes.size(), 44 + samples.size() * 2);

    auto path = env.dataRoot() / "stream.wav";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before libsndfile opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.bytes.data()), static_cast<std::streamsize>(out.bytes.size()));
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.samplerate, 8000);
    EXPECT_EQ(info.channels, 1);
    // The ten spare samples let surplus audio show up as a longer result instead of being cut off
    // unnoticed.
    std::vector<std::int16_t> read(samples.size() + 10);
    sf_count_t got = sf_readf_short(file, read.data(), static_cast<sf_count_t>(read.size()));
    sf_close(file);
    read.resize(static_cast<std::size_t>(got));
    EXPECT_EQ(read, samples);
}

TEST(VQDAudioEncoder, CancelledEncoderRefusesDataAndClosesItsDestination) {
    TestEnvironment env;
    auto encoder = speexEncoder(16000);
    auto recorder = std::make_shared<AudioEventRecorder>();
    encoder->setAudioDestination(recorder);
    encoder->audioSourceSetInputSampleRate(nullptr, 16000);
    encoder->audioSourceWillBeginSending(nullptr);
    bool cancelled = false;
    encoder->audioSourceDidCancel(nullptr, [&] { cancelled = true; });

    struct Sender : VQDAudioSource {
        int refusals = 0;
        void audioDestinationDidCancel(VQDAudioDestination*) override { ++refusals; }
    } sender;
    auto pcm = pcmBytes(testsupport::toneSamples(440, 16000, 0.1));
    encoder->audioSourceAvailableBytes(&sender, pcm.data(), pcm.size());
    // Starts as true so that the false expected below can only come from the handler.
    bool finished = true;
    encoder->audioSourceDidFinishSending(nullptr, [&](bool ok) { finished = ok; });
    env.drain();

    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(finished);
    EXPECT_EQ(sender.refusals, 1);
    EXPECT_EQ(recorder->controlEvents(), (std::vector<std::string>{"rate 16000", "begin", "cancel"}));
}

TEST(VQDAudioEncoder, CancelWithoutDestinationStillAnswersOnTheMainQueue) {
    TestEnvironment env;
    auto encoder = speexEncoder(16000);
    bool cancelled = false;
    encoder->audioSourceDidCancel(nullptr, [&] { cancelled = true; });
    // The handler must not run inside the cancel call, even though there is no destination to wait
    // for.
    EXPECT_FALSE(cancelled);
    env.drain();
    EXPECT_TRUE(cancelled);
}

TEST(VQDAudioEncoder, WavTakesAnyRateItIsGiven) {
    TestEnvironment env;
    // At 30 Hz a 20 ms frame holds no whole sample, yet all 6 samples must come out: 44 + 12 = 56
    // bytes. Offset 24 is the sample rate field of the WAV header.
    for (unsigned rate : {30u, 11025u, 48000u}) {
        std::vector<std::int16_t> samples(rate / 10 + 3, 1234);
        StageOutput out = feedStage(env, VQDAudioEncoderBase::encoderOfType("wav"), rate, pcmBytes(samples), {333});
        ASSERT_EQ(out.bytes.size(), 44 + samples.size() * 2) << rate;
        EXPECT_EQ(le32(out.bytes, 24), static_cast<std::int32_t>(rate));
    }
}
