/*
 * Feeds each audio stage one half-second stream, first whole and then cut into pieces of several
 * sizes, and expects the same bytes, control events and finish result. The table holds a factory,
 * an input rate and an input for each case, and feedStage does the feeding. Cutting must not
 * matter because samples, frames and headers can be split anywhere, so a stage has to hold the
 * rest back until the next piece.
 */
#include "Classes/recognition/VQDAudioDecoderSpeex.h"
#include "Classes/recognition/VQDAudioDecoderWAV.h"
#include "Classes/recognition/VQDAudioEncoderBase.h"
#include "Classes/recognition/VQDAudioResampler.h"
#include "StageFeeding.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <functional>

using platform::TestEnvironment;

namespace {

// With a frame length the output comes in blocks: 0.02 s at 8000 Hz are 160 samples. The default
// of 0 sets none.
std::shared_ptr<VQDAudioStage> resamplerTo(unsigned rate, double frameLength = 0) {
    auto resampler = std::make_shared<VQDAudioResampler>();
    resampler->setOutputSampleRate(rate);
    resampler->setFrameLengthInSec(frameLength);
    return resampler;
}

std::shared_ptr<VQDAudioStage> encoder(const char* codec, unsigned rate) {
    auto encoder = VQDAudioEncoderBase::encoderOfType(codec);
    VQDAudioEncoderOptions options;
    options.codecName = codec;
    options.sampleRate = rate;
    encoder->setEncodingOptions(options);
    return encoder;
}

// Makes the decoders' input. The encoder gets its samples whole, so a cutting error in it cannot
// spoil the decoder cases.
std::vector<std::uint8_t> encoded(TestEnvironment& env, const char* codec, unsigned rate) {
    return feedStage(env, encoder(codec, rate), rate, pcmBytes(testsupport::toneSamples(440, rate, 0.5))).bytes;
}

} // namespace

// Each stage is fed the same stream whole and in chunks of awkward sizes: chunk boundaries carry
// no meaning, so the bytes that come out must not change.
TEST(VQDAudioChunking, EveryStageGivesTheSameOutputHoweverItIsFed) {
    TestEnvironment env;
    struct Case {
        const char* name;
        // A factory and not a stage, because a stage keeps state from its stream and each run
        // needs a new one.
        std::function<std::shared_ptr<VQDAudioStage>()> make;
        unsigned inputRate;
        std::vector<std::uint8_t> input;
    };
    auto pcm44 = pcmBytes(testsupport::toneSamples(440, 44100, 0.5));
    auto pcm16 = pcmBytes(testsupport::toneSamples(440, 16000, 0.5));
    auto pcm8 = pcmBytes(testsupport::toneSamples(440, 8000, 0.5));
    std::vector<Case> cases = {
        {"resampler 44.1 to 16 kHz", [] { return resamplerTo(16000); }, 44100, pcm44},
        {"resampler 44.1 to 8 kHz in 20 ms blocks", [] { return resamplerTo(8000, 0.02); }, 44100, pcm44},
        {"resampler at equal rates", [] { return resamplerTo(16000); }, 16000, pcm16},
        {"speex wideband encoder", [] { return encoder("speex", 16000); }, 16000, pcm16},
        {"speex narrowband encoder", [] { return encoder("speex", 8000); }, 8000, pcm8},
        {"wav encoder", [] { return encoder("wav", 8000); }, 8000, pcm8},
        {"speex decoder", [] { return std::make_shared<VQDAudioDecoderSpeex>(); }, 0, encoded(env, "speex", 16000)},
        {"wav decoder", [] { return std::make_shared<VQDAudioDecoderWAV>(); }, 0, encoded(env, "wav", 8000)},
    };
    // The last pattern tops a held part frame up and then takes several whole frames in one block.
    const std::vector<std::vector<std::size_t>> patterns = {{1}, {7}, {333}, {1, 7, 333, 2, 1024}, {641, 1923, 5}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageOutput whole = feedStage(env, c.make(), c.inputRate, c.input);
        // Without this, two empty outputs would count as equal and the case would prove nothing.
        ASSERT_FALSE(whole.bytes.empty());
        ASSERT_EQ(whole.finished, true);
        // Odd sizes also split the 16-bit samples. A wideband frame is 640 bytes, so in the last
        // pattern 641 bytes leave 1 over, and the next 1923 make 1924, which is three frames and 4
        // bytes left.
        for (auto& pattern : patterns) {
            StageOutput cut = feedStage(env, c.make(), c.inputRate, c.input, pattern);
            // The joined bytes are compared and not the chunks: only the content has to stay the
            // same, not how it is cut on the way out.
            EXPECT_EQ(cut.bytes, whole.bytes) << "first chunk size " << pattern[0];
            EXPECT_EQ(cut.control, whole.control);
            EXPECT_EQ(cut.finished, true);
        }
    }
}
