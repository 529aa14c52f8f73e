/*
 * Tests the way back from encoded streams to samples: picking a decoder from the first bytes,
 * decoding, skipping a beginning, and failing on damaged input. Most streams are made by the
 * encoders themselves and then altered byte by byte, while one WAV file is built by hand for a
 * layout the encoder does not give. Decoders are fed with a rate of 0 because they read the real
 * one from the header and announce it to their destination. Failure is reported through the finish
 * handler.
 */
#include "Classes/recognition/VQDAudioDecoderSpeex.h"
#include "Classes/recognition/VQDAudioDecoderWAV.h"
#include "Classes/recognition/VQDAudioEncoderBase.h"
#include "StageFeeding.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

using platform::TestEnvironment;

namespace {

std::vector<std::uint8_t> encode(TestEnvironment& env, const char* codec, unsigned rate, double seconds) {
    auto encoder = VQDAudioEncoderBase::encoderOfType(codec);
    encoder->setEncodingOptions({codec, rate, 8});
    return feedStage(env, encoder, rate, pcmBytes(testsupport::toneSamples(440, rate, seconds))).bytes;
}

} // namespace

TEST(VQDAudioDecoder, DecoderForAudioDataRecognisesTheStream) {
    TestEnvironment env;
    auto speex = encode(env, "speex", 16000, 0.1);
    auto wav = encode(env, "wav", 16000, 0.1);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDAudioDecoderSpeex>(VQDAudioDecoderBase::decoderForAudioData(speex)));
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDAudioDecoderWAV>(VQDAudioDecoderBase::decoderForAudioData(wav)));

    platform::Data stereoWav = wav;
    // Everything else in the header stays valid, so only the second channel can be the reason for
    // the refusal.
    stereoWav[22] = 2; // channels
    // One byte less than the Speex header of 80 bytes.
    platform::Data shortSpeex(speex.begin(), speex.begin() + 79);
    for (const auto& data : {platform::Data{}, shortSpeex, platform::Data(100, 'x'), stereoWav}) {
        EXPECT_EQ(VQDAudioDecoderBase::decoderForAudioData(data), nullptr);
    }
}

TEST(VQDAudioDecoder, SpeexRoundTripKeepsLengthAndTone) {
    TestEnvironment env;
    for (unsigned rate : {8000u, 16000u}) {
        SCOPED_TRACE(rate);
        auto stream = encode(env, "speex", rate, 1.0);
        auto decoder = VQDAudioDecoderBase::decoderForAudioData(stream);
        ASSERT_TRUE(decoder);
        StageOutput out = feedStage(env, decoder, 0, stream);
        EXPECT_EQ(out.finished, true);
        EXPECT_EQ(out.rate, rate);
        // One second is exactly 50 frames, so nothing is filled up at the end and the length comes
        // back unchanged.
        EXPECT_EQ(out.bytes.size(), rate * 2);
        // Each packet is handed on as its own chunk: 20 ms at 8000 Hz are 160 samples or 320
        // bytes.
        EXPECT_EQ(out.chunks[0].size(), rate / 50 * 2);
        EXPECT_NEAR(testsupport::dominantFrequency(testsupport::samplesFromBytes(out.bytes), rate), 440, 440 * 0.02);
    }
}

// The skip counter is single precision and packets go while more than half a frame is left.
TEST(VQDAudioDecoder, SkipSecondsDropsWholeSpeexFrames) {
    TestEnvironment env;
    auto stream = encode(env, "speex", 8000, 1.2); // 60 frames
    struct Case {
        float skip;
        std::size_t dropped;
    };
    // The limit is 0.01 s, half a frame. A skip of 0.03 leaves no more than that after one frame,
    // so one is dropped. With 0.05, rounding leaves slightly more than 0.01 after two frames, so a
    // third goes as well.
    for (Case c : {Case{0, 0}, Case{0.01f, 0}, Case{0.02f, 1}, Case{0.03f, 1}, Case{0.05f, 3}, Case{0.1f, 5}, Case{1.0f, 50}}) {
        SCOPED_TRACE(c.skip);
        auto decoder = std::make_shared<VQDAudioDecoderSpeex>();
        decoder->setSkipSeconds(c.skip);
        StageOutput out = feedStage(env, decoder, 0, stream);
        EXPECT_EQ(out.chunks.size(), 60 - c.dropped);
        EXPECT_DOUBLE_EQ(decoder->frameLengthInSec(), 0.02);
    }
}

TEST(VQDAudioDecoder, WavSkipDropsThatMuchAudio) {
    TestEnvironment env;
    auto stream = encode(env, "wav", 8000, 1.0);
    auto decoder = std::make_shared<VQDAudioDecoderWAV>();
    decoder->setSkipSeconds(0.25f);
    StageOutput out = feedStage(env, decoder, 0, stream, {333});
    // A quarter of 8000 samples is skipped, and the remaining 6000 take 2 bytes each. The 4000
    // skipped bytes spread over many pieces of 333, so the count has to carry over from piece to
    // piece.
    EXPECT_EQ(out.bytes.size(), 6000u * 2);
}

TEST(VQDAudioDecoder, TruncatedLastFrameKeepsEarlierFramesAndReportsFailure) {
    TestEnvironment env;
    auto stream = encode(env, "speex", 16000, 0.2); // 10 frames
    // Shortens only the last packet, so the nine before it are still complete.
    stream.resize(stream.size() - 3);
    StageOutput out = feedStage(env, std::make_shared<VQDAudioDecoderSpeex>(), 0, stream);
    EXPECT_EQ(out.chunks.size(), 9u);
    // The recorder answers every finish with true, so the false comes from the decoder. The
    // destination is still told to finish.
    EXPECT_EQ(out.finished, false);
    EXPECT_EQ(out.control.back(), "finish");
}

TEST(VQDAudioDecoder, HeaderOnlyStreamStartsAndFinishesTheDestination) {
    TestEnvironment env;
    auto stream = encode(env, "speex", 16000, 0.2);
    // Leaves just the 80 header bytes. That is a valid stream without audio, and the rate is
    // announced before the start.
    stream.resize(80);
    StageOutput out = feedStage(env, std::make_shared<VQDAudioDecoderSpeex>(), 0, stream);
    EXPECT_TRUE(out.bytes.empty());
    EXPECT_EQ(out.control, (std::vector<std::string>{"rate 16000", "begin", "finish"}));
    EXPECT_EQ(out.finished, true);
}

TEST(VQDAudioDecoder, ForeignOrDamagedStreamsFailWithoutOutput) {
    TestEnvironment env;
    auto stream = encode(env, "speex", 16000, 0.1);
    platform::Data badMode = stream;
    badMode[40] = 7; // no such mode
    platform::Data badRate = stream;
    // The rate takes four bytes, and all of them are cleared so that it reads as 0.
    badRate[36] = 0;
    badRate[37] = 0;
    badRate[38] = 0;
    badRate[39] = 0;
    // The last input has no Speex header at all, while the other two are damaged in one field
    // each.
    for (const auto& data : {badMode, badRate, platform::Data(200, 'x')}) {
        StageOutput out = feedStage(env, std::make_shared<VQDAudioDecoderSpeex>(), 0, data);
        EXPECT_TRUE(out.bytes.empty());
        EXPECT_EQ(out.finished, false);
    }
}

TEST(VQDAudioDecoder, WavOddFormatChunkKeepsItsPadByteInBounds) {
    // A 17-byte "fmt " chunk is followed by a pad byte, which may arrive in a later piece or not at all.
    auto le32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    le32(wav, 17);
    const std::uint8_t format[] = {1, 0, 1, 0, 0x40, 0x1f, 0, 0, 0x80, 0x3e, 0, 0, 2, 0, 16, 0, 0xAA};
    wav.insert(wav.end(), std::begin(format), std::end(format));
    // The RIFF start takes 12 bytes, the chunk's name and size 8 and its content 17, which makes
    // 37.
    const std::vector<std::uint8_t> cut = wav; // 37 bytes: ends before the pad byte
    wav.push_back(0);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    le32(wav, 8);
    const std::vector<std::uint8_t> samples = {1, 2, 3, 4, 5, 6, 7, 8};
    wav.insert(wav.end(), samples.begin(), samples.end());

    TestEnvironment env;
    // The pieces of 37 and 1 let the pad byte arrive alone. With 36 and 3, the second piece holds
    // the last format byte, the pad byte and the first letter of "data".
    for (const std::vector<std::size_t>& pattern : std::vector<std::vector<std::size_t>>{{}, {1}, {37, 1}, {36, 3}, {5}}) {
        SCOPED_TRACE(pattern.empty() ? 0 : pattern[0]);
        StageOutput out = feedStage(env, std::make_shared<VQDAudioDecoderWAV>(), 0, wav, pattern);
        // A pad byte taken for part of the next chunk's name would hide the "data" chunk, and
        // these samples would not come out.
        EXPECT_EQ(out.bytes, samples);
        EXPECT_EQ(out.rate, 8000u);
        EXPECT_EQ(out.finished, true);
    }
    // The file ends where the pad byte is due. Only the lack of output is checked here, not the
    // finish result.
    StageOutput out = feedStage(env, std::make_shared<VQDAudioDecoderWAV>(), 0, cut);
    EXPECT_TRUE(out.bytes.empty());
}
