#include "platform/media/AudioCaptureUnit.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>

using namespace platform;

namespace {

struct Captured {
    std::mutex mutex;
    std::vector<std::int16_t> samples;
    std::atomic<bool> ended{false};

    AudioCaptureUnit::Callback callback() {
        return [this](const std::int16_t* s, std::size_t n) {
            std::lock_guard lock(mutex);
            samples.insert(samples.end(), s, s + n);
        };
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return samples.size();
    }
};

} // namespace

TEST(AudioCaptureUnit, ReadsAFileAsMonoAtItsRate) {
    TestEnvironment env;
    auto tone = testsupport::toneSamples(440, 22050, 0.5);
    auto path = env.dataRoot() / "stereo.wav";
    testsupport::writeWav(path, tone, 22050, 2);
    auto unit = AudioCaptureUnit::fromFile(path, AudioCaptureUnit::Pacing::AsFastAsPossible);
    ASSERT_TRUE(unit);
    EXPECT_EQ((*unit)->sampleRate(), 22050u);
    EXPECT_NEAR((*unit)->duration(), 0.5, 1e-9);

    // Each start plays the file from its beginning.
    for (int run = 0; run < 2; ++run) {
        Captured captured;
        ASSERT_TRUE((*unit)->start(captured.callback(), [&] { captured.ended = true; }));
        ASSERT_TRUE(env.runUntil([&] { return captured.ended.load(); }));
        EXPECT_FALSE((*unit)->isCapturing());
        EXPECT_EQ(captured.samples, tone);
    }
}

TEST(AudioCaptureUnit, RealTimePacingDeliversOnlyWhatTheClockHasReached) {
    TestEnvironment env;
    auto path = env.dataRoot() / "tone.wav";
    testsupport::writeToneWav(path, 440, 8000, 2.0);
    auto unit = AudioCaptureUnit::fromFile(path, AudioCaptureUnit::Pacing::RealTime);
    ASSERT_TRUE(unit);
    Captured captured;
    ASSERT_TRUE((*unit)->start(captured.callback()));
    EXPECT_FALSE((*unit)->start(captured.callback())); // one capture at a time
    env.advance(0.3);                                  // buffers of 1024 samples are due at 0.128 s and 0.256 s
    ASSERT_TRUE(env.runUntil([&] { return captured.count() == 2048; }));
    (*unit)->stop();
    EXPECT_FALSE((*unit)->isCapturing());
    EXPECT_EQ(captured.count(), 2048u);
}

// Short buffers: a buffer may go with the one that woke the thread, but everything due is
// delivered and nothing runs more than one buffer ahead of the clock.
TEST(AudioCaptureUnit, RealTimePacingRunsAtMostOneShortBufferAhead) {
    TestEnvironment env;
    auto path = env.dataRoot() / "tone.wav";
    testsupport::writeToneWav(path, 440, 44100, 0.5);
    auto unit = AudioCaptureUnit::fromFile(path, AudioCaptureUnit::Pacing::RealTime);
    ASSERT_TRUE(unit);
    Captured captured;
    const double start = env.clock().uptime();
    ASSERT_TRUE((*unit)->start(captured.callback()));
    const double buffer = static_cast<double>(AudioCaptureUnit::kFramesPerBuffer) / 44100;
    for (int step = 1; step <= 12; ++step) {
        env.advance(0.011); // about half a buffer
        const auto due =
            static_cast<std::size_t>(std::floor((env.clock().uptime() - start) / buffer)) * AudioCaptureUnit::kFramesPerBuffer;
        ASSERT_TRUE(env.runUntil([&] { return captured.count() >= due; })) << step;
        EXPECT_LE(captured.count(), due + AudioCaptureUnit::kFramesPerBuffer) << step;
    }
    (*unit)->stop();
}

TEST(AudioCaptureUnit, UnreadableFilesAreErrors) {
    TestEnvironment env;
    auto text = env.dataRoot() / "not-audio.wav";
    std::FILE* f = std::fopen(text.c_str(), "w");
    std::fputs("hello", f);
    std::fclose(f);
    for (const auto& path : {env.dataRoot() / "missing.wav", text}) {
        auto unit = AudioCaptureUnit::fromFile(path, AudioCaptureUnit::Pacing::RealTime);
        ASSERT_FALSE(unit);
        EXPECT_EQ(unit.error().domain, "AudioCaptureErrorDomain");
    }
}
