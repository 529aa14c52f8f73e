#include "Classes/Model/WatchSongsIDdSharedDataManager.h"
#include "Classes/Model/WatchVersefallSharedDataManager.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<VQUWatchTrack> watchTrack(const std::string& id, double alignmentEnd = 0) {
    auto track = std::make_shared<VQUWatchTrack>();
    track->trackId = id;
    track->title = "Title " + id;
    track->artistName = "Artist";
    track->artImageUrl = "http://img/" + id;
    track->fullLyrics = "one\n\ntwo";
    track->omrDate = platform::Date(800000000.0);
    if (alignmentEnd > 0) {
        track->lyrics = std::make_shared<PeravoAlignedLyrics>();
        track->lyrics->setAlignmentStartTime(alignmentEnd - 200);
        track->lyrics->setAlignmentEndTime(alignmentEnd);
    }
    return track;
}

struct VFRecorder : WatchSharedDataManagerDelegate {
    std::vector<std::string> events;
    void watchSharedDataManagerDidReadInitialData(WatchVersefallSharedDataManager&,
                                                  const std::shared_ptr<VQUWatchTrack>& t) override {
        events.push_back("initial " + t->trackId.value_or("?"));
    }
    void watchSharedDataManagerDidReceiveNewVFData(WatchVersefallSharedDataManager&,
                                                   const std::shared_ptr<VQUWatchTrack>& t) override {
        events.push_back("new " + t->trackId.value_or("?"));
    }
};

struct SongsRecorder : WatchSongsIDdSharedDataManagerDelegate {
    std::vector<std::vector<std::string>> lists;
    void watchSongsIDdSharedDataManagerDidUpdateList(WatchSongsIDdSharedDataManager&,
                                                     const std::vector<std::shared_ptr<VQUWatchTrack>>& tracks) override {
        std::vector<std::string> ids;
        for (const auto& t : tracks) ids.push_back(t->trackId.value_or("?"));
        lists.push_back(ids);
    }
};

class WatchSharedFilesTest : public ::testing::Test {
protected:
    platform::TestEnvironment env;
};

} // namespace

TEST_F(WatchSharedFilesTest, TrackArchiveKeepsEveryFieldAndMissingKeysReadAsNone) {
    auto track = watchTrack("t1", 801000000.0);
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(platform::KeyedArchiver::archivedData(platform::ArchiveNode(track)),
                                                              VQUWatchTrack::archivableClasses());
    ASSERT_TRUE(decoded);
    auto back = std::dynamic_pointer_cast<VQUWatchTrack>(*decoded);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->trackId, "t1");
    EXPECT_EQ(back->title, "Title t1");
    EXPECT_EQ(back->artistName, "Artist");
    EXPECT_EQ(back->albumName, std::nullopt);
    EXPECT_EQ(back->artImageUrl, "http://img/t1");
    EXPECT_EQ(back->fullLyrics, "one\n\ntwo");
    EXPECT_EQ(back->omrDate, platform::Date(800000000.0));
    ASSERT_TRUE(back->lyrics);
    EXPECT_EQ(back->lyrics->alignmentEndTime(), 801000000.0);
}

TEST_F(WatchSharedFilesTest, LyricsExpireFifteenSecondsAfterTheirEnd) {
    const double now = platform::Date::now().timeIntervalSinceReferenceDate();
    struct Case {
        const char* name;
        double end; // 0: no lyrics
        bool expired;
    } cases[] = {
        {"no lyrics", 0, true},
        {"ended 14.9 s ago", now - 14.9, false},
        {"ended exactly 15 s ago", now - 15, true},
        {"still running", now + 30, false},
    };
    for (const auto& c : cases) EXPECT_EQ(watchTrack("t", c.end)->versefallHaveExpired(), c.expired) << c.name;
}

TEST_F(WatchSharedFilesTest, LyricsReaderReportsOnlyReplacedFilesAfterAnEmptyStart) {
    auto reader = WatchVersefallSharedDataManager::init();
    auto recorder = std::make_shared<VFRecorder>();
    reader->setDelegate(recorder);
    ASSERT_TRUE(platform::FileManager::isRegularFile(reader->sharedVFDataURL()));
    EXPECT_EQ(platform::FileManager::contentsOfFile(reader->sharedVFDataURL())->size(), 0u);

    reader->startWatchingSharedVFData();
    env.drain();
    EXPECT_TRUE(recorder->events.empty()) << "an empty file decodes nothing";
    EXPECT_EQ(reader->currentVFTrack(), nullptr);

    WatchVersefallSharedDataManager::writeSharedVFData(*watchTrack("t1", 801000000.0));
    env.drain();
    EXPECT_EQ(recorder->events, std::vector<std::string>{"new t1"});

    reader->readSharedVFData(); // same file: nothing new
    EXPECT_EQ(recorder->events.size(), 1u);

    WatchVersefallSharedDataManager::writeSharedVFData(*watchTrack("t2"));
    env.drain();
    EXPECT_EQ(recorder->events.back(), "new t2");

    reader->stopWatchingSharedVFData();
    WatchVersefallSharedDataManager::writeSharedVFData(*watchTrack("t3"));
    env.drain();
    EXPECT_EQ(recorder->events.back(), "new t2") << "a stopped reader hears nothing";
}

TEST_F(WatchSharedFilesTest, LyricsReaderStartingOnATrackReportsItAsInitial) {
    WatchVersefallSharedDataManager::writeSharedVFData(*watchTrack("t1"));
    auto reader = WatchVersefallSharedDataManager::init();
    auto recorder = std::make_shared<VFRecorder>();
    reader->setDelegate(recorder);
    reader->startWatchingSharedVFData();
    env.drain();
    EXPECT_EQ(recorder->events, std::vector<std::string>{"initial t1"});
}

TEST_F(WatchSharedFilesTest, SongsReaderReportsFirstReadAndEveryReplacement) {
    auto reader = WatchSongsIDdSharedDataManager::init();
    auto recorder = std::make_shared<SongsRecorder>();
    reader->setDelegate(recorder);
    reader->startWatchingChanges();
    env.drain();
    ASSERT_EQ(recorder->lists.size(), 1u);
    EXPECT_TRUE(recorder->lists[0].empty()) << "a fresh container holds an empty list";

    WatchSongsIDdSharedDataManager::updateSongsListWithWatchTracks({watchTrack("a", 801000000.0), watchTrack("b")});
    env.drain();
    ASSERT_EQ(recorder->lists.size(), 2u);
    EXPECT_EQ(recorder->lists[1], (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(reader->songsIDd().size(), 2u);
    ASSERT_TRUE(reader->songsIDd()[0]->lyrics);

    reader->readSongsIDdData();
    EXPECT_EQ(recorder->lists.size(), 2u) << "an unchanged file is not reported again";

    WatchSongsIDdSharedDataManager::updateSongsListWithWatchTracks({});
    env.drain();
    ASSERT_EQ(recorder->lists.size(), 3u);
    EXPECT_TRUE(recorder->lists[2].empty());
    EXPECT_TRUE(reader->songsIDd().empty());
}

TEST_F(WatchSharedFilesTest, ReaderOfADamagedFileKeepsQuiet) {
    const auto url = WatchVersefallSharedDataManager::init()->sharedVFDataURL();
    ASSERT_TRUE(platform::FileManager::writeAtomically(url, platform::Data{'b', 'a', 'd'}));
    auto reader = WatchVersefallSharedDataManager::init();
    auto recorder = std::make_shared<VFRecorder>();
    reader->setDelegate(recorder);
    reader->startWatchingSharedVFData();
    env.drain();
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(reader->currentVFTrack(), nullptr);
}
