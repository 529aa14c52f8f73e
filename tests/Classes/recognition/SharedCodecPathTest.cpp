/*
 * Checks that two separate sets of audio stages, the application's and the SDK's, are
 * interchangeable. The same tone goes through both Speex encoders, the streams are compared byte
 * for byte, and then each decoder reads the stream of the other side. The application's stages run
 * through feedStage and the SDK's through sdkRun, which does the same job for the SDK's own
 * interfaces. A second test checks that the two sides do not share a cached date formatter.
 */
#include "Classes/recognition/VQDAudioDecoderSpeex.h"
#include "Classes/recognition/VQDAudioEncoderBase.h"
#include "StageFeeding.h"
#include "VQQuillo/VQAAudioDecoderSpeex.h"
#include "VQQuillo/VQAudioEncoderBase.h"
#include "VQQuillo/VQDateFormatter.h"
#include "library/VQFoundation/NSDateFormatter+VQF.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

using platform::TestEnvironment;

namespace {

// A last SDK stage that keeps the bytes and answers as a stage without a destination.
struct SdkSink : VQAudioDestination {
    // Has no lock, so it is read only after the finish handler has answered.
    platform::Data bytes;
    void audioSourceWillBeginSending(VQAudioSource*) override {}
    void audioSourceAvailableData(VQAudioSource*, VQAudioData data) override {
        bytes.insert(bytes.end(), data->begin(), data->end());
    }
    void audioSourceDidFinishSending(VQAudioSource*, FinishHandler done) override {
        if (done) {
            platform::DispatchQueue::main()->async([done] { done(true); });
        }
    }
    void audioSourceDidCancel(VQAudioSource*, CancelHandler done) override {}
    void audioSourceRunBlockWhenCaughtUp(VQAudioSource*, Block block) override {}
};

// Feeds the whole input in one block and returns what the stage put out. A rate of 0 means that
// none is announced, as for a decoder, which takes it from the stream.
platform::Data sdkRun(TestEnvironment& env, const std::shared_ptr<VQAudioStage>& stage, std::uint32_t rate,
                      const platform::Data& input, bool* ok) {
    auto sink = std::make_shared<SdkSink>();
    stage->setAudioDestination(sink);
    if (rate) {
        stage->audioSourceSetInputSampleRate(nullptr, rate);
    }
    stage->audioSourceWillBeginSending(nullptr);
    stage->audioSourceAvailableData(nullptr, std::make_shared<const platform::Data>(input));
    // The handler writes to this local by reference, so the function waits for the answer before
    // it returns. Without an answer, ok becomes false.
    std::optional<bool> finished;
    stage->audioSourceDidFinishSending(nullptr, [&](bool success) { finished = success; });
    EXPECT_TRUE(env.runUntil([&] { return finished.has_value(); }));
    *ok = finished.value_or(false);
    return sink->bytes;
}

} // namespace

// One codec path: the application's stages and the SDK's write the same stream and read each
// other's.
TEST(SharedCodecPath, AppAndSdkSpeexStreamsAreIdenticalAndReadEachOther) {
    TestEnvironment env;
    for (unsigned rate : {8000u, 16000u}) {
        SCOPED_TRACE(rate);
        // 0.73 s is 36.5 frames of 20 ms, so the encoders also have to deal with a last frame that
        // is only half full.
        auto pcm = pcmBytes(testsupport::toneSamples(523, rate, 0.73));

        auto appEncoder = VQDAudioEncoderBase::encoderOfType("speex");
        appEncoder->setEncodingOptions({"speex", rate, 10});
        StageOutput app = feedStage(env, appEncoder, rate, pcm);
        ASSERT_EQ(app.finished, true);

        auto sdkEncoder = VQAudioEncoderBase::encoderOfType("speex");
        // The SDK's options take the same three values in another order. They must match the
        // application's, or the streams could not be equal.
        sdkEncoder->setEncodingOptions({10, rate, "speex"});
        bool ok = false;
        platform::Data sdk = sdkRun(env, sdkEncoder, rate, pcm, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(sdk, app.bytes);

        StageOutput appDecoded = feedStage(env, std::make_shared<VQDAudioDecoderSpeex>(), 0, sdk);
        EXPECT_EQ(appDecoded.finished, true);
        platform::Data sdkDecoded = sdkRun(env, std::make_shared<VQAAudioDecoderSpeex>(), 0, app.bytes, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(appDecoded.bytes, sdkDecoded);
        // The half frame comes back as a full one. At 8000 Hz a frame is 320 bytes and the input
        // 11680, so 36 whole frames plus one give 11840. The added one is right only for a tone
        // that does not end on a frame boundary.
        EXPECT_EQ(sdkDecoded.size(), (pcm.size() / (rate / 50 * 2) + 1) * (rate / 50 * 2));
    }
}

// The SDK keeps "kVQFDateFormatterHTTP" with another pattern than the application's: each side
// must be handed its own.
TEST(SharedCodecPath, DateFormatterCachesAreKeptApartPerOwner) {
    auto sdk = VQDateFormatter::vqf_httpDateFormatter();
    auto app = vqf_httpDateFormatter();
    EXPECT_NE(sdk, app);
    // MM writes the month as a number and MMM as a short name, so a mixed-up formatter would give
    // another header text.
    EXPECT_EQ(sdk->dateFormat(), "EEE, dd MM yyyy HH:mm:ss zzz");
    EXPECT_EQ(app->dateFormat(), "EEE, dd MMM yyyy HH:mm:ss zzz");
    // Asked again after both exist: the application still gets its own cached object.
    EXPECT_EQ(vqf_httpDateFormatter(), app);
}
