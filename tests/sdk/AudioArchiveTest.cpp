/*
 * Exercises the audio archive manager from recording to playback: what it keeps on disk, what it
 * lists, what it evicts, and how playing an archive succeeds or fails. Helpers build chunks of
 * predictable bytes and real Speex streams, and each test opens with its own TestEnvironment
 * before touching the manager. Recording tests then set the logging option and go through begin,
 * add, tag and end. Results are checked both through the manager's list and directly in the file
 * system. The last test runs a stream through the recorder into a speaker file and measures the
 * sound that comes out.
 */
#include "QuilloSDK/Quillo.h"
#include "VQQuillo/SpeexStreamWriter.h"
#include "VQQuillo/VQAudioArchiveManager.h"
#include "VQQuillo/VQAudioManager.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/AudioIOUnit.h"
#include "platform/media/AudioSession.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <mutex>
#include <sndfile.h>
#include <sys/stat.h>

using platform::TestEnvironment;

namespace {

// Builds a complete stream in memory: the header packet first, then the encoded frames in order.
// The samples are read as raw bytes, so every size in the loop is in bytes, two per sample.
platform::Data speexStream(const std::vector<std::int16_t>& pcm, unsigned rate) {
    auto made = quillo::SpeexStreamWriter::create(rate, 10);
    auto& writer = *made;
    platform::Data out = writer->headerPacket();
    std::vector<std::uint8_t> frame(writer->maxFrameOutput());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pcm.data());
    for (std::size_t at = 0; at < pcm.size() * 2; at += writer->frameBytes()) {
        // The last frame may be short, so the input length is capped at what remains. The output
        // buffer is reused, and only the n bytes just produced are appended.
        std::size_t n = writer->encodeFrame(bytes + at, std::min(writer->frameBytes(), pcm.size() * 2 - at), frame.data());
        out.insert(out.end(), frame.begin(), frame.begin() + n);
    }
    return out;
}

// Seed and position fix each byte, so chunks with different seeds differ from the first byte on.
// Values wrap at 256: with seed 200, index 8 gives 200 + 56 = 256, stored as 0.
VQAudioData bytes(std::size_t count, std::uint8_t seed) {
    platform::Data data(count);
    for (std::size_t i = 0; i < count; ++i) {
        data[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    return std::make_shared<const platform::Data>(std::move(data));
}

// The mask drops the file type bits. A failed stat gives 0, so a missing file cannot pass a
// comparison with 0600.
unsigned permissions(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// One closed archive of the given chunks.
void record(VQAudioArchiveManager& manager, const std::vector<VQAudioData>& chunks, std::optional<std::string> tag = {}) {
    manager.beginAudioArchive();
    for (const auto& chunk : chunks) {
        manager.addAudioArchiveData(chunk);
    }
    if (tag) {
        manager.addTagToLastAudioArchive(*tag);
    }
    manager.endAudioArchive();
}

} // namespace

TEST(AudioArchive, RecordsOnlyWhileTheLoggingOptionIsSet) {
    TestEnvironment env;
    // The manager is fetched before the option is set and used again afterwards, so the same
    // object has to notice the change.
    auto manager = VQAudioArchiveManager::instance();
    record(*manager, {bytes(100, 1)}, "ignored");
    manager->endAudioArchive();
    EXPECT_TRUE(manager->audioArchives().empty());
    EXPECT_FALSE(platform::FileManager::fileExists(VQAudioArchiveManager::metaDataFilePath()));

    Quillo::setLoggingOption(QuilloLoggingOptionAudioArchive);
    manager->endAudioArchive(); // no begin: nothing
    EXPECT_TRUE(manager->audioArchives().empty());
    record(*manager, {bytes(100, 1)});
    EXPECT_EQ(manager->audioArchives().size(), 1u);
}

TEST(AudioArchive, StoresEachQueryByteExactlyAndListsItAgainAfterARestart) {
    TestEnvironment env;
    Quillo::setLoggingOption(QuilloLoggingOptionAudioArchive);
    auto manager = VQAudioArchiveManager::instance();
    // Uneven sizes, one of them a single byte, show that chunk boundaries leave no trace in the
    // file: it must hold exactly 80 + 1 + 5000 + 77 = 5158 bytes.
    std::vector<VQAudioData> chunks = {bytes(80, 3), bytes(1, 9), bytes(5000, 200), bytes(77, 0)};
    manager->beginAudioArchive();
    for (const auto& chunk : chunks) {
        manager->addAudioArchiveData(chunk);
    }
    manager->addTagToLastAudioArchive("first");
    manager->addTagToLastAudioArchive("second"); // a tag is never replaced
    manager->endAudioArchive();
    record(*manager, {bytes(10, 1)});
    // This archive is already closed, yet the tag must still reach it, and the first archive must
    // keep its own.
    manager->addTagToLastAudioArchive("later");

    auto archives = manager->audioArchives();
    ASSERT_EQ(archives.size(), 2u);
    ASSERT_TRUE(archives[0]->fileName);
    EXPECT_FALSE(archives[0]->speexAudioData); // written, dropped from memory
    EXPECT_EQ(archives[0]->tag, "first");
    EXPECT_EQ(archives[1]->tag, "later");
    // Exact equality works because the test never advances its clock between recording and
    // checking.
    EXPECT_EQ(archives[0]->date, env.clock().now());
    platform::Data expected;
    for (const auto& chunk : chunks) {
        expected.insert(expected.end(), chunk->begin(), chunk->end());
    }
    auto path = VQAudioArchiveManager::fullPathForFileName(*archives[0]->fileName);
    EXPECT_EQ(*platform::FileManager::contentsOfFile(path), expected);
    // Searching backwards from position 0 can only match at the start, so this is a prefix check.
    EXPECT_EQ(archives[0]->fileName->rfind("audio-", 0), 0u);
    EXPECT_EQ(permissions(path), 0600u);
    EXPECT_EQ(permissions(VQAudioArchiveManager::metaDataFilePath()), 0600u);

    // Dropping the instance makes the next one rebuild its list from disk. The entries in archives
    // stay alive here to compare against.
    VQAudioArchiveManager::resetForTesting();
    auto reloaded = VQAudioArchiveManager::instance()->audioArchives();
    ASSERT_EQ(reloaded.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(reloaded[i]->fileName, archives[i]->fileName);
        EXPECT_EQ(reloaded[i]->tag, archives[i]->tag);
        EXPECT_EQ(reloaded[i]->date, archives[i]->date);
    }
}

TEST(AudioArchive, StoredFileNamesStayInsideTheArchiveFolder) {
    TestEnvironment env;
    // Each pair is a stored name and what must be left after loading. Keeping the last path
    // component handles the first three, but for \"..\" that component is still \"..\", and for
    // \"/\" it is empty, so both must end up with no name.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"audio-A.speex", "audio-A.speex"},
        {"/var/mobile/Documents/audio-B.speex", "audio-B.speex"},
        {"../../etc/passwd", "passwd"},
        {"..", std::nullopt},
        {"/", std::nullopt},
    };
    std::vector<std::shared_ptr<VQDataAudioArchive>> stored;
    for (const auto& [name, kept] : cases) {
        auto archive = std::make_shared<VQDataAudioArchive>();
        archive->fileName = name;
        stored.push_back(archive);
    }
    // The metadata is written by hand before instance() is first called here, so the manager meets
    // these names as it would after a restart.
    ASSERT_TRUE(platform::FileManager::createDirectory(VQAudioArchiveManager::metaDataFilePath().parent_path()));
    ASSERT_TRUE(platform::FileManager::writeAtomically(
        VQAudioArchiveManager::metaDataFilePath(),
        platform::KeyedArchiver::archivedData(platform::ArchiveNode::fromObjects(stored))));
    auto loaded = VQAudioArchiveManager::instance()->audioArchives();
    // An entry whose name is refused stays in the list without one, so positions still match the
    // cases.
    ASSERT_EQ(loaded.size(), std::size(cases));
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(loaded[i]->fileName, cases[i].second) << cases[i].first;
    }
}

TEST(AudioArchive, TheOldestGoFirstPastTheCountAndSizeLimits) {
    TestEnvironment env;
    Quillo::setLoggingOption(QuilloLoggingOptionAudioArchive);
    auto manager = VQAudioArchiveManager::instance();
    // The bound is inclusive, so one archive more than the limit is recorded. Tag \"0\" must go,
    // leaving \"1\" in front.
    for (std::size_t i = 0; i <= VQAudioArchiveManager::kMaxArchives; ++i) {
        record(*manager, {bytes(10, static_cast<std::uint8_t>(i))}, std::to_string(i));
    }
    auto archives = manager->audioArchives();
    ASSERT_EQ(archives.size(), VQAudioArchiveManager::kMaxArchives);
    EXPECT_EQ(archives.front()->tag, "1");
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VQAudioArchiveManager::metaDataFilePath().parent_path())) {
        // The metadata file shares this folder, so only the .speex extension counts. An evicted
        // archive must lose its file as well as its entry.
        files += entry.path().extension() == ".speex";
    }
    EXPECT_EQ(files, VQAudioArchiveManager::kMaxArchives);

    // Rounding up past a third makes two archives fit and three overflow. With a limit of 300
    // bytes this would be 101: two take 202, three take 303.
    const std::size_t third = VQAudioArchiveManager::kMaxTotalBytes / 3 + 1;
    // Starts the size check from an empty list; a null handler has to be accepted.
    manager->clearAudioArchivesWithCompletionHandler(nullptr);
    for (int i = 0; i < 3; ++i) {
        record(*manager, {bytes(third, static_cast<std::uint8_t>(i))}, std::to_string(i));
    }
    archives = manager->audioArchives();
    ASSERT_EQ(archives.size(), 2u);
    EXPECT_EQ(archives.front()->tag, "1");
}

TEST(AudioArchive, DeleteAndClearRemoveFiles) {
    TestEnvironment env;
    Quillo::setLoggingOption(QuilloLoggingOptionAudioArchive);
    auto manager = VQAudioArchiveManager::instance();
    for (int i = 0; i < 3; ++i) {
        record(*manager, {bytes(50, static_cast<std::uint8_t>(i))});
    }
    auto archives = manager->audioArchives();
    // Takes the name from the entry itself, so paths can still be worked out after the manager has
    // dropped the archive.
    auto path = [](const auto& archive) { return VQAudioArchiveManager::fullPathForFileName(*archive->fileName); };
    manager->deleteAudioArchive(archives[1]);
    auto left = manager->audioArchives();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_FALSE(platform::FileManager::fileExists(path(archives[1])));
    EXPECT_TRUE(platform::FileManager::fileExists(path(archives[0])));

    bool cleared = false;
    manager->clearAudioArchivesWithCompletionHandler([&](std::optional<platform::Error> error) { cleared = !error; });
    // Listing comes before the flag is read: the handler runs on the manager's queue and must have
    // finished by the time the list is returned.
    EXPECT_TRUE(manager->audioArchives().empty());
    EXPECT_TRUE(cleared);
    EXPECT_FALSE(platform::FileManager::fileExists(path(archives[0])));
    // A fresh instance must also find nothing, so clearing has to reach the stored metadata and
    // not just the list in memory.
    VQAudioArchiveManager::resetForTesting();
    EXPECT_TRUE(VQAudioArchiveManager::instance()->audioArchives().empty());
}

TEST(AudioArchive, PlaybackReportsWhatKeepsItFromPlaying) {
    TestEnvironment env;
    Quillo::setLoggingOption(QuilloLoggingOptionAudioArchive);
    auto manager = VQAudioArchiveManager::instance();
    record(*manager, {bytes(40, 1)});
    auto removed = manager->audioArchives()[0];
    // The file goes without the manager being told, so the entry still names it and the failure
    // shows only on playback.
    ASSERT_TRUE(platform::FileManager::removeItem(VQAudioArchiveManager::fullPathForFileName(*removed->fileName)));
    auto empty = std::make_shared<VQDataAudioArchive>();
    auto notAudio = std::make_shared<VQDataAudioArchive>();
    notAudio->speexAudioData = platform::Data(200, 0x5a);

    const std::tuple<const char*, std::shared_ptr<VQDataAudioArchive>, std::string, long> cases[] = {
        {"file removed", removed, platform::FileManager::kErrorDomain, ENOENT},
        {"neither data nor file", empty, platform::FileManager::kErrorDomain, 2},
        {"not a Speex stream", notAudio, VQAudioArchiveManagerErrorDomain, VQAudioArchiveManagerErrorNotAudio},
    };
    for (const auto& [name, archive, domain, code] : cases) {
        SCOPED_TRACE(name);
        // The handler runs on the manager's queue: hand the result over under a lock.
        std::mutex mutex;
        // The outer optional says whether the handler has run, the inner one whether it reported
        // an error. A success would therefore still end the wait and then fail the check on the
        // inner value.
        std::optional<std::optional<platform::Error>> result;
        manager->playAudioArchive(archive, [&](std::optional<platform::Error> error) {
            std::lock_guard lock(mutex);
            result = error;
        });
        ASSERT_TRUE(env.runUntil([&] {
            std::lock_guard lock(mutex);
            return result.has_value();
        }));
        ASSERT_TRUE(*result);
        EXPECT_EQ((*result)->domain, domain);
        EXPECT_EQ((*result)->code, code);
    }
}

TEST(AudioArchive, PlaysThroughTheRecorderToTheSpeakerForItsDuration) {
    TestEnvironment env;
    // The microphone runs in real time on the test clock; the speaker is a file.
    testsupport::writeWav(env.dataRoot() / "mic.wav", std::vector<std::int16_t>(48000 * 10), 48000);
    auto speakerPath = env.dataRoot() / "speaker.wav";
    auto speaker = platform::AudioPlaybackSink::fileSink(speakerPath);
    platform::AudioIOUnit::setHardwareInputFile(env.dataRoot() / "mic.wav", platform::AudioCaptureUnit::Pacing::RealTime,
                                                speaker);
    platform::AudioSession::sharedInstance().setSampleRate(48000);
    auto audioManager = VQAudioManager::instance();
    audioManager->configureWithPreferredInputSampleRate(16000, 16000, false, true, true, false);
    bool started = false;
    audioManager->startListeningWithCompletionHandler([&](auto error) { started = !error; });
    ASSERT_TRUE(env.runUntil([&] { return started; }));

    auto archive = std::make_shared<VQDataAudioArchive>();
    // One second of a 700 Hz tone, held only in memory with no file name. At 16000 Hz it must be
    // resampled to reach the 48000 Hz speaker.
    archive->speexAudioData = speexStream(testsupport::toneSamples(700, 16000, 1.0), 16000);
    std::optional<std::optional<platform::Error>> result;
    VQAudioArchiveManager::instance()->playAudioArchive(archive, [&](auto error) { result = error; });
    ASSERT_TRUE(env.runUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    auto recorder = audioManager->recordingManager();
    // Each poll moves the clock by 50 ms, which is 2400 speaker frames. Requiring written frames
    // keeps the wait from ending before playback has produced any output.
    ASSERT_TRUE(env.runUntil([&] {
        env.advance(0.05);
        return !recorder->isPlaying() && speaker->framesWritten() > 0;
    }));
    bool stopped = false;
    audioManager->stopListeningWithCompletionHandler([&](auto) { stopped = true; });
    ASSERT_TRUE(env.runUntil([&] { return stopped; }));

    // libsndfile expects the info structure to be zeroed before a file is opened for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(speakerPath.c_str(), SFM_READ, &info);
    ASSERT_TRUE(file);
    // One sample per frame, so this relies on the speaker file being mono.
    std::vector<std::int16_t> played(static_cast<std::size_t>(info.frames));
    sf_readf_short(file, played.data(), info.frames);
    sf_close(file);
    EXPECT_EQ(info.samplerate, 48000);
    // Sounding audio ends within a 20 ms frame of the archive's second; whole render buffers follow.
    std::size_t lastSound = played.size();
    // Walks back over near silence, leaving lastSound one past the last sample with an amplitude
    // of 64 or more.
    while (lastSound > 0 && std::abs(played[lastSound - 1]) < 64) {
        --lastSound;
    }
    // The tolerance is 960 frames, so sound must end between 47040 and 48960.
    EXPECT_NEAR(static_cast<double>(lastSound), 48000.0, 48000 * 0.02);
    EXPECT_LT(played.size(), 48000 + 48000 * 0.02 + platform::AudioCaptureUnit::kFramesPerBuffer);
    // Pitch confirms the rate conversion: the 16000 Hz samples played unconverted at 48000 Hz
    // would sound at 2100 Hz and last a third of a second. The trailing silence is left out of the
    // measurement.
    EXPECT_NEAR(testsupport::dominantFrequency(std::vector<std::int16_t>(played.begin(), played.begin() + lastSound), 48000), 700,
                14);
}
