/*
 * Builds folders of generated songs and checks how the media library scans, searches, watches and
 * extends them. Items come from the tags and the length of the files, and playlists are files in
 * the same folder that can be found again by UUID. Exporting, library changes and playlist writes
 * finish on their own time, so the tests set an atomic flag in the handler and wait for it with
 * runUntil. Many checks look at the files on disk as well as at the answers, because a refused
 * request must leave them as they were.
 */
#include "platform/media/MediaLibrary.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/AssetExportSession.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

using namespace platform;
using testsupport::SongTags;

namespace {

class MediaLibraryTest : public ::testing::Test {
protected:
    // The default library reads this folder of the data root too, so songs written here are found
    // by both kinds of library.
    std::filesystem::path folder() const { return env.dataRoot() / "Music"; }
    TestEnvironment env;
};

TEST_F(MediaLibraryTest, ScansTagsDurationsAndStableIDs) {
    testsupport::writeSongWav(folder() / "a" / "one.wav", {"Night Song", "The Lanterns", "Harbour", 3}, 2.5);
    testsupport::writeSongWav(folder() / "untagged.wav", {}, 1.0);
    // Neither the text file nor the .wav with no sound in it may become an item or stop the scan,
    // which leaves two songs out of four files.
    std::ofstream(folder() / "notes.txt") << "not a song";
    std::ofstream(folder() / "broken.wav") << "not audio either";

    auto library = MediaLibrary::defaultMediaLibrary();
    auto items = library->items();
    ASSERT_EQ(items.size(), 2u);
    const auto& song = *items[0];
    EXPECT_EQ(song.title, "Night Song");
    EXPECT_EQ(song.artist, "The Lanterns");
    EXPECT_EQ(song.albumTitle, "Harbour");
    EXPECT_EQ(song.albumTrackNumber, 3);
    EXPECT_NEAR(song.playbackDuration, 2.5, 1e-6);
    EXPECT_EQ(song.assetURL, "file://" + (folder() / "a" / "one.wav").string());
    EXPECT_NE(song.persistentID, 0u);
    // A file without names is named after itself.
    EXPECT_EQ(items[1]->title, "untagged");
    // A missing artist stays empty; only the title is filled in from the file name.
    EXPECT_FALSE(items[1]->artist);

    // The same file keeps its ID in a fresh scan; another library reads it the same.
    MediaLibrary again(folder());
    EXPECT_EQ(again.items()[0]->persistentID, song.persistentID);
    EXPECT_EQ(library->itemWithPersistentID(song.persistentID)->title, "Night Song");
    // An ID that belongs to no song gives a null item.
    EXPECT_FALSE(library->itemWithPersistentID(12345));
}

TEST_F(MediaLibraryTest, ContainsPredicatesIgnoreCaseAndAllMustHold) {
    testsupport::writeSongWav(folder() / "1.wav", {"Éclair Waltz", "Rivers & Hills", "Maps", 1}, 0.2);
    testsupport::writeSongWav(folder() / "2.wav", {"Slow Rivers", "Other Band", "Maps", 2}, 0.2);
    MediaLibrary library(folder());
    using P = MediaLibrary::Property;
    struct Case {
        std::vector<MediaLibrary::ContainsPredicate> predicates;
        std::size_t count;
    };
    // A predicate looks only at its own property: "rivers" as artist finds the first song,
    // although the second has the word in its title. The accented case shows that ignoring case
    // goes beyond ASCII. Two predicates narrow the result from two songs to one, and an empty list
    // matches both.
    for (const auto& c : {Case{{{P::Artist, "rivers"}}, 1}, Case{{{P::Title, "RIVERS"}}, 1}, Case{{{P::AlbumTitle, "map"}}, 2},
                          Case{{{P::Title, "éCLAIR"}}, 1}, Case{{{P::AlbumTitle, "maps"}, {P::Artist, "other"}}, 1},
                          Case{{{P::Artist, "nobody"}}, 0}, Case{{}, 2}}) {
        EXPECT_EQ(library.itemsMatching(c.predicates).size(), c.count);
    }
}

TEST_F(MediaLibraryTest, ChangeInTheFolderPostsOnceAndRescans) {
    auto library = std::make_shared<MediaLibrary>(folder());
    std::atomic<int> changes{0};
    ScopedObserver observer(NotificationCenter::defaultCenter(),
                            NotificationCenter::defaultCenter().addObserver(MediaLibraryDidChangeNotification, library.get(),
                                                                            [&](const Notification&) { ++changes; }));
    // The watch is on before the first read, which finds nothing and leaves an empty result that
    // the later change must replace.
    library->beginGeneratingLibraryChangeNotifications();
    EXPECT_TRUE(library->items().empty());
    // The song lands in a subfolder that did not exist when the watch began, so folders made later
    // must be noticed as well.
    testsupport::writeSongWav(folder() / "new" / "song.wav", {"Fresh", "Band", "", 0}, 0.5);
    ASSERT_TRUE(env.runUntil([&] { return changes.load() > 0; }));
    EXPECT_EQ(library->items().size(), 1u);
    library->endGeneratingLibraryChangeNotifications();
}

TEST_F(MediaLibraryTest, ScanningOpensNoSongForWriting) {
    // Closing a file opened for writing is what the library's watch takes for a change, so a
    // scan that did so would announce a change of the library every time it reads it.
    testsupport::writeSongWav(folder() / "song.wav", {"Still", "Band", "", 0}, 0.2);
    // Without IN_NONBLOCK the read below would wait forever when there is no event, which is the
    // result wanted here.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Added after the song has been written, so the test's own writing leaves no event behind.
    ASSERT_GE(inotify_add_watch(watch, folder().c_str(), IN_CLOSE_WRITE | IN_MODIFY), 0);
    auto library = std::make_shared<MediaLibrary>(folder());
    // Asking for the items makes the library read the song, so the check below covers a real scan.
    ASSERT_EQ(library->items().size(), 1u);
    char events[4096];
    // No event is queued: read gives -1 with EAGAIN instead of a number of bytes.
    EXPECT_EQ(read(watch, events, sizeof events), -1);
    EXPECT_EQ(errno, EAGAIN);
    close(watch);
}

TEST_F(MediaLibraryTest, ExportsARangeAsQuietMonoPCM) {
    const auto source = env.dataRoot() / "stereo.wav";
    // Five seconds in two channels at half scale, so that cutting, mixing down, resampling and
    // volume all have something to change.
    testsupport::writeWav(source, testsupport::toneSamples(440, 44100, 5.0, 0.5), 44100, 2);
    auto session = std::make_shared<AssetExportSession>("file://" + source.string());
    // The second value is a length, not an end: 2 s from second 1, which makes 2 x 16000 = 32000
    // frames.
    session->setTimeRange(1, 2);
    session->setVolume(0.1f);
    session->setSampleRate(16000);
    session->setOutputFile(env.dataRoot() / "out.caf");
    std::atomic<bool> done{false};
    session->exportAsynchronously([&] { done = true; });
    ASSERT_TRUE(env.runUntil([&] { return done.load(); }));
    ASSERT_EQ(session->status(), AssetExportSession::Status::Completed);

    SF_INFO info{};
    SNDFILE* file = sf_open((env.dataRoot() / "out.caf").c_str(), SFM_READ, &info);
    ASSERT_TRUE(file);
    EXPECT_EQ(info.format, SF_FORMAT_CAF | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.samplerate, 16000);
    // Resampling from 44100 Hz need not land on the exact count, so about 12 ms either way is
    // allowed.
    EXPECT_NEAR(static_cast<double>(info.frames), 32000, 200);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames));
    sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    std::int16_t peak = 0;
    for (auto s : samples) peak = std::max<std::int16_t>(peak, static_cast<std::int16_t>(std::abs(s)));
    EXPECT_NEAR(peak, 0.05 * 32767, 200); // half scale at a tenth of the volume
    // Shows that the sound was resampled and not just given a new rate: 44100 Hz samples read at
    // 16000 Hz would sound at about 160 Hz.
    EXPECT_NEAR(testsupport::dominantFrequency(samples, 16000), 440, 2);

    // One address is not a file and the other names a file that does not exist. Both still call
    // the handler, so a caller waiting for the end is not left hanging.
    for (const char* url : {"http://host/song.wav", "file:///nowhere/song.wav"}) {
        auto failing = std::make_shared<AssetExportSession>(url);
        failing->setOutputFile(env.dataRoot() / "never.caf");
        std::atomic<bool> ended{false};
        failing->exportAsynchronously([&] { ended = true; });
        ASSERT_TRUE(env.runUntil([&] { return ended.load(); }));
        EXPECT_EQ(failing->status(), AssetExportSession::Status::Failed) << url;
        EXPECT_TRUE(failing->error());
    }
}

} // namespace

// The write side: an application's playlist made once by UUID, catalogue songs appended.
class MediaLibraryPlaylistWriteTest : public MediaLibraryTest {
protected:
    // Written in capitals here, while the library gives it back in small letters.
    static constexpr const char* kUUID = "4DB6EBE0-E9B2-11E6-BF0E-FE55135034F3";
    // Makes the call synchronous for the tests. The error is not kept: a refusal shows as a null
    // playlist.
    std::shared_ptr<const MediaPlaylist> getOrMake(MediaLibrary& library, MediaLibrary::PlaylistCreationMetadata metadata) {
        // The handler runs on another thread: the flag publishes the answer.
        std::shared_ptr<const MediaPlaylist> got;
        std::atomic<bool> answered{false};
        library.getPlaylistWithUUID(kUUID, metadata, [&](std::shared_ptr<const MediaPlaylist> playlist, std::optional<Error>) {
            got = std::move(playlist);
            answered = true;
        });
        EXPECT_TRUE(env.runUntil([&] { return answered.load(); }));
        return got;
    }
    // Gives the error, or nothing when the entry was added, so a false result means success in the
    // checks below.
    std::optional<Error> add(MediaLibrary& library, MediaItem::PersistentID playlist, const std::string& id) {
        std::optional<Error> result;
        std::atomic<bool> answered{false};
        library.addItemWithProductID(playlist, id, [&](std::optional<Error> error) {
            result = std::move(error);
            answered = true;
        });
        EXPECT_TRUE(env.runUntil([&] { return answered.load(); }));
        // When no answer came, an error is made up, so that silence is not taken for success.
        return answered ? result : Error("test", 0);
    }
    // A file that cannot be opened reads as empty text.
    static std::string text(const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(MediaLibraryPlaylistWriteTest, MakesThePlaylistOnceAndFindsItByUUIDAfterARename) {
    // Held by a shared pointer while its handlers run on another thread.
    auto shared = std::make_shared<MediaLibrary>(folder()); // the folder does not exist yet
    auto& library = *shared;
    auto made = getOrMake(library, {"My Songs", "Varnello", "Songs you found.\nSecond line"});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name, "My Songs");
    EXPECT_EQ(made->uuid, "4db6ebe0-e9b2-11e6-bf0e-fe55135034f3");
    EXPECT_EQ(made->authorDisplayName, "Varnello");
    EXPECT_EQ(made->descriptionText, "Songs you found. Second line"); // one line: no entry slips in
    ASSERT_TRUE(std::filesystem::exists(folder() / "My Songs.m3u8"));

    ASSERT_FALSE(add(library, made->persistentID, "1440857781"));
    ASSERT_FALSE(add(library, made->persistentID, "200"));
    std::filesystem::rename(folder() / "My Songs.m3u8", folder() / "Renamed.m3u8");
    // The same UUID but the old name: the renamed file is found and returned with its entries, in
    // the order they were added. The name and description passed here are not used for a playlist
    // that exists.
    auto again = getOrMake(library, {"My Songs", "Varnello", ""});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->name, "Renamed");
    EXPECT_EQ(again->productIDs, (std::vector<std::string>{"1440857781", "200"}));
    EXPECT_EQ(library.playlists().size(), 1u);
    // Nothing half-written or hidden is left beside it.
    std::size_t files = 0;
    // Counts hidden files too, so a temporary file left over from a write would show up.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder())) ++files;
    EXPECT_EQ(files, 1u);
}

// A name never leaves the folder or replaces another playlist's file.
TEST_F(MediaLibraryPlaylistWriteTest, NamesFromOutsideNeverSteerThePath) {
    // Slashes and line breaks become underscores and leading dots are dropped: "../../escape"
    // turns into ".._.._escape" and then "_.._escape". A name with nothing left, such as "..",
    // falls back to "Playlist", and one that is in use gets a number.
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"../../escape", "_.._escape.m3u8"},
        {"/etc/passwd", "_etc_passwd.m3u8"},
        {"..", "Playlist.m3u8"},
        {"a\nb", "a_b.m3u8"},
        {"Taken", "Taken 2.m3u8"},
        {"", "Playlist.m3u8"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own numbered parent, so files from one case cannot affect the names or
        // the count of another.
        const auto library_folder = folder() / std::to_string(++n) / "Music";
        std::filesystem::create_directories(library_folder);
        std::ofstream(library_folder / "Taken.m3u8") << "#EXTM3U\nsong.wav\n";
        auto shared = std::make_shared<MediaLibrary>(library_folder);
        auto& library = *shared;
        ASSERT_TRUE(getOrMake(library, {c.name, "", ""}));
        EXPECT_TRUE(std::filesystem::exists(library_folder / c.file));
        EXPECT_EQ(text(library_folder / "Taken.m3u8"), "#EXTM3U\nsong.wav\n");
        // Exactly three entries: the Music folder, Taken.m3u8 and the new playlist. A file written
        // beside Music instead of inside it would raise the count.
        EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(folder() / std::to_string(n)), {}), 3);
    }
}

// An ID that would add a line of its own, or a playlist that has gone, is refused and the file
// kept as it was; a last line without its end is ended before the entry.
TEST_F(MediaLibraryPlaylistWriteTest, AddsOnlyWholeEntriesToAPlaylistThatExists) {
    std::filesystem::create_directories(folder());
    // The last line has no line break on purpose; an entry simply appended would run into
    // "song.wav".
    std::ofstream(folder() / "Mine.m3u") << "#EXTM3U\nsong.wav";
    auto shared = std::make_shared<MediaLibrary>(folder());
    auto& library = *shared;
    const auto id = library.playlists().at(0)->persistentID;
    // An empty ID, one with a line break, one that already has the prefix and one with a space.
    // Each must come back with an error.
    for (const char* bad : {"", "1\n../../etc/passwd", "catalogue:1", "a b"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(add(library, id, bad));
    }
    EXPECT_EQ(text(folder() / "Mine.m3u"), "#EXTM3U\nsong.wav");
    // The next number belongs to no playlist, so the add is refused and no file is made for it.
    EXPECT_TRUE(add(library, id + 1, "1440857781"));
    EXPECT_FALSE(add(library, id, "1440857781"));
    // The missing line break has been put in first, and the ID is stored behind the "catalogue:"
    // prefix. The single entry also shows that none of the refused adds left a trace.
    EXPECT_EQ(text(folder() / "Mine.m3u"), "#EXTM3U\nsong.wav\ncatalogue:1440857781\n");
    // Without permission both kinds of write are refused: adding gives an error and making a
    // playlist gives null.
    MediaLibrary::setAuthorizationStatus(MediaLibrary::AuthorizationStatus::Denied);
    EXPECT_TRUE(add(library, id, "200"));
    EXPECT_FALSE(getOrMake(library, {"Other", "", ""}));
    // The status is set on the class and not on this library, so it is put back for whatever runs
    // next.
    MediaLibrary::setAuthorizationStatus(MediaLibrary::AuthorizationStatus::Authorized);
}
