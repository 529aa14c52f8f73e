/*
 * Exercises FileManager and MappedFile on real files, in a folder that the fixture creates under
 * its own environment's data root before each test body. Tests seed files through plain streams,
 * then judge the result through FileManager, stat or a raw directory walk, so a leftover hidden
 * file cannot escape notice. Two of them need a second actor: a forked child killed in the middle
 * of a write, and a lock held on a temporary file. The injected fault is static state, so a test
 * that arms it sets it back to 0.
 */
#include "platform/foundation/FileManager.h"
#include "platform/foundation/MappedFile.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/KilledChild.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class FileManagerTest : public ::testing::Test {
protected:
    // Creates no parent folders and does not check the stream, so a name such as "d/e/f" needs d/e
    // to exist first. An existing file is truncated.
    fs::path write(const std::string& name, const std::string& text) {
        fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string text(const Data& d) { return std::string(d.begin(), d.end()); }

    // Must stay above folder: members are initialized in declaration order, and folder's
    // initializer calls env.dataRoot().
    TestEnvironment env;
    fs::path folder = env.dataRoot() / "files";
    // A fatal failure here makes the test framework skip the test body, so no test runs without
    // its folder.
    void SetUp() override { ASSERT_TRUE(FileManager::createDirectory(folder)); }
};

} // namespace

TEST_F(FileManagerTest, ListingSkipsHiddenItemsAndCarriesFileDates) {
    write("a", "1");
    write(".hidden", "2");
    fs::create_directory(folder / "sub");
    // The five seconds of slack absorb the whole-second truncation of time() and coarse file
    // timestamps, which could otherwise make a fresh file look older than this bound.
    const Date before = Date::fromTimeIntervalSince1970(double(::time(nullptr)) - 5);

    auto visible = FileManager::contentsOfDirectory(folder);
    ASSERT_TRUE(visible);
    std::set<std::string> names;
    for (const FileItem& item : *visible) {
        names.insert(item.name);
        ASSERT_TRUE(item.creationDate && item.accessDate && item.statusChangeDate) << item.name;
        EXPECT_GT(*item.creationDate, before); // real file dates, not the test clock
        EXPECT_EQ(item.isDirectory, item.name == "sub");
        EXPECT_EQ(item.path, folder / item.name);
    }
    EXPECT_EQ(names, (std::set<std::string>{"a", "sub"}));
    // Passing false lets hidden items in: a, .hidden and sub make 3.
    EXPECT_EQ(FileManager::contentsOfDirectory(folder, false)->size(), 3u);

    // A folder that is not there must be an error, distinct from the empty list of an empty
    // folder.
    auto missing = FileManager::contentsOfDirectory(folder / "none");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ENOENT);
}

TEST_F(FileManagerTest, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    fs::path target = folder / "target";
    ASSERT_TRUE(FileManager::writeAtomically(target, Data{'o', 'l', 'd'}));
    ASSERT_TRUE(FileManager::writeAtomically(target, Data{'n', 'e', 'w', '!'}));
    EXPECT_EQ(text(*FileManager::contentsOfFile(target)), "new!");
    // Hidden items are counted here, so 1 means the target is alone and neither write left a
    // temporary file beside it.
    EXPECT_EQ(FileManager::contentsOfDirectory(folder, false)->size(), 1u);
    EXPECT_FALSE(FileManager::writeAtomically(folder / "none" / "x", Data{'x'}));
}

// A rewrite renames a new file (a new inode) over the old one; a write of what is there already
// must not, and must not be fooled by a difference the first bytes or the size do not show.
TEST_F(FileManagerTest, ARewriteReplacesTheFileOnlyWhenItsBytesOrModeDiffer) {
    // The two big values are 204800 bytes long and differ only at index 204799, so a comparison
    // that stops after an early chunk would take them for equal.
    const Data big(200 * 1024, 'x');
    Data bigChangedAtTheEnd = big;
    bigChangedAtTheEnd.back() = 'y';
    struct Case {
        const char* what;
        Data first;
        unsigned firstMode;
        Data second;
        unsigned secondMode;
        // Whether the second write must put a new file in place, seen as a changed inode number.
        bool replaced;
    } cases[] = {
        {"the same bytes", Data{'a', 'b', 'c'}, 0644, Data{'a', 'b', 'c'}, 0644, false},
        {"an empty file again", Data{}, 0644, Data{}, 0644, false},
        {"one byte changed", Data{'a', 'b', 'c'}, 0644, Data{'a', 'b', 'd'}, 0644, true},
        {"longer", Data{'a', 'b', 'c'}, 0644, Data{'a', 'b', 'c', 'd'}, 0644, true},
        {"shorter", Data{'a', 'b', 'c'}, 0644, Data{'a', 'b'}, 0644, true},
        {"another mode", Data{'a', 'b', 'c'}, 0644, Data{'a', 'b', 'c'}, 0600, true},
        {"a big file again", big, 0644, big, 0644, false},
        {"a big file changed at its end", big, 0644, bigChangedAtTheEnd, 0644, true},
    };
    // All cases share one target, so a case's first write lands on the previous case's file. The
    // inode is sampled only after that write, which keeps the cases independent of their order.
    for (const Case& c : cases) {
        const fs::path target = folder / "target";
        ASSERT_TRUE(FileManager::writeAtomically(target, c.first, c.firstMode)) << c.what;
        struct stat first {};
        ASSERT_EQ(::stat(target.c_str(), &first), 0);
        ASSERT_TRUE(FileManager::writeAtomically(target, c.second, c.secondMode)) << c.what;
        struct stat second {};
        ASSERT_EQ(::stat(target.c_str(), &second), 0);
        // A replacement exists beside the old file until the rename, so the two cannot share an
        // inode number. Equal numbers therefore mean that the old file was left in place.
        EXPECT_EQ(second.st_ino != first.st_ino, c.replaced) << c.what;
        EXPECT_EQ(*FileManager::contentsOfFile(target), c.second) << c.what;
        // The mask keeps the permission bits and drops the file type, which st_mode also holds.
        EXPECT_EQ(second.st_mode & 07777, c.secondMode) << c.what;
    }
}

TEST_F(FileManagerTest, AWriteThroughALinkReplacesTheLinkEvenWithTheSameBytes) {
    write("real", "abc");
    fs::create_symlink(folder / "real", folder / "link");
    ::chmod((folder / "real").c_str(), 0644);
    // The bytes already equal those behind the link. A comparison that followed the link would
    // find nothing to do and leave the link standing.
    ASSERT_TRUE(FileManager::writeAtomically(folder / "link", Data{'a', 'b', 'c'}));
    EXPECT_FALSE(fs::is_symlink(folder / "link"));
    EXPECT_EQ(text(*FileManager::contentsOfFile(folder / "link")), "abc");
}

TEST_F(FileManagerTest, StagedFilesAreWrittenWholeWithTheirModeOverWhatWasThere) {
    ASSERT_TRUE(FileManager::createDirectory(folder / "stage"));
    // These 22 bytes are longer than the 3 that replace them, so a write that failed to truncate
    // would leave a visible tail.
    write("stage/old", "a much longer old text");
    ASSERT_TRUE(FileManager::writeStagedFiles({{folder / "stage" / "old", Data{'n', 'e', 'w'}},
                                               {folder / "stage" / "more", Data(100 * 1024, 'm')},
                                               {folder / "stage" / "empty", Data{}}},
                                              0600));
    EXPECT_EQ(text(*FileManager::contentsOfFile(folder / "stage" / "old")), "new");
    EXPECT_EQ(FileManager::contentsOfFile(folder / "stage" / "more")->size(), 100u * 1024);
    EXPECT_TRUE(FileManager::contentsOfFile(folder / "stage" / "empty")->empty());
    for (const char* name : {"old", "more", "empty"})
        EXPECT_EQ(fs::status(folder / "stage" / name).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << name;

    // The first folder exists and the second does not; one bad entry is enough to fail the whole
    // call with that entry's error.
    auto missing = FileManager::writeStagedFiles({{folder / "stage" / "a", Data{1}}, {folder / "none" / "b", Data{2}}});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ENOENT);
    // One call with two files reaches a second counted operation, so the fault strikes inside the
    // call, before d exists.
    FileManager::failNthOperationForTesting(2);
    auto failed = FileManager::writeStagedFiles({{folder / "stage" / "c", Data{1}}, {folder / "stage" / "d", Data{2}}});
    // Disarmed ahead of the assertions, because a fatal one returns at once and would skip this
    // reset.
    FileManager::failNthOperationForTesting(0);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code, EIO);
    EXPECT_FALSE(FileManager::fileExists(folder / "stage" / "d"));
}

// A file made whole: what the writer wrote under the hidden name, or nothing at all.
TEST_F(FileManagerTest, ANewFileIsMadeWholeOrNotAtAll) {
    const fs::path target = folder / "made.db";
    // Builds a writer that first checks the path it is handed. The bytes are captured by value
    // because the parameter is only a reference, possibly to a temporary string, while the
    // returned writer runs later.
    auto fill = [&](const std::string& bytes) {
        return [&, bytes](const fs::path& temp) -> Status {
            // The temporary must share the target's folder, since a file can be renamed or linked
            // into place only within one file system. The leading dot keeps it out of ordinary
            // listings.
            if (temp.parent_path() != folder || !temp.filename().string().starts_with("."))
                return Error(FileManager::kErrorDomain, EINVAL, "not beside its target");
            std::ofstream(temp, std::ios::binary) << bytes;
            return {};
        };
    };
    auto hidden = [&] {
        std::set<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(".")) left.insert(entry.path().filename().string());
        return left;
    };
    ASSERT_TRUE(FileManager::createFileWhole(target, fill("whole")));
    EXPECT_EQ(text(*FileManager::contentsOfFile(target)), "whole");

    // One that exists already stands, whether it was there first or came while the writer wrote.
    bool called = false;
    // The writer only records that it ran: an existing target has to be refused before any writing
    // is done.
    auto there = FileManager::createFileWhole(target, [&](const fs::path&) -> Status {
        called = true;
        return {};
    });
    ASSERT_FALSE(there);
    EXPECT_EQ(there.error().code, EEXIST);
    EXPECT_FALSE(called);
    const fs::path raced = folder / "raced.db";
    // The writer itself creates the target, playing a rival that finishes first. The name was free
    // when the call began, so EEXIST can come only from the last step, which must refuse to
    // replace rather than rename over the rival's file.
    auto lost = FileManager::createFileWhole(raced, [&](const fs::path& temp) -> Status {
        std::ofstream(raced) << "theirs";
        return fill("ours")(temp);
    });
    ASSERT_FALSE(lost);
    EXPECT_EQ(lost.error().code, EEXIST);
    EXPECT_EQ(text(*FileManager::contentsOfFile(raced)), "theirs");

    // A writer's failure is the answer, and leaves nothing.
    auto failed = FileManager::createFileWhole(folder / "failed.db", [](const fs::path& temp) -> Status {
        std::ofstream(temp) << "half";
        return Error(FileManager::kErrorDomain, ENOSPC, "full");
    });
    ASSERT_FALSE(failed);
    // The writer's own code comes through unchanged, not a general failure code.
    EXPECT_EQ(failed.error().code, ENOSPC);
    EXPECT_FALSE(FileManager::fileExists(folder / "failed.db"));
    // Checked once at the end, so it covers the success, the refusal, the lost race and the failed
    // writer together.
    EXPECT_TRUE(hidden().empty());
}

// A process killed while it writes leaves no file under the name; the next one makes it.
TEST_F(FileManagerTest, AFileWhoseMakerWasKilledIsMadeAgainWhole) {
    const fs::path target = folder / "store.db";
    // The child writes one byte here once its temporary file has content, so the kill cannot come
    // too early to matter.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        (void)FileManager::createFileWhole(target, [&](const fs::path& temp) -> Status {
            // The stream is a temporary object, destroyed at the end of this statement, so "half"
            // is flushed and the file closed before the parent is told.
            std::ofstream(temp) << "half";
            (void)!::write(ready[1], "x", 1);
            // The writer never returns, so createFileWhole cannot go on to give the file its final
            // name. The loop is needed because pause() returns after a handled signal.
            for (;;) pause();
        });
        // Leaves without running the exit handlers and stream flushes that the child inherited
        // from the test process.
        _exit(0);
    }
    ASSERT_TRUE(testsupport::killOnceReady(child, ready));
    EXPECT_FALSE(FileManager::fileExists(target));

    ASSERT_TRUE(FileManager::createFileWhole(target, [](const fs::path& temp) -> Status {
        std::ofstream(temp) << "whole";
        return {};
    }));
    EXPECT_EQ(text(*FileManager::contentsOfFile(target)), "whole");
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"store.db"})) << "the dead maker's hidden file is swept";
}

TEST_F(FileManagerTest, MoveRemoveAndExistence) {
    fs::path a = write("a", "A"), b = write("b", "B");
    // The refused move must leave both files alone: a is moved again on the next line, and b is
    // looked for further down.
    EXPECT_FALSE(FileManager::moveItem(a, b)); // no silent replacement
    ASSERT_TRUE(FileManager::moveItem(a, folder / "c"));
    EXPECT_FALSE(FileManager::fileExists(a));
    EXPECT_EQ(text(*FileManager::contentsOfFile(folder / "c")), "A");

    // Removing a link removes the link, never what it points at.
    fs::create_directory_symlink(folder, env.dataRoot() / "link");
    ASSERT_TRUE(FileManager::removeItem(env.dataRoot() / "link"));
    // b lies in the folder the link pointed at, so it would be gone had the removal gone through
    // the link.
    EXPECT_TRUE(FileManager::isRegularFile(b));
    fs::create_directories(folder / "d" / "e");
    write("d/e/f", "F");
    ASSERT_TRUE(FileManager::removeItem(folder / "d"));
    EXPECT_FALSE(FileManager::fileExists(folder / "d"));
    // Removing something that is absent is a failure, not a silent success.
    EXPECT_FALSE(FileManager::removeItem(folder / "d"));
}

TEST_F(FileManagerTest, ReadsOnlyRegularFiles) {
    fs::path path = write("bytes", "hello");
    EXPECT_EQ(text(*FileManager::contentsOfFile(path)), "hello");
    auto mapped = MappedFile::open(path);
    ASSERT_TRUE(mapped);
    // The length comes from size(), as the mapped file holds no terminating zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>((*mapped)->bytes()), (*mapped)->size()), "hello");
    // mmap rejects a length of zero, so an empty file needs its own path to give a valid object of
    // size 0.
    EXPECT_EQ((*MappedFile::open(write("empty", "")))->size(), 0u);

    // Nobody writes to this pipe, and an ordinary blocking open for reading would wait for a
    // writer forever. The reads below must therefore refuse it without hanging.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(FileManager::contentsOfFile(folder / "pipe"));
    EXPECT_FALSE(MappedFile::open(folder / "pipe"));
    EXPECT_FALSE(FileManager::contentsOfFile(folder));
    EXPECT_FALSE(FileManager::contentsOfFile(folder / "none"));
}

TEST_F(FileManagerTest, StaleTemporaryFilesOfOneTargetAreSwept) {
    const fs::path target = folder / "index.plist";
    // A match is a dot, the target's full name, another dot and exactly six letters or digits.
    // Ab12C has only five, Ab1-Cd contains a hyphen, and .other.plist.Ab12Cd belongs to another
    // target, so only the first two names go.
    for (const char* name : {".index.plist.Ab12Cd", ".index.plist.000000", ".index.plist.Ab12C", ".index.plist.Ab1-Cd",
                             ".other.plist.Ab12Cd", "index.plist"})
        write(name, "x");
    EXPECT_EQ(FileManager::removeStaleTemporaryFiles(target), 2u);
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{".index.plist.Ab12C", ".index.plist.Ab1-Cd", ".other.plist.Ab12Cd", "index.plist"}));
}

TEST_F(FileManagerTest, AFolderSweepTakesTheTemporaryFilesNoRunningWriteHolds) {
    // With no target given, any name may stand between the dots, but there must be one: .Ab12Cd
    // has none, and d.Ab12Cd lacks the leading dot. Three names match, and the lock below protects
    // one of them.
    for (const char* name : {".a.Ab12Cd", ".b.plist.000000", ".held.Ab12Cd", ".c.Ab1-Cd", "d.Ab12Cd", ".Ab12Cd", "blob"})
        write(name, "x");
    // flock ties the lock to this open file description, so it conflicts even with another open of
    // the file in the same process. That lets a single process play both the running writer and
    // the sweep.
    const int held = ::open((folder / ".held.Ab12Cd").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_EQ(FileManager::removeStaleTemporaryFilesInFolder(folder), 2u);
    ::close(held);
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{".held.Ab12Cd", ".c.Ab1-Cd", "d.Ab12Cd", ".Ab12Cd", "blob"}));
    EXPECT_TRUE(FileManager::writeAtomically(folder / "blob", Data{1})) << "a write after a sweep";
}

TEST_F(FileManagerTest, AtomicWriteReportsAFolderItCannotWriteIn) {
    EXPECT_FALSE(FileManager::writeAtomically(folder / "missing" / "file", Data{1, 2}));
    ASSERT_TRUE(FileManager::writeAtomically(folder / "file", Data{1, 2}, 0600));
    EXPECT_EQ(fs::status(folder / "file").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FileManagerTest, ExchangeSwapsTwoFoldersInOneStep) {
    ASSERT_TRUE(FileManager::createDirectory(folder / "a"));
    ASSERT_TRUE(FileManager::createDirectory(folder / "b"));
    write("a/one", "1");
    write("b/two", "2");
    ASSERT_TRUE(FileManager::exchangeItems(folder / "a", folder / "b"));
    EXPECT_TRUE(FileManager::isRegularFile(folder / "a" / "two"));
    EXPECT_TRUE(FileManager::isRegularFile(folder / "b" / "one"));
    // The missing side must fail the exchange without moving the other one; a still holds "two"
    // afterwards.
    auto missing = FileManager::exchangeItems(folder / "a", folder / "nowhere");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ENOENT);
    EXPECT_TRUE(FileManager::isRegularFile(folder / "a" / "two"));
}

TEST_F(FileManagerTest, TheInjectedFaultFailsOnlyTheNthChangingOperation) {
    // The count runs across different operations: the atomic write is 1, whatever steps it takes
    // inside, createDirectory is 2, and the move is 3 and fails.
    FileManager::failNthOperationForTesting(3);
    EXPECT_TRUE(FileManager::writeAtomically(folder / "x", Data{1}));
    EXPECT_TRUE(FileManager::contentsOfFile(folder / "x").ok()); // reads are not counted
    EXPECT_TRUE(FileManager::createDirectory(folder / "d"));
    auto failed = FileManager::moveItem(folder / "x", folder / "y");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code, EIO);
    EXPECT_TRUE(FileManager::isRegularFile(folder / "x"));
    // The fault is spent once it has struck, so the same move now succeeds.
    EXPECT_TRUE(FileManager::moveItem(folder / "x", folder / "y"));
    // Arms the very next operation and then disarms it with 0; the removal succeeds only if 0
    // really cancels a pending fault.
    FileManager::failNthOperationForTesting(1);
    FileManager::failNthOperationForTesting(0);
    EXPECT_TRUE(FileManager::removeItem(folder / "y"));
}
