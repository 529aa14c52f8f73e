/*
 * Drives the resampler, the Speex encoder and the Speex decoder one at a time between a scripted
 * source and a recording sink, and checks the data and control events that come out. A stage is
 * given its destination first, then optionally a rate, then begin, the chunks and a finish or
 * cancel. The stages answer through queued work, so results are read only after the environment
 * has been run or drained. The decoder tests use streams made by the encoder stage, so a change in
 * the encoder's framing shows up in both groups.
 */
#include "SdkAudioRecorder.h"
#include "VQQuillo/VQAAudioDecoderSpeex.h"
#include "VQQuillo/VQAudioEncoderSpeex.h"
#include "VQQuillo/VQAudioResampler.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

using platform::TestEnvironment;
using Events = std::vector<std::string>;

namespace {

// An empty `finished` means that the handler has not run, which the tests must tell apart from a
// handler that reported failure.
struct Fed {
    std::shared_ptr<SdkAudioRecorder> sink = std::make_shared<SdkAudioRecorder>();
    std::optional<bool> finished;
};

// Rate (when given), start, the chunks, finish; waits for the finish handler.
Fed feed(TestEnvironment& env, const std::shared_ptr<VQAudioStage>& stage, std::uint32_t rate,
         const std::vector<VQAudioData>& chunks) {
    Fed fed;
    stage->setAudioDestination(fed.sink);
    // Zero means that no rate is announced. Decoder tests rely on this because the rate is in the
    // stream header, and the zero-rate resampler test needs it so that the rates it set itself are
    // not overwritten.
    if (rate) {
        stage->audioSourceSetInputSampleRate(nullptr, rate);
    }
    stage->audioSourceWillBeginSending(nullptr);
    for (auto& c : chunks) {
        stage->audioSourceAvailableData(nullptr, c);
    }
    // The handler writes to the local `fed` by reference, so the wait below has to come before the
    // return.
    stage->audioSourceDidFinishSending(nullptr, [&](bool ok) { fed.finished = ok; });
    EXPECT_TRUE(env.runUntil([&] { return fed.finished.has_value(); }));
    // The handler may run before the rest of the queue is empty; draining completes the sink's
    // record before a test reads it.
    env.drain();
    return fed;
}

// The 16000 in the options is only a starting value: a rate announced later through `feed` wins,
// as the 8000 Hz header in the stream test shows.
std::shared_ptr<VQAudioEncoderBase> encoderAt(std::uint16_t quality = 10) {
    auto encoder = VQAudioEncoderBase::encoderOfType("speex");
    encoder->setEncodingOptions({quality, 16000, "speex"});
    return encoder;
}

// Returns the sink's chunks as one run of bytes: the 80-byte header, then the length-prefixed
// frames. At 20 ms a frame, 0.2 s gives 10 frames.
platform::Data encodeTone(TestEnvironment& env, std::uint32_t rate, double seconds) {
    Fed fed = feed(env, encoderAt(), rate, {pcmData(testsupport::toneSamples(440, rate, seconds))});
    return fed.sink->bytes();
}

// Copies instead of casting because the offset may be unaligned for an integer. The bytes are
// taken in the host's order, so the expected values hold on a little-endian host, and the caller
// must already have checked that four bytes exist at `at`.
std::int32_t le32(const platform::Data& bytes, std::size_t at) {
    std::int32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

} // namespace

TEST(AudioResamplerStage, EqualRatesPassTheSameObjectsAndStillAnnounceTheRate) {
    TestEnvironment env;
    auto resampler = std::make_shared<VQAudioResampler>();
    resampler->setOutputSampleRate(16000);
    auto a = pcmData(testsupport::toneSamples(440, 16000, 0.05));
    auto b = pcmData(testsupport::toneSamples(440, 16000, 0.03));
    Fed fed = feed(env, resampler, 16000, {a, b});
    EXPECT_EQ(fed.finished, true);
    EXPECT_EQ(fed.sink->controlEvents(), (Events{"rate 16000", "begin", "finish+handler"}));
    ASSERT_EQ(fed.sink->data().size(), 2u);
    // These compare the shared pointers and not the samples, so a resampler that copied the chunks
    // unchanged would fail here.
    EXPECT_EQ(fed.sink->data()[0], a);
    EXPECT_EQ(fed.sink->data()[1], b);
}

TEST(AudioResamplerStage, AZeroRateFailsTheStreamInsteadOfDividingByIt) {
    TestEnvironment env;
    // One pair has a zero input rate and the other a zero output rate, as either side of the ratio
    // can be the bad one.
    for (auto [in, out] : {std::pair{0u, 16000u}, std::pair{48000u, 0u}}) {
        auto resampler = std::make_shared<VQAudioResampler>();
        resampler->setInputSampleRate(in);
        resampler->setOutputSampleRate(out);
        Fed fed = feed(env, resampler, 0, {pcmData(testsupport::toneSamples(440, 48000, 0.05))});
        EXPECT_EQ(fed.finished, false);
        EXPECT_TRUE(fed.sink->bytes().empty());
        EXPECT_EQ(fed.sink->controlEvents().back(), "finish"); // closed without a handler
    }
}

TEST(AudioResamplerStage, AShortChunkWaitsForTheNextBlockOrTheFinish) {
    TestEnvironment env;
    auto resampler = std::make_shared<VQAudioResampler>();
    resampler->setInputSampleRate(48000);
    resampler->setOutputSampleRate(16000);
    auto sink = std::make_shared<SdkAudioRecorder>();
    resampler->setAudioDestination(sink);
    resampler->audioSourceWillBeginSending(nullptr);
    // 1024 bytes are 512 samples of 16 bits. The stage holds the block back until it knows whether
    // more data follows, since the last block is treated differently.
    resampler->audioSourceAvailableData(nullptr, std::make_shared<const platform::Data>(1024, 0));
    env.drain();
    EXPECT_TRUE(sink->data().empty()); // a full block, but nothing after it yet
    // Even 10 bytes are enough to show that the first block was not the last, so that one is
    // released and these 10 wait in turn.
    resampler->audioSourceAvailableData(nullptr, std::make_shared<const platform::Data>(10, 0));
    env.drain();
    EXPECT_EQ(sink->data().size(), 1u);
    // A null finish handler is allowed; the finish still flushes the remainder.
    resampler->audioSourceDidFinishSending(nullptr, nullptr);
    env.drain();
    EXPECT_EQ(sink->data().size(), 2u); // the padded last block
}

// Every stage: the terminal event is passed on after everything queued before it, each handler
// runs once on the main queue, and a stage with no destination answers itself.
TEST(AudioStages, ProtocolRulesHoldForEveryStage) {
    TestEnvironment env;
    using Make = std::function<std::shared_ptr<VQAudioStage>()>;
    // Factories and not instances, because a cancel is final for a stage and each section below
    // needs a fresh one.
    const std::vector<std::pair<const char*, Make>> stages = {
        {"resampler",
         [] {
             auto r = std::make_shared<VQAudioResampler>();
             r->setInputSampleRate(48000);
             r->setOutputSampleRate(16000);
             return r;
         }},
        {"encoder", [] { return encoderAt(); }},
        {"decoder", [] { return std::make_shared<VQAAudioDecoderSpeex>(); }},
    };
    for (const auto& [name, make] : stages) {
        SCOPED_TRACE(name);
        // Cancel without a destination still answers, on the main queue.
        auto lone = make();
        bool cancelled = false;
        // Storing the queue check, not plain true, makes one flag catch both a handler that never
        // ran and one that ran on the wrong queue.
        lone->audioSourceDidCancel(nullptr, [&] { cancelled = platform::DispatchQueue::main()->isCurrent(); });
        env.drain();
        EXPECT_TRUE(cancelled);

        // A cancel goes down once, its handler after the destination's; a finish after it fails
        // and reaches nobody.
        auto stage = make();
        auto sink = std::make_shared<SdkAudioRecorder>();
        stage->setAudioDestination(sink);
        stage->audioSourceSetInputSampleRate(nullptr, 16000);
        stage->audioSourceWillBeginSending(nullptr);
        int cancels = 0;
        std::optional<bool> finished;
        // Both cancel handlers must run although the destination hears of one cancel only. The
        // finish that follows is answered with false by the stage itself, which is why "cancel"
        // has to remain the sink's last event.
        stage->audioSourceDidCancel(nullptr, [&] { ++cancels; });
        stage->audioSourceDidCancel(nullptr, [&] { ++cancels; });
        stage->audioSourceDidFinishSending(nullptr, [&](bool ok) { finished = ok; });
        env.drain();
        EXPECT_EQ(cancels, 2);
        EXPECT_EQ(finished, false);
        auto events = sink->controlEvents();
        EXPECT_EQ(std::count(events.begin(), events.end(), "cancel"), 1);
        EXPECT_EQ(events.back(), "cancel");

        // Caught up runs after the earlier work, through the destination.
        auto caught = make();
        auto caughtSink = std::make_shared<SdkAudioRecorder>();
        caught->setAudioDestination(caughtSink);
        int runs = 0;
        // No begin was sent, so the request must also travel through a stage that is not yet
        // streaming.
        caught->audioSourceRunBlockWhenCaughtUp(nullptr, [&] { ++runs; });
        env.drain();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(caughtSink->events(), (Events{"caughtUp"}));
    }
}

TEST(AudioEncoderStage, StreamIsTheHeaderThenLengthPrefixedFrames) {
    TestEnvironment env;
    struct Case {
        std::uint32_t rate;
        int mode;
        std::size_t frames;
    };
    // Both rates use 20 ms frames, 160 samples at 8000 Hz and 320 at 16000 Hz, so 0.51 s is 25.5
    // frames and gives 26 at either rate.
    for (Case c : {Case{8000, 0, 26}, Case{16000, 1, 26}}) {
        SCOPED_TRACE(c.rate);
        // 0.51 s: 25 whole frames and a partial one, padded at the finish.
        Fed fed = feed(env, encoderAt(), c.rate, {pcmData(testsupport::toneSamples(440, c.rate, 0.51))});
        EXPECT_EQ(fed.finished, true);
        auto data = fed.sink->data();
        // The header arrives as a chunk of its own and each frame as another, 27 in all. The check
        // is fatal because the lines below index into the list.
        ASSERT_EQ(data.size(), 1 + c.frames);
        const auto& header = *data[0];
        ASSERT_EQ(header.size(), 80u);
        EXPECT_EQ(std::string(header.begin(), header.begin() + 8), "Speex   ");
        // The release text, zero-padded to its 20 bytes; then header version 1 and size 80.
        EXPECT_EQ(std::string(header.begin() + 8, header.begin() + 28), std::string("1.2rc1") + std::string(14, '\0'));
        EXPECT_EQ(le32(header, 28), 1);
        EXPECT_EQ(le32(header, 32), 80);
        EXPECT_EQ(le32(header, 36), static_cast<std::int32_t>(c.rate));
        EXPECT_EQ(le32(header, 40), c.mode);
        EXPECT_EQ(le32(header, 56), static_cast<std::int32_t>(c.rate / 50));
        for (std::size_t i = 1; i < data.size(); ++i) {
            const auto& frame = *data[i];
            // The prefix is two bytes, high byte first, and does not count itself: a frame of 70
            // bytes is sent as 0, 70 and then the payload, 72 in total.
            std::size_t n = (frame[0] << 8) | frame[1];
            EXPECT_EQ(frame.size(), n + 2);
            // The limit is 200 bytes at 8000 Hz and 400 at 16000 Hz, below the 320 and 640 bytes
            // of the raw frames.
            EXPECT_LE(n, c.rate / 40);
        }
    }
}

TEST(AudioEncoderStage, RatesTheCodecCannotFrameAreRefused) {
    TestEnvironment env;
    for (std::uint32_t rate : {11025u, 22050u, 44100u, 48000u}) {
        SCOPED_TRACE(rate);
        auto encoder = encoderAt();
        Fed fed = feed(env, encoder, rate, {pcmData(testsupport::toneSamples(440, rate, 0.1))});
        EXPECT_EQ(fed.finished, false);
        EXPECT_TRUE(fed.sink->bytes().empty());
        // The rate and the begin have already gone down when the stream is refused, so the sink
        // must still be closed. It gets a finish without a handler, while the source's handler
        // receives false.
        EXPECT_EQ(fed.sink->controlEvents(), (Events{"rate " + std::to_string(rate), "begin", "finish"}));
        ASSERT_TRUE(encoder->error().has_value());
    }
}

TEST(AudioEncoderStage, CancelledEncoderAnswersDataByGivingUpOnItsSender) {
    TestEnvironment env;
    // The stage is handed a plain pointer to this stack object, so the queue must be drained
    // before the test returns.
    struct Sender : VQAudioSource {
        int gaveUp = 0;
        bool implementsAudioDestinationDidCancel() const override { return true; }
        void audioDestinationDidCancel(VQAudioDestination*) override { ++gaveUp; }
    } sender;
    auto encoder = encoderAt();
    auto sink = std::make_shared<SdkAudioRecorder>();
    encoder->setAudioDestination(sink);
    encoder->audioSourceSetInputSampleRate(&sender, 16000);
    encoder->audioSourceWillBeginSending(&sender);
    encoder->audioSourceDidCancel(&sender, nullptr);
    // Data arriving after the cancel is not encoded; the encoder tells the sender to stop, once
    // for this one chunk.
    encoder->audioSourceAvailableData(&sender, pcmData(testsupport::toneSamples(440, 16000, 0.1)));
    env.drain();
    EXPECT_EQ(sender.gaveUp, 1);
    EXPECT_EQ(sink->controlEvents().back(), "cancel");
}

TEST(AudioDecoderStage, SkipSecondsDropsWholeFramesAsTheSinglePrecisionCounterSays) {
    TestEnvironment env;
    const platform::Data stream = encodeTone(env, 16000, 1.2); // 60 frames
    // Skips that end on half a frame do not round one way: 0.01 s (0.5 frames) drops none, 0.03 s
    // (1.5) drops one and 0.05 s (2.5) drops three. Moving the counter to double or to whole
    // samples could shift these counts.
    for (auto [skip, dropped] : {std::pair{0.0f, 0}, std::pair{0.01f, 0}, std::pair{0.02f, 1}, std::pair{0.03f, 1},
                                 std::pair{0.05f, 3}, std::pair{0.1f, 5}, std::pair{1.0f, 50}}) {
        SCOPED_TRACE(skip);
        auto decoder = std::make_shared<VQAAudioDecoderSpeex>();
        decoder->setSkipSeconds(skip);
        Fed fed = feed(env, decoder, 0, {std::make_shared<const platform::Data>(stream)});
        EXPECT_EQ(fed.finished, true);
        EXPECT_EQ(fed.sink->data().size(), 60u - dropped);
    }
}

TEST(AudioDecoderStage, DamagedStreamsKeepWhatDecodedAndFail) {
    TestEnvironment env;
    const platform::Data stream = encodeTone(env, 16000, 0.2); // 10 frames
    struct Case {
        const char* name;
        platform::Data data;
        float skip;
        std::size_t chunks;
        bool finished;
    };
    // The last length prefix now promises three bytes more than are left, so nine of the ten
    // frames decode and the stream still ends as failed.
    platform::Data truncated(stream.begin(), stream.end() - 3);
    platform::Data headerOnly(stream.begin(), stream.begin() + 80);
    platform::Data otherRate = stream;
    // The rate is stored low byte first, so 44 ac 00 reads as 0xAC44. The fourth byte is already
    // zero because 16000 is 0x3E80.
    otherRate[36] = 0x44; // 44100 Hz: the codec's frame does not size the output
    otherRate[37] = 0xac;
    otherRate[38] = 0;
    platform::Data lyingLength = headerOnly;
    // The prefix claims 65535 bytes and three follow. With a skip of one second the frame would be
    // passed over undecoded, so the length has to be checked on that path too.
    lyingLength.insert(lyingLength.end(), {0xff, 0xff, 1, 2, 3});
    const std::vector<Case> cases = {
        {"truncated last frame", truncated, 0, 9, false},
        {"header only", headerOnly, 0, 0, true},
        {"unsupported rate", otherRate, 0, 0, false},
        {"skip over a length that is not there", lyingLength, 1.0f, 0, false},
        {"not speex", platform::Data(200, 'x'), 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoder = std::make_shared<VQAAudioDecoderSpeex>();
        decoder->setSkipSeconds(c.skip);
        Fed fed = feed(env, decoder, 0, {std::make_shared<const platform::Data>(c.data)});
        EXPECT_EQ(fed.finished, c.finished);
        EXPECT_EQ(fed.sink->data().size(), c.chunks);
        // Success passes the source's handler on with the finish; after a failure the sink gets a
        // bare finish.
        EXPECT_EQ(fed.sink->controlEvents().back(), c.finished ? "finish+handler" : "finish");
        for (auto& d : fed.sink->data()) {
            // One 20 ms frame at 16000 Hz: 320 samples of two bytes.
            EXPECT_EQ(d->size(), 640u);
        }
    }
    // One byte short of a full header yields no decoder, while exactly 80 bytes are enough.
    EXPECT_FALSE(VQAAudioDecoderBase::decoderForAudioData(platform::Data(stream.begin(), stream.begin() + 79)));
    EXPECT_TRUE(VQAAudioDecoderBase::decoderForAudioData(headerOnly));
}

TEST(AudioDecoderStage, CollectingStopsAtTheCap) {
    TestEnvironment env;
    platform::Data stream = encodeTone(env, 8000, 0.1);
    auto decoder = std::make_shared<VQAAudioDecoderSpeex>();
    // As large as the whole cap, so with the stream collected before it the total must exceed the
    // limit. The five frames of 0.1 s come out, and nothing from this block does.
    auto big = std::make_shared<const platform::Data>(VQAAudioDecoderBase::kMaxCollectedBytes, 0);
    Fed fed = feed(env, decoder, 0, {std::make_shared<const platform::Data>(stream), big});
    EXPECT_EQ(fed.finished, false);
    EXPECT_EQ(fed.sink->data().size(), 5u); // what came before the cap still decodes
    EXPECT_EQ(fed.sink->data()[0]->size(), 320u);
}
