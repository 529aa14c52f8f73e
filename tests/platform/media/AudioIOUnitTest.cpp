/*
 * Drives an audio unit from a WAV file that stands in for the microphone and checks what the unit
 * hands out and plays. The input file, and for playback a speaker sink, are set before the unit is
 * made. After initialize and start, the render callback pulls the captured frames with render, and
 * its flags decide whether they go on to the speaker. Results pass from the callback to the test
 * body through atomics and a mutex, while runUntil waits for them.
 */
#include "platform/media/AudioIOUnit.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <atomic>
#include <mutex>

using namespace platform;

namespace {

// Gives an empty vector when the file cannot be opened, so a comparison fails instead of crashing.
// The buffer has one sample per frame, so the file must be mono.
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

// With no input file set, newInstance gives an error in the OSStatus domain instead of a unit.
TEST(AudioIOUnit, NoHardwareMeansNoUnit) {
    TestEnvironment env;
    auto unit = AudioIOUnit::newInstance();
    ASSERT_FALSE(unit);
    EXPECT_EQ(unit.error().domain, AudioIOUnit::kOSStatusErrorDomain);
    EXPECT_EQ(unit.error().code, AudioIOUnit::kStatusNoUnit);
}

TEST(AudioIOUnit, RendersEveryCapturedBufferAndPlaysOnlyWhatIsNotSilent) {
    TestEnvironment env;
    auto tone = testsupport::toneSamples(440, 16000, 0.5);
    testsupport::writeWav(env.dataRoot() / "mic.wav", tone, 16000);
    auto speaker = AudioPlaybackSink::fileSink(env.dataRoot() / "out.wav");
    AudioIOUnit::setHardwareInputFile(env.dataRoot() / "mic.wav", AudioCaptureUnit::Pacing::AsFastAsPossible, speaker);
    auto made = AudioIOUnit::newInstance();
    ASSERT_TRUE(made);
    auto unit = *made;
    // The same rate as the microphone file, so the captured samples can be compared with the tone
    // one for one.
    unit->setSampleRate(16000);

    std::mutex mutex;
    std::vector<std::int16_t> captured;
    std::atomic<std::size_t> rendered{0};
    std::atomic<int> calls{0};
    unit->setRenderCallback(
        [&](unsigned& flags, double sampleTime, std::uint32_t bus, std::uint32_t frames, AudioRenderBufferList* list) {
            // The sample time of a buffer is the number of frames before it: 0 for the first, then
            // the running total.
            EXPECT_EQ(sampleTime, static_cast<double>(rendered.load()));
            std::int32_t status = unit->render(flags, sampleTime, 1, frames, list);
            EXPECT_EQ(status, 0);
            auto* samples = static_cast<std::int16_t*>(list->buffers[0].data);
            {
                std::lock_guard lock(mutex);
                // byteSize counts bytes and a sample takes two, hence the halving.
                captured.insert(captured.end(), samples, samples + list->buffers[0].byteSize / 2);
            }
            // Raised only after the samples are stored, so once the total reaches tone.size() the
            // captured vector is complete.
            rendered += frames;
            // Every other buffer is played back as it came in, the others are silent.
            if (calls++ % 2 == 1) {
                flags |= kAudioRenderOutputIsSilence;
            }
            return status;
        });
    // Starting before initialize is refused with a status, and the unit can still be initialized
    // and started afterwards.
    EXPECT_EQ(unit->start(), AudioIOUnit::kStatusUninitialized);
    ASSERT_EQ(unit->initialize(), 0);
    ASSERT_EQ(unit->start(), 0);
    ASSERT_TRUE(env.runUntil([&] { return rendered.load() == tone.size(); }));
    EXPECT_EQ(unit->stop(), 0);
    EXPECT_EQ(unit->uninitialize(), 0);
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(captured, tone);
    }
    // The sink is stopped before its file is read back.
    speaker->stop();
    std::vector<std::int16_t> played = readWav(env.dataRoot() / "out.wav");
    std::vector<std::int16_t> expected;
    // Buffers 0, 2, 4 and so on are expected one straight after the other: a silent buffer adds
    // nothing to the file, not even zeros. The end is clamped because the last buffer may be
    // short.
    for (std::size_t at = 0, buffer = 0; at < tone.size(); at += AudioCaptureUnit::kFramesPerBuffer, ++buffer) {
        if (buffer % 2 == 0) {
            auto end = std::min(tone.size(), at + AudioCaptureUnit::kFramesPerBuffer);
            expected.insert(expected.end(), tone.begin() + at, tone.begin() + end);
        }
    }
    EXPECT_EQ(played, expected);
}

TEST(AudioIOUnit, RenderFailuresAreReportedAsTheirStatus) {
    TestEnvironment env;
    testsupport::writeToneWav(env.dataRoot() / "mic.wav", 440, 8000, 0.2);
    AudioIOUnit::setHardwareInputFile(env.dataRoot() / "mic.wav", AudioCaptureUnit::Pacing::AsFastAsPossible);
    // Set before the unit starts, so render gives back -50 and the callback can pass it on.
    AudioIOUnit::setRenderFailureForTesting(-50);
    auto unit = *AudioIOUnit::newInstance();
    std::atomic<int> failures{0};
    unit->setRenderCallback([&](unsigned& flags, double t, std::uint32_t bus, std::uint32_t frames, AudioRenderBufferList* list) {
        std::int32_t status = unit->render(flags, t, 1, frames, list);
        failures += status == -50;
        return status;
    });
    ASSERT_EQ(unit->initialize(), 0);
    ASSERT_EQ(unit->start(), 0);
    // One failure is enough; how many buffers are tried before stop is not fixed.
    ASSERT_TRUE(env.runUntil([&] { return failures.load() > 0; }));
    EXPECT_EQ(unit->stop(), 0);
}
