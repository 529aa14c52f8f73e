/*
 * Checks when a playback sink reports its end and what its file holds, with time moved by the test
 * environment instead of by waiting. A sink is started with a rate, takes samples through write,
 * and calls the drain handler once the clock has passed the length of what was written. Stopping
 * it early drops that handler. File sinks also keep a status that tells of open and write failures
 * after the stream has ended.
 */
#include "platform/media/AudioPlaybackSink.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

using namespace platform;

TEST(AudioPlaybackSink, DrainRunsWhenTheWrittenAudioHasPlayed) {
    TestEnvironment env;
    auto sink = AudioPlaybackSink::nullSink();
    ASSERT_TRUE(sink->start(8000));
    auto tone = testsupport::toneSamples(440, 8000, 0.25);
    // Each write is 0.25 s at 8000 Hz, or 2000 frames, and the two add up to 0.5 s. The drain is
    // therefore still pending at 0.49 s and done at 0.51 s.
    sink->write(tone.data(), tone.size());
    sink->write(tone.data(), tone.size());
    bool drained = false;
    sink->drain([&] { drained = true; });
    env.advance(0.49);
    EXPECT_FALSE(drained);
    EXPECT_TRUE(sink->isPlaying());
    env.advance(0.02);
    EXPECT_TRUE(drained);
    EXPECT_FALSE(sink->isPlaying());
}

TEST(AudioPlaybackSink, StopDropsTheDrainHandler) {
    TestEnvironment env;
    auto sink = AudioPlaybackSink::nullSink();
    ASSERT_TRUE(sink->start(8000));
    auto tone = testsupport::toneSamples(440, 8000, 0.25);
    sink->write(tone.data(), tone.size());
    bool drained = false;
    sink->drain([&] { drained = true; });
    sink->stop();
    // Well past the 0.25 s that was written, so a handler that had survived the stop would have
    // run by now.
    env.advance(1);
    EXPECT_FALSE(drained);
    EXPECT_FALSE(AudioPlaybackSink::nullSink()->start(0)); // a rate is needed
}

TEST(AudioPlaybackSink, FileSinkWritesWhatItPlays) {
    TestEnvironment env;
    auto path = env.dataRoot() / "out.wav";
    auto sink = AudioPlaybackSink::fileSink(path);
    auto tone = testsupport::toneSamples(440, 16000, 0.3);
    ASSERT_TRUE(sink->start(16000));
    sink->write(tone.data(), 1000);
    // The 4800 frames go in as 1000 and 3800, to show that the file joins separate writes without
    // a gap or a repeat.
    sink->write(tone.data() + 1000, tone.size() - 1000);
    bool drained = false;
    sink->drain([&] { drained = true; });
    // Exactly the length of the tone: 4800 frames at 16000 Hz.
    env.advance(0.3);
    ASSERT_TRUE(drained);
    EXPECT_EQ(sink->framesWritten(), static_cast<std::int64_t>(tone.size()));

    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    std::vector<std::int16_t> read(static_cast<std::size_t>(info.frames));
    sf_readf_short(file, read.data(), info.frames);
    sf_close(file);
    EXPECT_EQ(info.samplerate, 16000);
    EXPECT_EQ(read, tone);
    EXPECT_TRUE(sink->fileStatus());
}

// A file that cannot be opened, or that stops taking the sound part way (a full disk, which a
// file size limit stands in for), is the sink's failure to tell, kept past the stream's end.
TEST(AudioPlaybackSink, AFileThatCannotTakeTheSoundIsToldAsTheSinksFailure) {
    TestEnvironment env;
    auto tone = testsupport::toneSamples(440, 16000, 0.3);
    // On Linux /dev/full refuses writes as if the disk had no space, while the second path lies in
    // a folder that does not exist. Both already fail in start, and the status names the path.
    for (const auto& path : {std::filesystem::path("/dev/full"), env.dataRoot() / "missing" / "out.wav"}) {
        SCOPED_TRACE(path.string());
        auto sink = AudioPlaybackSink::fileSink(path);
        EXPECT_FALSE(sink->start(16000));
        sink->stop();
        Status status = sink->fileStatus();
        ASSERT_FALSE(status);
        EXPECT_NE(status.error().localizedDescription().find(path.string()), std::string::npos);
    }

    const auto path = env.dataRoot() / "cut.wav";
    auto sink = AudioPlaybackSink::fileSink(path);
    ASSERT_TRUE(sink->start(16000));
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Going over the size limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the sink can record.
    auto* const disposition = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // The 4800 samples take 9600 bytes, so the file reaches the limit part way. Only the soft
    // limit is lowered, which lets the process raise it again.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    sink->write(tone.data(), tone.size());
    // Put back before the checks, because the limit holds for every file the process writes.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    std::signal(SIGXFSZ, disposition);
    sink->stop();
    Status status = sink->fileStatus();
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().localizedDescription().find("cannot write " + path.string()), std::string::npos)
        << status.error().localizedDescription();
    ASSERT_TRUE(sink->start(16000)); // a later stream does not hide it
    EXPECT_FALSE(sink->fileStatus());
}
