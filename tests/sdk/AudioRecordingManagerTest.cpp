#include "QuilloSDK/Quillo.h"
#include "SdkAudioRecorder.h"
#include "VQQuillo/VQAudioRecordingManager.h"
#include "VQQuillo/VQAudioResampler.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <thread>

using platform::TestEnvironment;

namespace {

struct LevelDelegate : VQAudioRecordingManagerDelegate {
    std::mutex mutex;
    std::vector<std::pair<double, double>> levels;
    std::vector<platform::Error> failures;

    void audioRecordingManagerRenderDidFailWithError(VQAudioRecordingManager*, const platform::Error& error) override {
        std::lock_guard lock(mutex);
        failures.push_back(error);
    }
    void audioRecordingManagerDidDetectLevel(VQAudioRecordingManager*, double level, double sum) override {
        std::lock_guard lock(mutex);
        levels.emplace_back(level, sum);
    }
    std::vector<std::pair<double, double>> takeLevels() {
        std::lock_guard lock(mutex);
        return std::exchange(levels, {});
    }
};

std::shared_ptr<VQAudioRecordingManager> rawRecorder(std::shared_ptr<VQAudioDestination> destination, double rate,
                                                     std::shared_ptr<LevelDelegate> delegate, bool spectrum = false) {
    auto recorder = VQAudioRecordingManager::create(std::move(destination), rate, spectrum, true);
    recorder->setDelegate(delegate);
    return recorder;
}

// start() and stop() wait on the recorder's queue, which never waits on the main thread.
std::optional<platform::Error> startOffMain(const std::shared_ptr<VQAudioRecordingManager>& recorder) {
    std::optional<platform::Error> error;
    std::thread([&] { error = recorder->start(); }).join();
    return error;
}

std::optional<platform::Error> stopOffMain(const std::shared_ptr<VQAudioRecordingManager>& recorder) {
    std::optional<platform::Error> error;
    std::thread([&] { error = recorder->stop(); }).join();
    return error;
}

std::vector<std::int16_t> readWav(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(file ? info.frames : 0));
    if (file) {
        sf_readf_short(file, samples.data(), info.frames);
        sf_close(file);
    }
    return samples;
}

} // namespace

TEST(AudioRecordingManager, RawModeSendsTheHostsPCMInOrderBetweenBeginAndFinish) {
    TestEnvironment env;
    auto destination = std::make_shared<SdkAudioRecorder>();
    auto recorder = rawRecorder(destination, 44100, std::make_shared<LevelDelegate>());
    ASSERT_FALSE(startOffMain(recorder));
    EXPECT_TRUE(recorder->isStarted());
    auto tone = testsupport::toneSamples(440, 44100, 0.3);
    for (std::size_t at = 0; at < tone.size(); at += 441) {
        recorder->writeRawAudioData(pcmData(tone, at, 441));
    }
    ASSERT_FALSE(stopOffMain(recorder));
    env.drain();
    auto events = destination->controlEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"rate 44100", "begin", "finish"}));
    EXPECT_EQ(destination->bytes(), *pcmData(tone));
    for (const auto* source : destination->sources()) {
        EXPECT_EQ(source, recorder.get());
    }
}

TEST(AudioRecordingManager, WithoutAUnitStartFailsAndStartsNoTimer) {
    TestEnvironment env;
    auto destination = std::make_shared<SdkAudioRecorder>();
    auto delegate = std::make_shared<LevelDelegate>();
    auto recorder = VQAudioRecordingManager::create(destination, 16000, false, false);
    recorder->setDelegate(delegate);
    recorder->setAudioAnalysisEnabled(true);
    auto error = startOffMain(recorder);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, "NSOSStatusErrorDomain");
    EXPECT_EQ(error->code, 1886681407);
    EXPECT_FALSE(recorder->isStarted());
    recorder->fftData(testsupport::toneSamples(440, 16000, 0.1).data(), 3200, 1600); // a spectrum to report
    env.advance(0.1);
    env.drain();
    EXPECT_TRUE(delegate->takeLevels().empty());
}

TEST(AudioRecordingManager, LevelsFollowTheSpectrumAndItsThresholds) {
    struct Case {
        const char* name;
        double amplitude;
        bool analysis;
        bool musicMode;
        bool expectReport;
        bool expectLevel;
    };
    const Case cases[] = {
        {"tone", 0.5, true, false, true, true},
        {"silence", 0.0, true, false, true, false},
        {"analysis off", 0.5, false, false, false, false},
        {"faint tone under the speech threshold", 0.0005, true, false, true, false},
        {"faint tone in music mode", 0.0005, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        auto delegate = std::make_shared<LevelDelegate>();
        auto recorder = rawRecorder(std::make_shared<SdkAudioRecorder>(), 16000, delegate);
        recorder->setMusicMode(c.musicMode);
        recorder->setAudioAnalysisEnabled(c.analysis);
        ASSERT_FALSE(startOffMain(recorder));
        env.drain(); // the timer is made on the main loop
        auto tone = testsupport::toneSamples(1000, 16000, 0.064, c.amplitude);
        for (std::size_t at = 0; at < tone.size(); at += 1024) {
            recorder->writeRawAudioData(pcmData(tone, at, 1024));
        }
        env.drain();
        env.advance(0.01);
        env.drain();
        auto levels = delegate->takeLevels();
        if (!c.expectReport) {
            EXPECT_TRUE(levels.empty());
        } else {
            ASSERT_EQ(levels.size(), 1u);
            EXPECT_EQ(levels[0].first > 0, c.expectLevel);
            EXPECT_EQ(levels[0].second > 0, c.amplitude > 0);
            EXPECT_LE(levels[0].first, 1.0);
            EXPECT_EQ(recorder->audioLevel(), levels[0].first);
        }
        env.advance(0.01); // nothing new analysed: nothing reported
        env.drain();
        EXPECT_TRUE(delegate->takeLevels().empty());
        ASSERT_FALSE(stopOffMain(recorder));
    }
}

TEST(AudioRecordingManager, SpectrumIsTwiceTheTransformSmoothedIntoEightyBands) {
    TestEnvironment env;
    std::vector<platform::Data> spectra;
    auto& center = platform::NotificationCenter::defaultCenter();
    const platform::ScopedObserver observer(
        center,
        center.addObserver(VQAudioRecordingManagerFrequencyMagnitudeNotification, nullptr, [&](const platform::Notification& n) {
            spectra.push_back(n.userInfo.at(VQNotificationObjectKey).data());
        }));
    auto delegate = std::make_shared<LevelDelegate>();
    auto recorder = rawRecorder(std::make_shared<SdkAudioRecorder>(), 16000, delegate, true);
    recorder->setAudioAnalysisEnabled(true);
    ASSERT_FALSE(startOffMain(recorder));
    env.drain();
    // A sine on bin 32 of a 1024-point transform, amplitude 0.5: twice the transform gives
    // 0.5 * 1024 there, a power of 512^2, which band 5 (bins 32 to 38, width 6.4) averages.
    std::vector<std::int16_t> frame(1024);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        frame[i] = static_cast<std::int16_t>(std::lround(16384 * std::sin(2 * std::numbers::pi * 32 * i / 1024.0)));
    }
    recorder->writeRawAudioData(pcmData(frame));
    env.drain();
    env.advance(0.01);
    env.drain();
    ASSERT_EQ(spectra.size(), 1u);
    ASSERT_EQ(spectra[0].size(), 80 * sizeof(double));
    std::vector<double> bands(80);
    std::memcpy(bands.data(), spectra[0].data(), spectra[0].size());
    EXPECT_EQ(bands[0], 0.0);
    EXPECT_NEAR(bands[5], 512.0 * 512.0 / 6.4, 512.0 * 512.0 / 6.4 * 0.01);
    for (int i = 0; i < 80; ++i) {
        if (i != 5) {
            EXPECT_LT(bands[i], 1.0) << "band " << i;
        }
    }
    auto levels = delegate->takeLevels();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].first, 1.0); // far above the maximum
    EXPECT_NEAR(levels[0].second, 512.0 * 512.0, 512.0 * 512.0 * 0.01);
    ASSERT_FALSE(stopOffMain(recorder));
}

TEST(AudioRecordingManager, ThresholdsAndDeviceRule) {
    TestEnvironment env;
    auto recorder = rawRecorder(std::make_shared<SdkAudioRecorder>(), 16000, nullptr);
    env.drain();
    recorder->queue()->sync([] {});
    EXPECT_FALSE(VQAudioRecordingManager::iPhone6sOrGreater()); // not a phone
    EXPECT_EQ(recorder->magnitudeThreshold(), 10.0f);
    EXPECT_EQ(recorder->magnitudeMaximum(), 100.0f);
    recorder->setMusicMode(true);
    recorder->queue()->sync([] {});
    EXPECT_EQ(recorder->magnitudeThreshold(), 0.0f);
    EXPECT_EQ(recorder->magnitudeMaximum(), 100.0f);

    const std::pair<const char*, bool> machines[] = {
        {"iPhone8,1", true}, {"iPhone12,3", true}, {"iPhone7,2", false}, {"iPad8,1", false},
        {"x86_64", false},   {"iphone", false},    {"IPHONE10,6", true},
    };
    for (const auto& [machine, answer] : machines) {
        EXPECT_EQ(VQAudioRecordingManager::machineIsIPhone6sOrGreater(machine), answer) << machine;
    }
}

TEST(AudioRecordingManager, SmoothingAveragesBandsAndKeepsBandZeroEmpty) {
    std::vector<double> ones(160, 1.0);
    auto bands = VQAudioRecordingManager::smoothMagnitudeData(ones, 80);
    ASSERT_EQ(bands.size(), 80u);
    EXPECT_EQ(bands[0], 0.0);
    // Width 2: indexes 2i, 2i+1 and 2i+2 (the end is included) over 2.
    EXPECT_EQ(bands[1], 1.5);
    EXPECT_EQ(bands[79], 1.0); // index 160 is past the end
    EXPECT_EQ(VQAudioRecordingManager::smoothMagnitudeData({}, 80), std::vector<double>(80, 0.0));
}

TEST(AudioRecordingManager, MicrophoneCaptureReachesTheDestinationAndRenderFailuresTheDelegate) {
    TestEnvironment env;
    auto tone = testsupport::toneSamples(440, 16000, 0.5);
    testsupport::writeWav(env.dataRoot() / "mic.wav", tone, 16000);
    platform::AudioIOUnit::setHardwareInputFile(env.dataRoot() / "mic.wav", platform::AudioCaptureUnit::Pacing::AsFastAsPossible);
    auto destination = std::make_shared<SdkAudioRecorder>();
    auto delegate = std::make_shared<LevelDelegate>();
    auto recorder = VQAudioRecordingManager::create(destination, 16000, false, false);
    recorder->setDelegate(delegate);
    ASSERT_FALSE(startOffMain(recorder));
    ASSERT_TRUE(env.runUntil([&] { return destination->bytes().size() == tone.size() * 2; }));
    ASSERT_FALSE(stopOffMain(recorder));
    env.drain();
    EXPECT_EQ(destination->bytes(), *pcmData(tone));
    EXPECT_EQ(destination->controlEvents(), (std::vector<std::string>{"rate 16000", "begin", "finish"}));

    platform::AudioIOUnit::setRenderFailureForTesting(-50);
    ASSERT_FALSE(startOffMain(recorder));
    ASSERT_TRUE(env.runUntil([&] {
        std::lock_guard lock(delegate->mutex);
        return !delegate->failures.empty();
    }));
    ASSERT_FALSE(stopOffMain(recorder));
    std::lock_guard lock(delegate->mutex);
    EXPECT_EQ(delegate->failures[0].code, -50);
    EXPECT_EQ(delegate->failures[0].domain, "NSOSStatusErrorDomain");
}

TEST(AudioRecordingManager, RenderLinesReachTheLogCacheOnlyWhileTracing) {
    TestEnvironment env;
    QuilloCommon::instance()->initalizeLogFile();
    // Earlier tests in this process may have spent the budget while tracing.
    VQAudioRecordingManager::resetRenderLogLinesForTesting();
    auto recorder = VQAudioRecordingManager::create(std::make_shared<SdkAudioRecorder>(), 16000, false, false);
    std::vector<std::int16_t> buffer(256);
    platform::AudioRenderBufferList list;
    list.numberBuffers = 1;
    list.buffers[0] = {512, buffer.data()};
    unsigned flags = 0;
    auto renderLines = [] {
        std::string logs = QuilloCommon::instance()->cachedLogs().value_or("");
        std::size_t count = 0;
        for (std::size_t at = logs.find("QLSDK: Sample time"); at != std::string::npos;
             at = logs.find("QLSDK: Sample time", at + 1)) {
            ++count;
        }
        return count;
    };
    std::size_t before = renderLines();
    (void)recorder->render(flags, 0, 1, 256, &list);
    EXPECT_EQ(renderLines(), before);
    Quillo::setLoggingOption(QuilloLoggingOptionDataTrace);
    for (int i = 0; i < 30; ++i) {
        (void)recorder->render(flags, i, 1, 256, &list);
    }
    // Twenty lines per process at most.
    EXPECT_EQ(renderLines(), before + 20);
    EXPECT_NE(QuilloCommon::instance()->cachedLogs()->find("frame count 256, number of buffer 1"), std::string::npos);
}

TEST(AudioRecordingManager, PlaybackWaitsForItsPrebufferAndANewSourcePreemptsTheOld) {
    TestEnvironment env;
    // The microphone runs in real time on the test clock, so playback is rendered as time moves.
    testsupport::writeWav(env.dataRoot() / "mic.wav", std::vector<std::int16_t>(16000 * 20, 0), 16000);
    auto speaker = platform::AudioPlaybackSink::fileSink(env.dataRoot() / "speaker.wav");
    platform::AudioIOUnit::setHardwareInputFile(env.dataRoot() / "mic.wav", platform::AudioCaptureUnit::Pacing::RealTime,
                                                speaker);
    auto recorder = VQAudioRecordingManager::create(std::make_shared<SdkAudioRecorder>(), 16000, false, false);
    ASSERT_FALSE(startOffMain(recorder));

    // A short stream (under 21 blocks of 4096 bytes) plays only once its source has finished.
    auto shortStream = testsupport::toneSamples(500, 16000, 0.5); // 4 blocks
    recorder->audioSourceWillBeginSending(nullptr);
    recorder->audioSourceAvailableData(nullptr, pcmData(shortStream));
    recorder->queue()->sync([] {});
    EXPECT_TRUE(recorder->isPlaying());
    env.advance(1.0);
    EXPECT_EQ(speaker->framesWritten(), 0);
    bool finished = false;
    recorder->audioSourceDidFinishSending(nullptr, [&](bool ok) { finished = ok; });
    recorder->queue()->sync([] {});
    for (int step = 0; step < 100 && recorder->isPlaying(); ++step) {
        env.advance(0.1);
    }
    // The capture thread renders what is due at its own pace: a loaded machine leaves it behind
    // the clock, so wait for it rather than for a number of clock steps.
    EXPECT_TRUE(env.runUntil([&] { return !recorder->isPlaying(); }, 30));
    env.drain();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(recorder->isPlaying());

    // A second source beginning takes the output: the first is told it lost it.
    auto firstSource = std::make_shared<VQAudioResampler>();
    auto secondSource = std::make_shared<VQAudioResampler>();
    recorder->audioSourceWillBeginSending(firstSource.get());
    recorder->audioSourceAvailableData(firstSource.get(), pcmData(shortStream));
    recorder->audioSourceWillBeginSending(secondSource.get());
    recorder->queue()->sync([] {});
    EXPECT_TRUE(firstSource->isCancelled());
    EXPECT_FALSE(secondSource->isCancelled());
    bool cancelled = false;
    recorder->audioSourceDidCancel(secondSource.get(), [&] { cancelled = true; });
    recorder->queue()->sync([] {});
    EXPECT_FALSE(recorder->isPlaying());
    env.drain();
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(secondSource->isCancelled()); // the current source hears of the cancel too
    ASSERT_FALSE(stopOffMain(recorder));
    speaker->stop();
    auto played = readWav(env.dataRoot() / "speaker.wav");
    // Whole render buffers: the stream, then zeros to the end of its last buffer.
    ASSERT_GE(played.size(), shortStream.size());
    EXPECT_LT(played.size(), shortStream.size() + platform::AudioCaptureUnit::kFramesPerBuffer);
    EXPECT_TRUE(std::equal(shortStream.begin(), shortStream.end(), played.begin()));
}
