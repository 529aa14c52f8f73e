#include "platform/media/AudioCaptureUnit.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>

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
    // Mono files are read straight into the buffers handed over, others mixed down; both over
    // several of the unit's file reads (16 buffers each), the last one partial.
    const struct {
        int channels;
        double seconds;
    } cases[] = {{2, 0.5}, {1, 0.5}, {1, 1.7}, {3, 1.7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.seconds) + " s");
        TestEnvironment env;
        auto tone = testsupport::toneSamples(440, 22050, c.seconds);
        auto path = env.dataRoot() / "tone.wav";
        testsupport::writeWav(path, tone, 22050, c.channels);
        auto unit = AudioCaptureUnit::fromFile(path, AudioCaptureUnit::Pacing::AsFastAsPossible);
        ASSERT_TRUE(unit);
        EXPECT_EQ((*unit)->sampleRate(), 22050u);
        EXPECT_NEAR((*unit)->duration(), static_cast<double>(tone.size()) / 22050, 1e-9);

        // Each start plays the file from its beginning.
        for (int run = 0; run < 2; ++run) {
            Captured captured;
            ASSERT_TRUE((*unit)->start(captured.callback(), [&] { captured.ended = true; }));
            ASSERT_TRUE(env.runUntil([&] { return captured.ended.load(); }));
            EXPECT_FALSE((*unit)->isCapturing());
            EXPECT_EQ(captured.samples, tone);
        }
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

// A wake-up costs more than the buffers it hands over: a thread woken for a short buffer hands
// the next one over with it in one call. A late thread hands over only what is due, two buffers
// a call at most, and a stop asked for from the callback ends it after that call.
TEST(AudioCaptureUnit, RealTimePacingHandsShortBuffersOverInPairsAndStopsWithinAHandOver) {
    TestEnvironment env;
    auto path = env.dataRoot() / "tone.wav";
    const auto tone = testsupport::toneSamples(440, 44100, 1.0); // more than one read of the file
    testsupport::writeWav(path, tone, 44100);
    auto unit = AudioCaptureUnit::fromFile(path, AudioCaptureUnit::Pacing::RealTime);
    ASSERT_TRUE(unit);
    constexpr std::size_t kBuffer = AudioCaptureUnit::kFramesPerBuffer;
    std::mutex mutex;
    std::vector<std::size_t> calls;
    std::vector<std::int16_t> samples;
    std::atomic<bool> stopInCallback{false};
    std::atomic<bool> ended{false};
    auto callsSoFar = [&] {
        std::lock_guard lock(mutex);
        return calls;
    };
    ASSERT_TRUE((*unit)->start(
        [&, raw = unit->get()](const std::int16_t* s, std::size_t n) {
            // Read before the call is counted: a test that has seen the count sets the flag for
            // the next call only, never for one still running.
            const bool stopNow = stopInCallback;
            {
                std::lock_guard lock(mutex);
                calls.push_back(n);
                samples.insert(samples.end(), s, s + n);
            }
            if (stopNow) raw->stop();
        },
        [&] { ended = true; }));
    const double buffer = static_cast<double>(kBuffer) / 44100;

    env.advance(buffer * 1.5); // the first buffer is due: it goes with the second
    ASSERT_TRUE(env.runUntil([&] { return !callsSoFar().empty(); }));
    EXPECT_EQ(callsSoFar(), std::vector<std::size_t>{2 * kBuffer});

    env.advance(0.3); // 14 buffers are due in all: pairs, and nothing ahead of the clock
    ASSERT_TRUE(env.runUntil([&] { return callsSoFar().size() == 7; }));
    env.drain();
    EXPECT_EQ(callsSoFar(), std::vector<std::size_t>(7, 2 * kBuffer));

    stopInCallback = true;
    env.advance(1.0); // everything is due, but the stop ends it after one hand-over
    ASSERT_TRUE(env.runUntil([&] { return !(*unit)->isCapturing(); }));
    env.drain();
    EXPECT_EQ(callsSoFar(), std::vector<std::size_t>(8, 2 * kBuffer));
    EXPECT_FALSE(ended.load()); // a stop is not an end
    std::lock_guard lock(mutex);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), tone.begin()));
}

TEST(AudioCaptureUnit, AFileDeviceHearsTheFileThenSilenceUntilStoppedAndAgainFromEachStart) {
    TestEnvironment env;
    auto path = env.dataRoot() / "tone.wav";
    auto tone = testsupport::toneSamples(440, 8000, 0.3); // 2400 samples: a partial third buffer
    testsupport::writeWav(path, tone, 8000, 1);
    auto unit = AudioCaptureUnit::fileDevice(path);
    ASSERT_TRUE(unit);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("start " + std::to_string(run + 1));
        Captured captured;
        ASSERT_TRUE((*unit)->start(captured.callback(), [&] { captured.ended = true; }));
        // Paced as a microphone: the file, then two buffers of silence, each once its time came.
        const std::size_t wanted = tone.size() + 2 * AudioCaptureUnit::kFramesPerBuffer;
        env.advance(static_cast<double>(wanted) / 8000 + 0.01);
        ASSERT_TRUE(env.runUntil([&] { return captured.count() >= wanted; }));
        (*unit)->stop();
        EXPECT_FALSE((*unit)->isCapturing());
        EXPECT_FALSE(captured.ended.load()); // a device ends only when stopped
        std::lock_guard lock(captured.mutex);
        ASSERT_GE(captured.samples.size(), wanted);
        EXPECT_TRUE(std::equal(tone.begin(), tone.end(), captured.samples.begin()));
        EXPECT_TRUE(std::all_of(captured.samples.begin() + static_cast<std::ptrdiff_t>(tone.size()), captured.samples.end(),
                                [](std::int16_t s) { return s == 0; }));
    }
    EXPECT_FALSE(AudioCaptureUnit::fileDevice(env.dataRoot() / "missing.wav"));
}

// Starts on one thread while another stops: each run's thread is joined once. Two joins of one
// ended run (the start's and the stop's) waited forever, and TSan saw the thread handle raced.
TEST(AudioCaptureUnit, StartsAndStopsFromTwoThreadsJoinEachRunOnce) {
    TestEnvironment env;
    auto path = env.dataRoot() / "short.wav";
    testsupport::writeWav(path, testsupport::toneSamples(440, 8000, 0.01), 8000, 1);
    auto unit = AudioCaptureUnit::fromFile(path, AudioCaptureUnit::Pacing::AsFastAsPossible);
    ASSERT_TRUE(unit);
    std::atomic<bool> done{false};
    std::thread starter([&] {
        for (int i = 0; i < 300; ++i) (void)(*unit)->start([](const std::int16_t*, std::size_t) {});
        done = true;
    });
    while (!done) (*unit)->stop();
    starter.join();
    (*unit)->stop();
    EXPECT_FALSE((*unit)->isCapturing());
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
