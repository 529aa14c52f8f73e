/*
 * Drives a 48 kHz tone through a resampler and a fan-out into two branches, a Speex encoder that
 * fills a block list and a plain recorder, then checks both ends. `listen` builds a new chain for
 * a run, feeds it in chosen chunk sizes, waits for the finish handler and returns the two outputs.
 * `decodeAll` turns the encoded branch back into samples, so length and pitch can be compared with
 * the capture. The chain has to be fully wired before the first source call, and the block list is
 * read after the finish.
 */
#include "SdkAudioRecorder.h"
#include "VQQuillo/VQAAudioDecoderSpeex.h"
#include "VQQuillo/VQAudioEncoderSpeex.h"
#include "VQQuillo/VQAudioMultiplexerQ.h"
#include "VQQuillo/VQAudioResampler.h"
#include "VQQuillo/VQLocklessBlockList.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::TestEnvironment;

namespace {

// The block list pads its last block with zeros at the finish; the stream ends before them.
platform::Data withoutPadding(const platform::Data& stream) {
    // Packets start at byte 80, each led by a two-byte big-endian length: 0x00 0x2A means 42 bytes
    // follow, so `at` moves on by 44.
    std::size_t at = 80;
    while (at + 2 <= stream.size()) {
        std::size_t n = (stream[at] << 8) | stream[at + 1];
        // A zero length is where the padding begins; a length reaching past the end also stops the
        // walk, so a cut-off packet is dropped.
        if (n == 0 || at + 2 + n > stream.size()) {
            break;
        }
        at += 2 + n;
    }
    // The `min` keeps a stream shorter than 80 bytes whole instead of reading past its end.
    return platform::Data(stream.begin(), stream.begin() + std::min(at, stream.size()));
}

struct ChainOutput {
    platform::Data encoded;
    platform::Data pcmAtOutputRate; // what the second fan-out branch heard
    // Empty until the finish handler runs, which lets the wait tell "not yet" from "finished with
    // false".
    std::optional<bool> finished;
};

// 48 kHz capture -> resampler -> fan-out -> (Speex encoder -> block list, recorder), fed in the
// repeating chunk pattern (bytes; empty: whole).
ChainOutput listen(TestEnvironment& env, const std::vector<std::int16_t>& capture, std::vector<std::size_t> pattern) {
    auto resampler = std::make_shared<VQAudioResampler>();
    auto fanOut = std::make_shared<VQAudioMultiplexerQ>();
    auto encoder = VQAudioEncoderBase::encoderOfType("speex");
    auto encoded = std::make_shared<VQLocklessBlockList>(0, 0);
    auto detector = std::make_shared<SdkAudioRecorder>();
    resampler->setInputSampleRate(48000);
    resampler->setOutputSampleRate(16000);
    resampler->setAudioDestination(fanOut);
    encoder->setEncodingOptions({10, 16000, "speex"});
    encoder->setAudioDestination(encoded);
    fanOut->addAudioDestination(detector);
    fanOut->addAudioDestination(encoder);

    resampler->audioSourceSetInputSampleRate(nullptr, 48000);
    resampler->audioSourceWillBeginSending(nullptr);
    const platform::Data bytes = *pcmData(capture);
    std::size_t at = 0;
    for (std::size_t turn = 0; at < bytes.size(); ++turn) {
        // The pattern is used in rotation: {3, 1021} sends 3, 1021, 3, 1021 bytes and so on, with
        // the last chunk cut to what is left.
        std::size_t size = pattern.empty() ? bytes.size() : pattern[turn % pattern.size()];
        size = std::min(size, bytes.size() - at);
        resampler->audioSourceAvailableData(
            nullptr, std::make_shared<const platform::Data>(bytes.begin() + at, bytes.begin() + at + size));
        at += size;
    }
    ChainOutput out;
    resampler->audioSourceDidFinishSending(nullptr, [&](bool ok) { out.finished = ok; });
    // The handler writes into the local `out`, so the wait must come before the return.
    EXPECT_TRUE(env.runUntil([&] { return out.finished.has_value(); }));
    env.drain();
    out.encoded.resize(encoded->length());
    // The second resize trims the buffer to the count of bytes the list handed over.
    out.encoded.resize(encoded->getAndRemoveHeadBytes(out.encoded.data(), encoded->length()));
    out.encoded = withoutPadding(out.encoded);
    out.pcmAtOutputRate = detector->bytes();
    return out;
}

std::vector<std::int16_t> decodeAll(TestEnvironment& env, const platform::Data& stream, unsigned* rate = nullptr) {
    auto decoder = VQAAudioDecoderBase::decoderForAudioData(stream);
    EXPECT_TRUE(decoder);
    // EXPECT_TRUE does not leave the function, so a null decoder needs its own return before it is
    // used.
    if (!decoder) {
        return {};
    }
    auto sink = std::make_shared<SdkAudioRecorder>();
    decoder->setAudioDestination(sink);
    decoder->audioSourceWillBeginSending(nullptr);
    decoder->audioSourceAvailableData(nullptr, std::make_shared<const platform::Data>(stream));
    std::optional<bool> ok;
    decoder->audioSourceDidFinishSending(nullptr, [&](bool success) { ok = success; });
    EXPECT_TRUE(env.runUntil([&] { return ok.has_value(); }));
    EXPECT_EQ(ok, true);
    if (rate) {
        *rate = decoder->sampleRate();
    }
    return testsupport::samplesFromBytes(sink->bytes());
}

} // namespace

// Capture to encoded stream and back: as long as the input within one frame (the resampler's
// padded last block and the encoder's padded last frame add at most that), and the tone keeps
// its pitch; the detector's branch hears the same converted audio.
TEST(AudioListeningChain, EncodedQueryDecodesToTheCapturedToneAndLength) {
    TestEnvironment env;
    const double seconds = 1.5;
    auto capture = testsupport::toneSamples(1000, 48000, seconds);
    ChainOutput out = listen(env, capture, {});
    EXPECT_EQ(out.finished, true);

    unsigned rate = 0;
    auto decoded = decodeAll(env, out.encoded, &rate);
    EXPECT_EQ(rate, 16000u);
    const double decodedSeconds = decoded.size() / 16000.0;
    // 1024 bytes are 512 samples, 10.7 ms at 48 kHz; with one 20 ms frame that allows about 30.7
    // ms.
    const double paddingAllowed = 1024.0 / 2 / 48000 + 0.02;
    EXPECT_GE(decodedSeconds, seconds - 0.02);
    EXPECT_LE(decodedSeconds, seconds + paddingAllowed + 0.02);
    EXPECT_NEAR(testsupport::dominantFrequency(decoded, 16000), 1000, 20);

    auto heard = testsupport::samplesFromBytes(out.pcmAtOutputRate);
    // 1.5 s gives 24000 samples; the integer tolerance is 512 / 3 + 1 = 171, one input block of
    // 512 samples after the 3:1 rate change.
    EXPECT_NEAR(heard.size(), seconds * 16000, 1024 / 2 / 3 + 1);
    EXPECT_NEAR(testsupport::dominantFrequency(heard, 16000), 1000, 20);
}

// Feeds one capture whole and then in several cuts, and demands identical bytes from both
// branches. Odd sizes such as 1 and 4097 split 16-bit samples across calls, so the chain must
// carry the leftover byte over.
TEST(AudioListeningChain, HowTheCaptureIsCutDoesNotChangeTheStream) {
    TestEnvironment env;
    auto capture = testsupport::toneSamples(700, 48000, 0.4);
    ChainOutput whole = listen(env, capture, {});
    // More than the 80 leading bytes must be there, or the comparisons below could match without a
    // single packet.
    ASSERT_GT(whole.encoded.size(), 80u);
    const std::vector<std::vector<std::size_t>> patterns = {{1}, {3, 1021}, {960}, {4097, 7}, {1024}};
    for (const auto& pattern : patterns) {
        SCOPED_TRACE(pattern.front());
        ChainOutput cut = listen(env, capture, pattern);
        EXPECT_EQ(cut.encoded, whole.encoded);
        EXPECT_EQ(cut.pcmAtOutputRate, whole.pcmAtOutputRate);
    }
}
